// The start scene as a person meets it: the PLAY button taps under a real
// touch, and the sound board's keys play the game's clips.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/ui.h"
#include "platform/headless/headless_backend.h"
#include "startup/game_app.h"

namespace kv {
namespace {

// Runs the whole GameApp on a headless backend with a 960 by 540 window and follows input through
// to sound: a touch on the play button and two key presses must each start voices in the mixer.
// The log is captured first, because it tells which clip was played.
class StartSceneTest : public ::testing::Test {
 protected:
  static HeadlessOptions Window() {
    HeadlessOptions o;
    o.screen = {960, 540, 204};
    return o;
  }
  // Order matters: app is built from backend, and engine refers into app.
  HeadlessBackend backend{Window()};
  GameApp app{backend, backend, GameAppOptions{.seed = 1, .assetsDirectory = KICKVALE_ASSETS_DIR}};
  Engine& engine = app.GetEngine();

  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.RunFrame();
  }
};

TEST_F(StartSceneTest, ThePlayButtonTapsWhenPressedAndReleasedOverIt) {
  engine.GetLog().SetCapture(true);
  Frames(2);  // laid out once
  Node* play = engine.GetScene().Find("StartPlay");
  ASSERT_NE(play, nullptr);
  auto placement = engine.GetUi().Place(*play);
  ASSERT_TRUE(placement);
  PixelRect r = placement->rect;
  Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
  // Counted before the touch, so voices already playing do not pass for the tap.
  int voices = engine.GetAudioMixer().VoiceCount();
  backend.TouchBegan(0, middle);
  backend.TouchEnded(0, middle);
  // Began and Ended play out in separate frames, so a single frame would not complete the tap.
  Frames(3);
  EXPECT_TRUE(engine.GetLog().Contains("Sound board: Tap", LogLevel::Info));
  EXPECT_GT(engine.GetAudioMixer().VoiceCount(), voices);
}

TEST_F(StartSceneTest, EachSoundBoardKeyPlaysAClip) {
  engine.GetLog().SetCapture(true);
  // Key 1 plays names[0] and key 2 names[1], hence at least two clips.
  std::vector<std::string> names = engine.GetAudioLibrary().Names();
  ASSERT_GE(names.size(), 2u);
  backend.PressKey('1');
  backend.PressKey('2');
  Frames(1);
  EXPECT_TRUE(engine.GetLog().Contains("Sound board: " + names[0], LogLevel::Info));
  EXPECT_TRUE(engine.GetLog().Contains("Sound board: " + names[1], LogLevel::Info));
  EXPECT_EQ(engine.GetAudioMixer().VoiceCount(), 2);
}

}  // namespace
}  // namespace kv
