// The desktop's sound output: an SDL2 audio device that pulls the engine's
// mixer on SDL's audio thread.
//
// A machine without a sound card still runs the game: Open then fails with
// a log line and the game plays on silently (the mixer's voices advance in
// game time either way), or SDL_AUDIODRIVER=dummy gives a device that pulls
// and throws the samples away. Open and Close on the game thread. Close the
// output before SDL_Quit; if the mixer goes first, the output closes itself.
#pragma once

#include <cstdint>
#include <string>

namespace kv {

class AudioMixer;
class Log;

class SdlAudioOutput {
 public:
  // Buffer length in frames: about 12 ms at 44.1 kHz.
  static constexpr int kBufferFrames = 512;

  SdlAudioOutput(AudioMixer& mixer, Log& log);
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // Opens the default device and starts pulling. False (with a log line)
  // when there is none; calling it again tries again.
  bool Open();
  void Close();
  bool IsOpen() const { return device_ != 0; }
  // Holds the device while the app is in the background.
  void SetPaused(bool paused);
  // The SDL driver in use ("pulseaudio", "alsa", "dummy"...), or "".
  const std::string& Driver() const { return driver_; }

 private:
  static void Pull(void* self, std::uint8_t* stream, int bytes);
  void CloseDevice();

  AudioMixer* mixer_;
  Log& log_;
  std::uint32_t device_ = 0;
  std::string driver_;
};

}  // namespace kv
