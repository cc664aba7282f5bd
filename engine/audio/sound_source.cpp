// Sound sources: a node's own clip and its one-shots, played on the engine's
// mixer.
#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/engine.h"

namespace kv {

SoundSource::SoundSource(AudioClipRef clip, float volume, bool loop) : clip_(std::move(clip)), loop_(loop) {
  SetVolume(volume);
}

AudioMixer& SoundSource::Mixer() const { return GetNode().GetScene().GetEngine().GetAudioMixer(); }

// Voices that ended by themselves are dropped before the list is walked or grown, so shots_ holds
// live one-shots instead of every sound ever fired.
void SoundSource::ForgetEndedShots() {
  AudioMixer& mixer = Mixer();
  std::erase_if(shots_, [&](const Shot& s) { return !mixer.IsPlaying(s.voice); });
}

void SoundSource::SetClip(AudioClipRef clip) {
  // Setting the same clip again leaves it playing. A different one stops the voice without
  // starting the new clip, and one-shots carry on.
  if (clip == clip_) return;
  if (voice_) {
    Mixer().Stop(voice_);
    voice_ = {};
  }
  clip_ = std::move(clip);
}

void SoundSource::SetVolume(float volume) {
  // The finite test comes first because clamp would let a NaN through to the mixer.
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  // Not yet on a node (set from the constructor): nothing plays yet.
  if (!voice_ && shots_.empty()) return;
  AudioMixer& mixer = Mixer();
  mixer.SetGain(voice_, volume_);
  ForgetEndedShots();
  // Each shot keeps its own scale, so a volume change preserves the balance: volume 0.8 with scale
  // 0.5 gives gain 0.4.
  for (const Shot& s : shots_) mixer.SetGain(s.voice, volume_ * s.scale);
}

void SoundSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_) Mixer().SetLoop(voice_, loop);
}

void SoundSource::Play() {
  if (Destroyed()) return;
  AudioMixer& mixer = Mixer();
  // The old voice is stopped before its id is overwritten, or nothing could stop it later.
  mixer.Stop(voice_);
  voice_ = mixer.Play(clip_, volume_, loop_);
}

void SoundSource::Stop() {
  if (!voice_ && shots_.empty()) return;
  AudioMixer& mixer = Mixer();
  mixer.Stop(voice_);
  voice_ = {};
  for (const Shot& s : shots_) mixer.Stop(s.voice);
  shots_.clear();
}

bool SoundSource::IsPlaying() const { return voice_ && Mixer().IsPlaying(voice_); }

void SoundSource::PlayOneShot(AudioClipRef clip, float volumeScale) {
  if (Destroyed() || !clip) return;
  // There is no upper bound: a scale above 1 makes a shot louder than the source's own clip.
  float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  ForgetEndedShots();
  if (VoiceId voice = Mixer().Play(std::move(clip), volume_ * scale)) shots_.push_back({voice, scale});
}

}  // namespace kv
