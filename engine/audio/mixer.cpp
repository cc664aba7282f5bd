// The mixer: the game thread's voices, and the device side that turns a
// copy of them into samples (see engine/audio.h for how the two meet).
//
// The device side never allocates and never waits: its voice list has room
// reserved for twice the voice limit (a stopped voice still fades out while
// its replacement starts), a Play that finds no room is dropped, and the
// commands are taken with try_lock. Gains change over a short ramp, and a
// stopped voice fades out over the same ramp, so neither clicks.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "engine/audio.h"

namespace kv {

namespace {

// About 1.5 ms: short enough to feel immediate, long enough not to click.
constexpr int kRampFrames = 64;
// Frames mixed per step on the device side (stack buffers of this size).
constexpr int kChunkFrames = 256;

float SafeGain(float gain) { return std::isfinite(gain) && gain > 0 ? gain : 0.0f; }

// A gain that moves to its target over kRampFrames.
struct Ramp {
  float value = 0;
  float target = 0;
  float step = 0;
  int left = 0;

  void Jump(float v) {
    value = target = v;
    left = 0;
  }
  void To(float v) {
    target = v;
    left = kRampFrames;
    step = (target - value) / kRampFrames;
  }
  float Next() {
    if (left > 0) {
      --left;
      value = left == 0 ? target : value + step;
    }
    return value;
  }
};

}  // namespace

struct AudioMixer::Command {
  enum class Kind { Play, Stop, StopAll, SetGain, SetLoop, SetMaster, JumpMaster };
  Kind kind = Kind::Stop;
  std::uint32_t id = 0;
  AudioClipRef clip = nullptr;
  float value = 0;
  bool loop = false;
  std::size_t start = 0;
};

struct AudioMixer::DeviceSide {
  struct Voice {
    std::uint32_t id;
    AudioClipRef clip;
    std::size_t position;
    bool loop;
    bool stopping;
    Ramp gain;
  };

  std::mutex mutex;
  std::vector<Command> pending;  // appended by the game thread
  std::vector<Command> inbox;    // owned by the device thread
  std::vector<Voice> voices;
  Ramp master;
  std::atomic<std::uint64_t> framesRendered{0};

  DeviceSide() {
    pending.reserve(256);
    inbox.reserve(256);
    voices.reserve(2 * kMaxVoices);
    master.Jump(1);
  }

  void TakeCommands() {
    {
      std::unique_lock lock(mutex, std::try_to_lock);
      if (!lock.owns_lock()) return;
      inbox.swap(pending);
    }
    for (Command& c : inbox) Apply(c);
    inbox.clear();
  }

  Voice* Find(std::uint32_t id) {
    for (Voice& v : voices) {
      if (v.id == id && !v.stopping) return &v;
    }
    return nullptr;
  }

  void Apply(Command& c) {
    switch (c.kind) {
      case Command::Kind::Play: {
        if (voices.size() == voices.capacity()) return;
        Voice v{c.id, std::move(c.clip), c.start, c.loop, false, {}};
        v.gain.Jump(c.value);
        voices.push_back(std::move(v));
        return;
      }
      case Command::Kind::Stop:
        if (Voice* v = Find(c.id)) {
          v->stopping = true;
          v->gain.To(0);
        }
        return;
      case Command::Kind::StopAll:
        for (Voice& v : voices) {
          v.stopping = true;
          v.gain.To(0);
        }
        return;
      case Command::Kind::SetGain:
        if (Voice* v = Find(c.id)) v->gain.To(c.value);
        return;
      case Command::Kind::SetLoop:
        if (Voice* v = Find(c.id)) v->loop = c.loop;
        return;
      case Command::Kind::SetMaster:
        master.To(c.value);
        return;
      case Command::Kind::JumpMaster:
        master.Jump(c.value);
        return;
    }
  }

  // Adds `frames` samples of `v` into `mono`; returns false once it is done.
  static bool MixVoice(Voice& v, float* mono, int frames) {
    const std::vector<float>& samples = v.clip->samples;
    const std::size_t length = samples.size();
    for (int i = 0; i < frames; ++i) {
      if (v.position >= length) {
        if (!v.loop) return false;
        v.position = 0;
      }
      float g = v.gain.Next();
      mono[i] += samples[v.position++] * g;
      if (v.stopping && v.gain.left == 0) return false;
    }
    return true;
  }

  void MixChunk(float* stereo, int frames) {
    float mono[kChunkFrames] = {};
    for (Voice& v : voices) {
      if (!MixVoice(v, mono, frames)) v.clip.reset();
    }
    std::erase_if(voices, [](const Voice& v) { return v.clip == nullptr; });
    for (int i = 0; i < frames; ++i) {
      float s = std::clamp(mono[i] * master.Next(), -1.0f, 1.0f);
      stereo[2 * i] = s;
      stereo[2 * i + 1] = s;
    }
  }
};

AudioMixer::AudioMixer() : device_(std::make_unique<DeviceSide>()) { voices_.reserve(kMaxVoices); }

AudioMixer::~AudioMixer() {
  if (attached_ && onMixerGone_) onMixerGone_();
}

AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
  for (Voice& v : voices_) {
    if (v.id == voice.value) return &v;
  }
  return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const {
  return const_cast<AudioMixer*>(this)->Find(voice);
}

void AudioMixer::Send(Command command) {
  if (!attached_) return;
  std::lock_guard lock(device_->mutex);
  device_->pending.push_back(std::move(command));
}

VoiceId AudioMixer::Play(AudioClipRef clip, float gain, bool loop) {
  if (!clip || clip->samples.empty()) return {};
  if (voices_.size() >= static_cast<std::size_t>(kMaxVoices)) {
    // Voices start in order, so the first one-shot found is the oldest.
    auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    if (oldest == voices_.end()) return {};
    Stop(VoiceId{oldest->id});
  }
  gain = SafeGain(gain);
  std::uint32_t id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;
  voices_.push_back(Voice{id, clip, gain, loop, 0.0});
  Send(Command{.kind = Command::Kind::Play, .id = id, .clip = std::move(clip), .value = gain, .loop = loop});
  return VoiceId{id};
}

void AudioMixer::Stop(VoiceId voice) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice.value; });
  if (it == voices_.end()) return;
  voices_.erase(it);
  Send(Command{.kind = Command::Kind::Stop, .id = voice.value});
}

void AudioMixer::StopAll() {
  voices_.clear();
  Send(Command{.kind = Command::Kind::StopAll});
}

void AudioMixer::SetGain(VoiceId voice, float gain) {
  Voice* v = Find(voice);
  if (!v) return;
  v->gain = SafeGain(gain);
  Send(Command{.kind = Command::Kind::SetGain, .id = voice.value, .value = v->gain});
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
  Voice* v = Find(voice);
  if (!v || v->loop == loop) return;
  v->loop = loop;
  Send(Command{.kind = Command::Kind::SetLoop, .id = voice.value, .loop = loop});
}

bool AudioMixer::IsPlaying(VoiceId voice) const { return voice && Find(voice) != nullptr; }

void AudioMixer::SetMasterVolume(float volume) {
  master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  Send(Command{.kind = Command::Kind::SetMaster, .value = master_});
}

void AudioMixer::Advance(double seconds) {
  if (!(seconds > 0)) return;
  const double frames = seconds * kAudioSampleRate;
  std::erase_if(voices_, [frames](Voice& v) {
    const auto length = static_cast<double>(v.clip->samples.size());
    v.position += frames;
    if (v.position < length) return false;
    if (!v.loop) return true;
    v.position = std::fmod(v.position, length);
    return false;
  });
}

void AudioMixer::AttachOutput(std::function<void()> onMixerGone) {
  onMixerGone_ = std::move(onMixerGone);
  attached_ = true;
  // The device side may hold voices from an earlier output; start it afresh
  // from the game's view.
  Send(Command{.kind = Command::Kind::StopAll});
  Send(Command{.kind = Command::Kind::JumpMaster, .value = master_});
  for (const Voice& v : voices_) {
    Send(Command{.kind = Command::Kind::Play,
                 .id = v.id,
                 .clip = v.clip,
                 .value = v.gain,
                 .loop = v.loop,
                 .start = static_cast<std::size_t>(v.position)});
  }
}

void AudioMixer::DetachOutput() {
  attached_ = false;
  onMixerGone_ = nullptr;
  std::lock_guard lock(device_->mutex);
  device_->pending.clear();
}

void AudioMixer::Render(float* stereo, int frames) {
  if (frames <= 0) return;
  device_->TakeCommands();
  for (int done = 0; done < frames;) {
    int n = std::min(kChunkFrames, frames - done);
    device_->MixChunk(stereo + 2 * done, n);
    done += n;
  }
  device_->framesRendered.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

void AudioMixer::Render(std::int16_t* stereo, int frames) {
  float chunk[2 * kChunkFrames];
  for (int done = 0; done < frames;) {
    int n = std::min(kChunkFrames, frames - done);
    Render(chunk, n);
    for (int i = 0; i < 2 * n; ++i) {
      stereo[2 * done + i] = static_cast<std::int16_t>(std::lrint(chunk[i] * 32767.0f));
    }
    done += n;
  }
}

std::uint64_t AudioMixer::FramesRendered() const {
  return device_->framesRendered.load(std::memory_order_relaxed);
}

}  // namespace kv
