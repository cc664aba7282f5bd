// The framework's sound effects player, the stored sound settings, and a
// volume fade for any sound player.
#include "engine/engine.h"
#include "engine/scene.h"
#include "storage/saver.h"
#include "menus/menus.h"

namespace kv {

namespace {

// The player, when it still exists on its node.
SoundSource* Live(const NodeRef& node, SoundSource* source) {
  Node* n = node.Get();
  if (!n || !source) return nullptr;
  for (SoundSource* s : n->GetAll<SoundSource>()) {
    if (s == source) return s;
  }
  return nullptr;
}

}  // namespace

void Menus::InitializeAudio() {
  effectsSource_ = &GetNode().Add<SoundSource>();
  tapSound_ = GetEngine().GetAudioLibrary().Get(config_.tapSound);
  backSound_ = GetEngine().GetAudioLibrary().Get(config_.backSound);
  mute_ = saver_.GetBoolean("Mute");
  if (mute_) GetEngine().GetAudioMixer().SetMasterVolume(0);
  On("FadeAudio", [this](const Message& m) {
    if (const auto* params = m.Record<FadeAudioParams>()) FadeAudio(*params);
  });
}

SoundSource* Menus::EffectsSource() const { return Live(NodeRef(&GetNode()), effectsSource_); }

void Menus::MuteAudio(bool shouldMute) {
  mute_ = shouldMute;
  saver_.Set("Mute", shouldMute);
  saver_.Save();
  GetEngine().GetAudioMixer().SetMasterVolume(shouldMute ? 0.0f : 1.0f);
}

// The stored value is what counts: the flag follows it, and only a real
// change is stored and saved.
void Menus::ToggleMusic(bool shouldMute) {
  muteMusic_ = saver_.GetBoolean("MuteMusic");
  if (muteMusic_ == shouldMute) return;
  muteMusic_ = shouldMute;
  saver_.Set("MuteMusic", shouldMute);
  saver_.Save();
}

void Menus::ToggleSounds(bool shouldMute) {
  muteSounds_ = saver_.GetBoolean("MuteSounds");
  if (muteSounds_ == shouldMute) return;
  muteSounds_ = shouldMute;
  saver_.Set("MuteSounds", shouldMute);
  saver_.Save();
}

void Menus::PlaySound(SoundSource& source) {
  if (!muteSounds_) source.Play();
}

SequenceHandle Menus::FadeAudio(SoundSource& source, float targetVolume, float speed, bool destroyAfterFadeout) {
  return Start("FadeAudio",
               FadeAudioSequence(NodeRef(&source.GetNode()), &source, targetVolume, speed, destroyAfterFadeout));
}

SequenceHandle Menus::FadeAudio(const FadeAudioParams& params) {
  if (!params.source) return {};
  return FadeAudio(*params.source, params.volume, params.speed, params.destroyAfterFade);
}

void Menus::FadeAudioAsync(SoundSource& source, float targetVolume, float speed, bool destroyAfterFadeout) {
  GetNode().Send("FadeAudio", Message::Record(FadeAudioParams{&source, targetVolume, speed, destroyAfterFadeout}));
}

Sequence Menus::FadeAudioSequence(NodeRef node, SoundSource* source, float targetVolume, float speed,
                                  bool destroy) {
  if (!Live(node, source)) co_return;
  if (targetVolume != 0) source->Play();
  float v = source->Volume();
  // A speed of 0 or less would never arrive: such a fade is at once.
  if (speed > 0) {
    while (v < targetVolume) {
      v += DeltaTime() * speed;
      source->SetVolume(v);
      co_await NextFrame();
      if (!Live(node, source)) co_return;
    }
    while (v > targetVolume) {
      v -= DeltaTime() * speed;
      source->SetVolume(v);
      co_await NextFrame();
      if (!Live(node, source)) co_return;
    }
  }
  source->SetVolume(targetVolume);
  if (targetVolume == 0) {
    source->Stop();
    if (destroy) GetNode().GetScene().Destroy(*source);
  }
}

}  // namespace kv
