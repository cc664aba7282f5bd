/*
 * Turns pressed keys into places in the audio library's list of names and plays those clips
 * through a sound source, which OnAwake must have added first.
 */
#include "content/sound_board.h"

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"

namespace kv {

void SoundBoard::OnAwake() { source_ = &GetNode().Add<SoundSource>(); }

void SoundBoard::OnUpdate() {
  AudioLibrary& library = GetEngine().GetAudioLibrary();
  std::vector<std::string> names;
  for (int key : GetEngine().GetInput().KeysDown()) {
    std::size_t index = kKeys.find(static_cast<char>(key));
    // Codes above 0x7f are refused because the cast could turn them into a listed key: 0x131 would
    // become '1'.
    if (key > 0x7f || index == std::string_view::npos) continue;
    if (names.empty()) names = library.Names();
    if (index >= names.size()) continue;
    GetLog().Info("Sound board: " + names[index]);
    source_->PlayOneShot(library.Get(names[index]));
  }
}

void SoundBoard::PlayTap() {
  GetLog().Info("Sound board: Tap");
  source_->PlayOneShot(GetEngine().GetAudioLibrary().Get("Tap"));
}

}  // namespace kv
