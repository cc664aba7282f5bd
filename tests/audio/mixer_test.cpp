// The mixer: what the game sees (voices in game time) and what a device
// hears (Render), with no device: the tests pull on their own thread.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio.h"

namespace kv {
namespace {

// Plays made-up clips through an AudioMixer and checks its two views: voices that age in game time
// through Advance, and the samples Render gives an attached output. A constant clip makes the
// expected level plain arithmetic, clip value times gain times master volume, while a ramp shows
// the playing position in the sample itself. Changes to a sounding voice fade in, so tests pull
// one block to let the fade finish and judge the next.
AudioClipRef Constant(float value, double seconds) {
  auto frames = static_cast<std::size_t>(seconds * kAudioSampleRate);
  return std::make_shared<const AudioClip>(AudioClip{"Constant", std::vector<float>(frames, value), false});
}

// Left channel of `frames` rendered frames.
std::vector<float> Pull(AudioMixer& mixer, int frames) {
  // Frames are interleaved: left at 2 * i, right at 2 * i + 1.
  std::vector<float> stereo(2 * static_cast<std::size_t>(frames));
  mixer.Render(stereo.data(), frames);
  std::vector<float> left(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]);
    left[static_cast<std::size_t>(i)] = stereo[2 * i];
  }
  return left;
}

// The peak by absolute value, so negative samples count too; 0 means silence.
float Loudest(const std::vector<float>& s) {
  float m = 0;
  for (float x : s) m = std::max(m, std::fabs(x));
  return m;
}

constexpr int k10ms = kAudioSampleRate / 100;

TEST(MixerTest, OneShotsEndInGameTimeAndLoopsGoOn) {
  AudioMixer mixer;
  VoiceId shot = mixer.Play(Constant(0.5f, 0.1), 1);
  VoiceId loop = mixer.Play(Constant(0.5f, 0.1), 1, true);
  mixer.Advance(0.05);
  EXPECT_TRUE(mixer.IsPlaying(shot));
  // 0.05 + 0.06 = 0.11 s, just past the clip's 0.1 s.
  mixer.Advance(0.06);
  EXPECT_FALSE(mixer.IsPlaying(shot));
  mixer.Advance(10);
  EXPECT_TRUE(mixer.IsPlaying(loop));
  EXPECT_EQ(mixer.VoiceCount(), 1);
  mixer.Advance(0);  // a paused frame moves nothing
  mixer.Stop(loop);
  EXPECT_FALSE(mixer.IsPlaying(loop));
  EXPECT_FALSE(mixer.IsPlaying(VoiceId{}));
  // A null clip or one without frames starts no voice, and the id returned tests false.
  EXPECT_FALSE(mixer.Play(nullptr, 1));
  EXPECT_FALSE(mixer.Play(Constant(0.5f, 0), 1));
}

TEST(MixerTest, ADeviceHearsTheEndOfAOneShotAndTheRoundOfALoop) {
  AudioMixer mixer;
  mixer.AttachOutput();
  mixer.Play(Constant(0.25f, 0.01), 1);
  std::vector<float> first = Pull(mixer, k10ms);
  EXPECT_FLOAT_EQ(first.front(), 0.25f);
  // The clip is exactly as long as the block, so its last frame still sounds and the next block is
  // silent.
  EXPECT_FLOAT_EQ(first.back(), 0.25f);
  EXPECT_EQ(Loudest(Pull(mixer, k10ms)), 0.0f);

  auto ramp = std::make_shared<AudioClip>();
  // Sample i holds i / 1000, so a rendered value tells which sample was read.
  for (int i = 0; i < 100; ++i) ramp->samples.push_back(0.001f * float(i));
  mixer.Play(ramp, 1, true);
  std::vector<float> looped = Pull(mixer, 250);
  EXPECT_FLOAT_EQ(looped[99], 0.099f);
  // The clip has 100 samples: frame 100 is back at sample 0, and frame 249 is sample 49 of the
  // third round, 0.049.
  EXPECT_FLOAT_EQ(looped[100], 0.0f);
  EXPECT_FLOAT_EQ(looped[249], 0.049f);
  EXPECT_GT(Loudest(Pull(mixer, 10 * k10ms)), 0.0f);
}

TEST(MixerTest, MasterVolumeScalesAndSilences) {
  AudioMixer mixer;
  mixer.SetMasterVolume(0.5f);
  mixer.AttachOutput();
  mixer.Play(Constant(0.8f, 1), 1, true);
  // 0.8 * 0.5 = 0.4 from the first frame: a volume set before the voice starts needs no fade.
  EXPECT_FLOAT_EQ(Pull(mixer, k10ms)[0], 0.4f);
  mixer.SetMasterVolume(0);
  EXPECT_EQ(mixer.MasterVolume(), 0.0f);
  Pull(mixer, k10ms);  // the change fades in over a moment, not a click
  EXPECT_EQ(Loudest(Pull(mixer, k10ms)), 0.0f);
  // Volumes above 1 are clamped to 1.
  mixer.SetMasterVolume(7);
  EXPECT_EQ(mixer.MasterVolume(), 1.0f);
  Pull(mixer, k10ms);
  EXPECT_FLOAT_EQ(Pull(mixer, k10ms)[0], 0.8f);
}

TEST(MixerTest, StopAndGainZeroAreSilentAndVoicesAdd) {
  AudioMixer mixer;
  mixer.AttachOutput();
  VoiceId silent = mixer.Play(Constant(0.9f, 1), 0);
  EXPECT_EQ(Loudest(Pull(mixer, k10ms)), 0.0f);
  // A voice at gain 0 is silent but still counts as playing.
  EXPECT_TRUE(mixer.IsPlaying(silent));

  VoiceId a = mixer.Play(Constant(0.2f, 1), 1);
  mixer.Play(Constant(0.3f, 1), 0.5f);
  // 0.3 at gain 0.5 adds 0.15 to the 0.2; the silent voice adds nothing.
  EXPECT_FLOAT_EQ(Pull(mixer, k10ms)[0], 0.2f + 0.15f);
  // A voice's gain may exceed 1, unlike the master volume: 0.2 * 2 = 0.4.
  mixer.SetGain(a, 2);
  Pull(mixer, k10ms);
  EXPECT_FLOAT_EQ(Pull(mixer, k10ms)[0], 0.4f + 0.15f);

  mixer.StopAll();
  // For the game the voices are gone at once, though the device still hears them fade.
  EXPECT_EQ(mixer.VoiceCount(), 0);
  std::vector<float> fading = Pull(mixer, k10ms);
  EXPECT_GT(std::fabs(fading[0]), 0.0f);  // fades rather than clicks
  EXPECT_EQ(fading.back(), 0.0f);
  EXPECT_EQ(Loudest(Pull(mixer, k10ms)), 0.0f);

  // The sum is clamped to the device's range.
  mixer.Play(Constant(0.9f, 1), 1);
  // 0.9 + 0.9 = 1.8, which comes out as 1.0.
  mixer.Play(Constant(0.9f, 1), 1);
  EXPECT_EQ(Pull(mixer, k10ms)[0], 1.0f);
}

TEST(MixerTest, AnOutputAttachedLateHearsWhatIsAlreadyPlaying) {
  AudioMixer mixer;
  auto ramp = std::make_shared<AudioClip>();
  // One second long, with each sample equal to its time in seconds.
  for (int i = 0; i < kAudioSampleRate; ++i) ramp->samples.push_back(float(i) / kAudioSampleRate);
  VoiceId crowd = mixer.Play(ramp, 1, true);
  mixer.Play(Constant(0.5f, 0.01), 1);
  mixer.Advance(0.5);  // the one-shot is over before any device listens
  mixer.AttachOutput();
  std::vector<float> heard = Pull(mixer, 4);
  // After 0.5 s the ramp stands at 0.5. Had the finished one-shot been heard as well, the value
  // would be near 1.
  EXPECT_NEAR(heard[0], 0.5f, 1e-4);
  EXPECT_TRUE(mixer.IsPlaying(crowd));

  // A second output starts afresh from the game's view, not the first one's.
  mixer.DetachOutput();
  // Stopped while no output is attached; the next output must not bring the voice back.
  mixer.Stop(crowd);
  mixer.AttachOutput();
  Pull(mixer, k10ms);
  EXPECT_EQ(Loudest(Pull(mixer, k10ms)), 0.0f);
}

TEST(MixerTest, SixteenBitOutputIsTheFloatOutputScaled) {
  AudioMixer mixer;
  mixer.AttachOutput();
  mixer.Play(Constant(0.5f, 1), 1);
  mixer.Play(Constant(-0.25f, 0.005), 1);
  std::vector<std::int16_t> out(2 * k10ms);
  mixer.Render(out.data(), k10ms);
  // Both voices sound at first: 0.5 - 0.25 = 0.25, and 0.25 * 32767 = 8191.75 rounds to 8192. The
  // second voice lasts 5 ms, half the block, so the last frame holds 0.5 alone.
  EXPECT_EQ(out[0], std::int16_t(std::lrint(0.25f * 32767)));
  EXPECT_EQ(out[1], out[0]);
  EXPECT_EQ(out[2 * (k10ms - 1)], std::int16_t(std::lrint(0.5f * 32767)));
  EXPECT_EQ(mixer.FramesRendered(), std::uint64_t(k10ms));
}

TEST(MixerTest, ANewVoiceBeyondTheLimitReplacesTheOldestOneShot) {
  AudioMixer mixer;
  std::vector<VoiceId> voices;
  VoiceId loop = mixer.Play(Constant(0.01f, 1), 1, true);
  // Counts from 1 because the loop already holds one voice, so the mixer is exactly full
  // afterwards.
  for (int i = 1; i < AudioMixer::kMaxVoices; ++i) voices.push_back(mixer.Play(Constant(0.01f, 1), 1));
  VoiceId extra = mixer.Play(Constant(0.01f, 1), 1);
  EXPECT_TRUE(mixer.IsPlaying(extra));
  EXPECT_TRUE(mixer.IsPlaying(loop));
  // The loop is older, but the first one-shot is the voice that gives way.
  EXPECT_FALSE(mixer.IsPlaying(voices.front()));
  EXPECT_EQ(mixer.VoiceCount(), AudioMixer::kMaxVoices);

  AudioMixer loops;
  for (int i = 0; i < AudioMixer::kMaxVoices; ++i) loops.Play(Constant(0.01f, 1), 1, true);
  // With loops in all the voices there is nothing to replace, so the new sound is refused.
  EXPECT_FALSE(loops.Play(Constant(0.01f, 1), 1));
}

TEST(MixerTest, AnOutputIsToldWhenTheMixerGoes) {
  bool told = false;
  {
    AudioMixer mixer;
    mixer.AttachOutput([&] { told = true; });
  }
  // The mixer's destructor runs the callback, so what it captures must outlive the mixer.
  EXPECT_TRUE(told);
  told = false;
  {
    AudioMixer mixer;
    mixer.AttachOutput([&] { told = true; });
    // Detaching drops the callback, so the mixer's end is no longer reported.
    mixer.DetachOutput();
  }
  EXPECT_FALSE(told);
}

}  // namespace
}  // namespace kv
