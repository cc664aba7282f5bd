// Audio: clips, the mixer that plays them, and the sound sources the game
// plays them through.
//
//   AudioClip     a sound in memory: mono float samples at kAudioSampleRate
//   AudioLibrary  clips by name; the game synthesises its sounds into it
//                 (content/game_sounds.h), so no sound file is shipped
//   AudioMixer    the voices and the master volume; fills a device's buffers
//   SoundSource   a component: a clip, a volume, loop, Play, Stop, IsPlaying
//                 and PlayOneShot; a node may carry several
//
// Two threads meet in the mixer. The game thread owns what the game sees:
// which voices play, their volumes, where each one is. It advances them by
// the frame time of the engine's clock, so a one-shot ends and IsPlaying
// turns false in game time, headless or in a window alike; nothing the game
// can observe depends on the sound card. A device (platform/desktop's
// SdlAudioOutput) pulls samples on its own thread through Render, from a copy
// of that state kept in step by commands: the game thread appends commands
// under a mutex, and the device thread takes the whole list by swapping two
// vectors under the same mutex (with try_lock, so a device callback never
// waits on the game; the commands then wait for the next buffer). With
// no device attached (headless) no command is even queued.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace kv {

class RandomStream;

// Every clip and the mixer's output run at this rate; the device converts.
inline constexpr int kAudioSampleRate = 44100;

struct AudioClip {
  std::string name;
  // Mono, kAudioSampleRate, each within [-1, 1].
  std::vector<float> samples;
  // Made to loop without a seam (the crowd, the counter's ticking).
  bool seamlessLoop = false;

  double Length() const { return static_cast<double>(samples.size()) / kAudioSampleRate; }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// Clips by name. A clip can be added made, or defined by the function that
// makes it: it is then made on first use, or by MakeAll. Clips are never
// changed once made, so a voice can keep playing one while the game goes on.
class AudioLibrary {
 public:
  using Maker = std::function<AudioClip()>;

  void Add(AudioClip clip);
  void Define(std::string name, Maker make);
  // The clip of that name (made now if it was only defined), or null.
  AudioClipRef Get(std::string_view name);
  // The clips named `base` followed by a number (Kick0, Kick1, ...), by
  // number: the variants the game chooses among.
  std::vector<AudioClipRef> Variants(std::string_view base);
  // Makes every defined clip that is not made yet.
  void MakeAll();
  bool Contains(std::string_view name) const;
  // Every name, made or defined, in order.
  std::vector<std::string> Names() const;

 private:
  struct Entry {
    AudioClipRef clip;
    Maker make;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

// One of `clips`, chosen uniformly with one draw from `stream` (a draw is
// made even when there is one clip, so the game's draws do not depend on how
// many variants a sound has). Null when the list is empty.
AudioClipRef ChooseClip(const std::vector<AudioClipRef>& clips, RandomStream& stream);

// The clip as a 16-bit mono PCM WAV file.
std::string EncodeWav(const AudioClip& clip);

// A playing clip. Ids are never reused, so an old id simply stops matching.
struct VoiceId {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const VoiceId&) const = default;
};

class AudioMixer {
 public:
  // At most this many voices play at once; a new one then replaces the
  // oldest voice that does not loop (or is refused when all of them loop).
  static constexpr int kMaxVoices = 48;

  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // --- Game thread ---------------------------------------------------------

  // Starts `clip` at `gain` (0 is silent). Returns no id for a null or
  // empty clip, or when every voice is a loop.
  VoiceId Play(AudioClipRef clip, float gain, bool loop = false);
  void Stop(VoiceId voice);
  void StopAll();
  void SetGain(VoiceId voice, float gain);
  void SetLoop(VoiceId voice, bool loop);
  bool IsPlaying(VoiceId voice) const;
  int VoiceCount() const { return static_cast<int>(voices_.size()); }

  // Scales everything, 0..1 (the game's mute and its fades for adverts).
  void SetMasterVolume(float volume);
  float MasterVolume() const { return master_; }

  // Moves every voice on by `seconds` of game time; the engine calls it once
  // per frame with the frame time. Voices that do not loop end here.
  void Advance(double seconds);

  // --- Output --------------------------------------------------------------

  // An output (a device) starts pulling: the device side is brought up to
  // date with every voice as it stands. Call it on the game thread while the
  // device is not yet pulling. `onMixerGone` is called if the mixer is
  // destroyed first; the output must stop pulling before it returns.
  void AttachOutput(std::function<void()> onMixerGone = {});
  // The output has stopped pulling (game thread).
  void DetachOutput();
  bool OutputAttached() const { return attached_; }

  // Device thread: fills `frames` interleaved stereo frames. Only while an
  // output is attached, and from one thread at a time.
  void Render(float* stereo, int frames);
  void Render(std::int16_t* stereo, int frames);
  // Frames rendered so far (any thread).
  std::uint64_t FramesRendered() const;

 private:
  struct Voice {
    std::uint32_t id;
    AudioClipRef clip;
    float gain;
    bool loop;
    double position;  // in samples
  };
  struct Command;
  struct DeviceSide;

  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  void Send(Command command);

  std::vector<Voice> voices_;
  std::uint32_t nextId_ = 1;
  float master_ = 1;
  bool attached_ = false;
  std::function<void()> onMixerGone_;
  std::unique_ptr<DeviceSide> device_;
};

// A sound player on a node: one clip of its own (Play, Stop, loop) and any
// number of one-shots on top, all scaled by its volume. It plays whatever
// its node's active flag says; destroying it stops everything it plays.
class SoundSource : public Component {
 public:
  SoundSource() = default;
  explicit SoundSource(AudioClipRef clip, float volume = 1, bool loop = false);

  const AudioClipRef& Clip() const { return clip_; }
  // A new clip stops the old one.
  void SetClip(AudioClipRef clip);
  float Volume() const { return volume_; }
  // 0..1; applies at once to everything the source plays.
  void SetVolume(float volume);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);

  // Plays the source's clip from its start (again, if it was playing).
  void Play();
  // Stops the source's clip and every one-shot it plays.
  void Stop();
  // Whether the source's own clip plays (one-shots do not count).
  bool IsPlaying() const;
  // Plays `clip` once at volume × `volumeScale`, beside whatever plays.
  void PlayOneShot(AudioClipRef clip, float volumeScale = 1);

  void OnDestroy() override { Stop(); }

 private:
  struct Shot {
    VoiceId voice;
    float scale;
  };
  AudioMixer& Mixer() const;
  void ForgetEndedShots();

  AudioClipRef clip_;
  float volume_ = 1;
  bool loop_ = false;
  VoiceId voice_;
  std::vector<Shot> shots_;
};

}  // namespace kv
