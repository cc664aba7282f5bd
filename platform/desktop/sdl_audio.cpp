#include "platform/desktop/sdl_audio.h"

#include <SDL.h>

#include "engine/audio.h"
#include "engine/log.h"

namespace kv {

SdlAudioOutput::SdlAudioOutput(AudioMixer& mixer, Log& log) : mixer_(&mixer), log_(log) {}

SdlAudioOutput::~SdlAudioOutput() { Close(); }

bool SdlAudioOutput::Open() {
  if (device_ != 0) return true;
  if (!mixer_) return false;
  // SDL counts initialisations per subsystem, so this and the window's own
  // SDL_Init do not undo each other.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.Warning(std::string("No sound: the audio system did not start (") + SDL_GetError() + ")");
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kAudioSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioOutput::Pull;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    log_.Warning(std::string("No sound: no audio device could be opened (") + SDL_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "";
  mixer_->AttachOutput([this] {
    CloseDevice();
    mixer_ = nullptr;
  });
  SDL_PauseAudioDevice(device_, 0);
  log_.Info("Sound: " + driver_ + " driver, " + std::to_string(kAudioSampleRate) + " Hz");
  return true;
}

void SdlAudioOutput::CloseDevice() {
  if (device_ == 0) return;
  // Returns once the audio thread has left the callback for good.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  driver_.clear();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Close() {
  if (device_ == 0) return;
  CloseDevice();
  if (mixer_) mixer_->DetachOutput();
}

void SdlAudioOutput::SetPaused(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioOutput::Pull(void* self, std::uint8_t* stream, int bytes) {
  auto* output = static_cast<SdlAudioOutput*>(self);
  int frames = bytes / static_cast<int>(2 * sizeof(float));
  output->mixer_->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace kv
