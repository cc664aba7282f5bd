// The desktop's SDL sound output, on SDL's dummy driver (this test program
// runs with SDL_AUDIODRIVER=dummy): no sound card needed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "platform/desktop/sdl_audio.h"

namespace kv {
namespace {

// Drives the sound output through its life cycle against a mixer: opening attaches it and starts
// pulling frames, closing or losing the mixer detaches it, and a driver that cannot open leaves
// the mixer usable. The pulling happens while the test thread sleeps, so the tests poll the
// mixer's frame count, and a ten-second limit turns a stalled device into a failure instead of a
// hang.
bool WaitForFrames(const AudioMixer& mixer, std::uint64_t frames) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (mixer.FramesRendered() < frames) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(SdlAudioTest, TheDummyDriverOpensAndPullsTheMixer) {
  Log log;
  log.SetCapture(true);
  AudioMixer mixer;
  auto clip = std::make_shared<AudioClip>(AudioClip{"Hum", std::vector<float>(kAudioSampleRate, 0.1f), true});
  mixer.Play(clip, 1, true);
  SdlAudioOutput output(mixer, log);
  ASSERT_TRUE(output.Open());
  EXPECT_TRUE(output.IsOpen());
  EXPECT_EQ(output.Driver(), "dummy");
  EXPECT_TRUE(mixer.OutputAttached());
  EXPECT_TRUE(WaitForFrames(mixer, 2 * SdlAudioOutput::kBufferFrames));
  // Game thread commands keep flowing while the device pulls.
  for (int i = 0; i < 200; ++i) mixer.Play(clip, 0.01f);
  mixer.StopAll();
  output.Close();
  EXPECT_FALSE(output.IsOpen());
  EXPECT_FALSE(mixer.OutputAttached());
  // Open again after a close.
  EXPECT_TRUE(output.Open());
}

TEST(SdlAudioTest, AMixerThatGoesFirstClosesTheDevice) {
  Log log;
  auto mixer = std::make_unique<AudioMixer>();
  SdlAudioOutput output(*mixer, log);
  ASSERT_TRUE(output.Open());
  ASSERT_TRUE(WaitForFrames(*mixer, 1));
  // The output was built on a reference to this mixer and outlives it here, so the mixer's end
  // must close the device before anything pulls from freed memory. Opening again then has to be
  // refused, as there is nothing left to play.
  mixer.reset();
  EXPECT_FALSE(output.IsOpen());
  EXPECT_FALSE(output.Open());
}

TEST(SdlAudioTest, NoDeviceIsALogLineNotAFailure) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may invalidate the pointer getenv returned. The pointer itself is still
  // tested for null at the end, which tells an unset variable from an empty one when restoring.
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Log log;
  log.SetCapture(true);
  log.SetQuiet(true);
  AudioMixer mixer;
  SdlAudioOutput output(mixer, log);
  EXPECT_FALSE(output.Open());
  EXPECT_TRUE(log.Contains("No sound", LogLevel::Warning));
  EXPECT_FALSE(mixer.OutputAttached());
  // The game goes on without a device.
  VoiceId voice = mixer.Play(std::make_shared<AudioClip>(AudioClip{"Tick", std::vector<float>(441, 0.1f), false}), 1);
  // With no device pulling, Advance moves the voices on by the given time. 441 samples end within
  // 0.02 s at any rate above 22050 samples a second.
  mixer.Advance(0.02);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace kv
