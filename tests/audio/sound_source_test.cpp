// Sound sources on nodes, played through the engine's mixer as the frames
// go by.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"

namespace kv {
namespace {

AudioClipRef Constant(float value, double seconds) {
  auto frames = static_cast<std::size_t>(seconds * kAudioSampleRate);
  return std::make_shared<const AudioClip>(AudioClip{"Constant", std::vector<float>(frames, value), false});
}

float FirstSample(AudioMixer& mixer) {
  std::vector<float> stereo(2 * 512);
  mixer.Render(stereo.data(), 512);
  return stereo[0];
}

constexpr float kFrame = 1.0f / 60;

TEST(SoundSourceTest, PlayLoopAndOneShotsFollowGameTime) {
  Engine engine;
  Node& node = engine.GetScene().CreateNode("Camera");
  auto& kick = node.Add<SoundSource>();
  auto& crowd = node.Add<SoundSource>(Constant(0.1f, 0.5), 0.6f, true);
  EXPECT_EQ(node.GetAll<SoundSource>().size(), 2u);

  crowd.Play();
  kick.PlayOneShot(Constant(0.1f, 0.06), 0.8f);
  EXPECT_FALSE(kick.IsPlaying());  // one-shots are not the source's clip
  EXPECT_EQ(engine.GetAudioMixer().VoiceCount(), 2);
  for (int i = 0; i < 3; ++i) engine.Tick(kFrame);
  EXPECT_EQ(engine.GetAudioMixer().VoiceCount(), 2);
  engine.Tick(kFrame);  // 4/60 s > 0.06 s: the one-shot is over
  EXPECT_EQ(engine.GetAudioMixer().VoiceCount(), 1);
  for (int i = 0; i < 120; ++i) engine.Tick(kFrame);
  EXPECT_TRUE(crowd.IsPlaying());

  crowd.SetLoop(false);
  for (int i = 0; i < 31; ++i) engine.Tick(kFrame);
  EXPECT_FALSE(crowd.IsPlaying());

  // Without a clip, Play plays nothing; null one-shots are ignored.
  kick.Play();
  kick.PlayOneShot(nullptr);
  EXPECT_FALSE(kick.IsPlaying());
  EXPECT_EQ(engine.GetAudioMixer().VoiceCount(), 0);
}

TEST(SoundSourceTest, VolumeScalesTheClipAndItsOneShotsAndStopEndsBoth) {
  Engine engine;
  AudioMixer& mixer = engine.GetAudioMixer();
  mixer.AttachOutput();
  auto& source = engine.GetScene().CreateNode("Kick").Add<SoundSource>(Constant(0.5f, 1));
  source.SetVolume(0.5f);
  source.Play();
  source.PlayOneShot(Constant(0.2f, 1), 0.5f);
  EXPECT_FLOAT_EQ(FirstSample(mixer), 0.5f * 0.5f + 0.2f * 0.25f);
  source.SetVolume(1);
  FirstSample(mixer);
  EXPECT_FLOAT_EQ(FirstSample(mixer), 0.5f + 0.2f * 0.5f);
  source.SetVolume(-3);
  EXPECT_EQ(source.Volume(), 0.0f);

  source.SetVolume(1);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(mixer.VoiceCount(), 0);
  FirstSample(mixer);
  EXPECT_EQ(FirstSample(mixer), 0.0f);

  // Play again restarts rather than doubling; a new clip stops the old one.
  source.Play();
  source.Play();
  EXPECT_EQ(mixer.VoiceCount(), 1);
  source.SetClip(Constant(0.3f, 1));
  EXPECT_FALSE(source.IsPlaying());
}

TEST(SoundSourceTest, DestroyingASourceOrItsNodeStopsWhatItPlays) {
  Engine engine;
  Scene& scene = engine.GetScene();
  Node& a = scene.CreateNode("A");
  auto& first = a.Add<SoundSource>(Constant(0.1f, 1), 1, true);
  auto& second = scene.CreateNode("B", &a).Add<SoundSource>(Constant(0.1f, 1), 1, true);
  first.Play();
  second.Play();
  second.PlayOneShot(Constant(0.1f, 1));
  scene.Destroy(first);
  first.PlayOneShot(Constant(0.1f, 1));  // destroyed: it starts nothing more
  EXPECT_EQ(engine.GetAudioMixer().VoiceCount(), 3);
  engine.Tick(kFrame);  // and stops at the frame's end
  EXPECT_EQ(engine.GetAudioMixer().VoiceCount(), 2);
  scene.Destroy(a);
  engine.Tick(kFrame);
  EXPECT_EQ(engine.GetAudioMixer().VoiceCount(), 0);

  // An engine torn down with sources still playing is fine too.
  Engine other;
  other.GetScene().CreateNode("C").Add<SoundSource>(Constant(0.1f, 1), 1, true).Play();
}

}  // namespace
}  // namespace kv
