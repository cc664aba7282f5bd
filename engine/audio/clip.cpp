// The clip library, and the game's choice among a sound's variants.
#include <cctype>

#include "engine/audio.h"
#include "engine/random.h"

namespace kv {

// Keeps clips in a map by name, each entry holding a finished clip, a maker for one, or both
// empty. Get turns a maker into a clip on first request, and Variants and MakeAll go through it.
// Adding or defining a name again replaces its entry, while holders of the old clip keep it alive.
void AudioLibrary::Add(AudioClip clip) {
  std::string name = clip.name;
  entries_[std::move(name)] = Entry{std::make_shared<const AudioClip>(std::move(clip)), {}};
}

void AudioLibrary::Define(std::string name, Maker make) {
  entries_[std::move(name)] = Entry{nullptr, std::move(make)};
}

AudioClipRef AudioLibrary::Get(std::string_view name) {
  auto it = entries_.find(name);
  if (it == entries_.end()) return nullptr;
  Entry& entry = it->second;
  if (!entry.clip && entry.make) {
    AudioClip clip = entry.make();
    // The map key overrides whatever name the maker gave.
    clip.name = it->first;
    entry.clip = std::make_shared<const AudioClip>(std::move(clip));
    entry.make = nullptr;
  }
  return entry.clip;
}

std::vector<AudioClipRef> AudioLibrary::Variants(std::string_view base) {
  // Names sort as text (Kick10 before Kick2), so collect by number first.
  std::map<int, std::string> byNumber;
  for (const auto& [name, entry] : entries_) {
    if (name.size() <= base.size() || name.compare(0, base.size(), base) != 0) continue;
    std::string_view digits = std::string_view(name).substr(base.size());
    // Six digits at most keep std::stoi within int.
    if (digits.size() > 6) continue;
    bool allDigits = true;
    for (char c : digits) allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
    if (!allDigits) continue;
    // With Kick01 and Kick1, both number 1, emplace keeps Kick01, which sorts first.
    byNumber.emplace(std::stoi(std::string(digits)), name);
  }
  std::vector<AudioClipRef> clips;
  for (const auto& [number, name] : byNumber) clips.push_back(Get(name));
  return clips;
}

void AudioLibrary::MakeAll() {
  for (const auto& [name, entry] : entries_) {
    // Get fills entries in place, so the iteration stays valid.
    if (!entry.clip) Get(name);
  }
}

bool AudioLibrary::Contains(std::string_view name) const { return entries_.contains(name); }

std::vector<std::string> AudioLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : entries_) names.push_back(name);
  return names;
}

AudioClipRef ChooseClip(const std::vector<AudioClipRef>& clips, RandomStream& stream) {
  // An empty list returns before the draw, leaving the stream unadvanced.
  if (clips.empty()) return nullptr;
  return clips[static_cast<std::size_t>(stream.Range(0, static_cast<int>(clips.size())))];
}

}  // namespace kv
