// The fade overlay frame by frame, the stored sound settings and volume
// fades.
#include <gtest/gtest.h>

#include "tests/menus/menus_fixture.h"

namespace kv::test {
namespace {

ui::Image& Overlay(MenusFixture& f) { return *f.Find("Fade")->Get<ui::Image>(); }

// Frames until `fade` has ended (at most `limit`).
int FramesUntilDone(MenusFixture& f, const SequenceHandle& fade, int limit = 600) {
  int frames = 0;
  while (fade.Running() && frames < limit) {
    f.Frame();
    ++frames;
  }
  return frames;
}

TEST(FadesTest, TheSceneStartsCoveredAndTouchesGoNowhereUntilItClears) {
  MenusFixture f;
  f.AddMenus();
  f.Frame();
  EXPECT_EQ(Overlay(f).GetColor(), (Color{0, 0, 0, 1}));
  EXPECT_EQ(f.Find("Fade")->SiblingIndex(), f.Find("UI")->ChildCount() - 1);  // drawn over everything
  f.Tap(Vec2{480, 270});
  EXPECT_EQ(f.game->gameBegan, 0);
}

TEST(FadesTest, FadesReachTheirTargetAtTheirSpeed) {
  struct Case {
    const char* what;
    float from;
    float target;
    double seconds;  // until the fade ends
    float endAlpha;
    bool enabledAtEnd;
    bool fadingOutMeanwhile;
  };
  for (const Case& c : {Case{"uncover", 1, 0, 1.25, 0, false, false},
                        Case{"cover halfway", 0, 0.5f, 1.25, 1, true, true},
                        Case{"cover and hold", 0, 1, 2.5, 1, true, true},
                        Case{"uncover what is clear", 0, 0, 0, 0, false, false}}) {
    SCOPED_TRACE(c.what);
    MenusFixture f;
    Menus& menus = f.Start();
    Overlay(f).SetColor({0, 0, 0, c.from});
    SequenceHandle fade = menus.Fade(c.target);
    EXPECT_EQ(menus.IsFadingOut(), c.fadingOutMeanwhile);
    // The last step may pass the target; one more step back ends it.
    int frames = FramesUntilDone(f, fade);
    EXPECT_NEAR(frames / 60.0, c.seconds, 2.5 / 60);
    EXPECT_NEAR(Overlay(f).GetColor().a, c.endAlpha, 1e-3);
    EXPECT_EQ(Overlay(f).Enabled(), c.enabledAtEnd);
    EXPECT_FALSE(menus.IsFadingOut());
  }
}

TEST(FadesTest, ColouredFadesKeepTheAlphaAndANewFadeStartsFromWhereTheOldOneWas) {
  MenusFixture f;
  Menus& menus = f.Start();
  // Each fade's first step is taken at once: 0.8 × 1/60 of alpha.
  const float step = 0.8f / 60;
  Overlay(f).SetColor({0, 0, 0, 0.3f});
  menus.FadeColor(0.3f, {1, 0, 0, 1});
  Color c = Overlay(f).GetColor();
  EXPECT_EQ((Color{c.r, c.g, c.b, 1}), (Color{1, 0, 0, 1}));
  EXPECT_NEAR(c.a, 0.3f + step, 1e-4);
  menus.FadeLight(0.5f);
  c = Overlay(f).GetColor();
  EXPECT_EQ((Color{c.r, c.g, c.b, 1}), (Color{1, 1, 1, 1}));
  EXPECT_NEAR(c.a, 0.3f + 2 * step, 1e-4);  // on from where the red fade was
  f.RunFor(0.25);
  const float midway = Overlay(f).GetColor().a;
  EXPECT_NEAR(midway, 0.3f + 2 * step + 0.8f * 0.25f, 1e-3);
  SequenceHandle back = menus.Fade(0);  // stops the cover, uncovers from here
  f.Frame();
  EXPECT_LT(Overlay(f).GetColor().a, midway);
  EXPECT_EQ(menus.Running("FadeInOut"), 1);
  EXPECT_NEAR(FramesUntilDone(f, back) / 60.0, midway / 0.8, 2.0 / 60);
  EXPECT_FALSE(Overlay(f).Enabled());
}

TEST(AudioTest, TheSoundSettingsAreStoredAndComeBackAtTheNextStart) {
  MenusFixture f;
  f.saver.Set("MuteSounds", true);
  f.saver.Save();
  Menus& menus = f.Start();
  EXPECT_TRUE(menus.MuteSounds());
  EXPECT_FALSE(menus.MuteMusic());
  f.Tap("MainPlay");
  EXPECT_EQ(f.engine.GetAudioMixer().VoiceCount(), 0);  // no click with sounds off

  menus.ToggleMusic();
  EXPECT_TRUE(menus.MuteMusic());
  EXPECT_EQ(f.saver.State(), SaverState::Written);  // stored and saved
  // The value already stored changes nothing and saves nothing.
  f.saver.Set("Unrelated", 1);
  menus.ToggleMusic(true);
  EXPECT_EQ(f.saver.State(), SaverState::Changed);
  menus.ToggleSounds(false);
  EXPECT_EQ(f.saver.State(), SaverState::Written);

  menus.MuteAudio(true);
  EXPECT_FLOAT_EQ(f.engine.GetAudioMixer().MasterVolume(), 0);
  Saver reader(f.engine);  // what the next launch reads
  EXPECT_TRUE(reader.GetBoolean("Mute"));
  EXPECT_TRUE(reader.GetBoolean("MuteMusic"));
  EXPECT_FALSE(reader.GetBoolean("MuteSounds"));

  MenusFixture next;
  next.saver.Set("Mute", true);
  next.saver.Save();
  next.Start();
  EXPECT_FLOAT_EQ(next.engine.GetAudioMixer().MasterVolume(), 0);
}

TEST(AudioTest, VolumeFadesArriveExactlyAndEndQuietlyWhenThePlayerGoes) {
  MenusFixture f;
  Menus& menus = f.Start();
  Node& speaker = f.engine.GetScene().CreateNode("Speaker");
  auto& music = speaker.Add<SoundSource>(f.engine.GetAudioLibrary().Get("Crowd"), 0.2f, true);
  SequenceHandle up = menus.FadeAudio(music, 0.8f, 1);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_NEAR(FramesUntilDone(f, up) / 60.0, 0.6, 2.5 / 60);
  EXPECT_FLOAT_EQ(music.Volume(), 0.8f);

  // Through the message, down to silence: the player stops and, asked to,
  // goes.
  menus.FadeAudioAsync(music, 0, 4, true);
  f.RunFor(0.3);
  EXPECT_EQ(speaker.Get<SoundSource>(), nullptr);

  // A player destroyed under a running fade ends it without a word.
  auto& other = speaker.Add<SoundSource>(f.engine.GetAudioLibrary().Get("Crowd"), 0, true);
  SequenceHandle fade = menus.FadeAudio(other, 1, 0.5f);
  f.Frame(3);
  f.engine.GetScene().Destroy(other);
  f.Frame(2);
  EXPECT_FALSE(fade.Running());
  EXPECT_FALSE(f.engine.GetLog().Contains("FadeAudio", LogLevel::Error));
}

}  // namespace
}  // namespace kv::test
