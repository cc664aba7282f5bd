// The headless backend: scripted touches, the device it reports, its data
// directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engine.h"
#include "platform/headless/headless_backend.h"

namespace kv {
namespace {

// Queues scripted touches on a headless backend, then runs the engine frame by frame and checks
// what its input reports. A queued touch event reaches the engine in a later RunFrame, one event
// per finger and frame, so the checks depend on how many frames have gone by. Each test builds its
// own backend and engine, so finger numbers and the clock start afresh.
std::vector<Touch> Frame(Engine& engine, HeadlessBackend& backend) {
  engine.RunFrame(backend);
  return engine.GetInput().Touches();
}

TEST(HeadlessTest, AScriptedSwipePlaysOutOneEventPerFrame) {
  HeadlessBackend backend;
  Engine engine;
  int finger = backend.FreeFinger();
  EXPECT_EQ(finger, 0);
  backend.TouchBegan(finger, {100, 50});
  backend.TouchMoved(finger, {100, 120});
  backend.TouchEnded(finger, {100, 300});

  auto t = Frame(engine, backend);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::Began);
  EXPECT_EQ(t[0].fingerId, 0);
  // Finger 0 stays taken while its script is still playing out, so the next free one is 1.
  EXPECT_EQ(backend.FreeFinger(), 1);
  t = Frame(engine, backend);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::Moved);
  // From y 50 to y 120 with x unchanged: a delta of (0, 70).
  EXPECT_EQ(t[0].delta, (Vec2{0, 70}));
  t = Frame(engine, backend);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::Ended);
  EXPECT_EQ(t[0].position, (Vec2{100, 300}));
  EXPECT_TRUE(Frame(engine, backend).empty());
  EXPECT_EQ(backend.FreeFinger(), 0);
}

TEST(HeadlessTest, AHeldFingerIsStationaryAndASecondFingerHasItsOwnId) {
  HeadlessBackend backend;
  Engine engine;
  backend.TouchBegan(0, {10, 10});
  // Takes finger 0 past its Began frame, so that the next frame can show it as Stationary.
  Frame(engine, backend);
  backend.TouchBegan(backend.FreeFinger(), {500, 500});
  auto t = Frame(engine, backend);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(t[1].fingerId, 1);
  EXPECT_EQ(t[1].phase, TouchPhase::Began);
  backend.TouchCanceled(0);
  t = Frame(engine, backend);
  EXPECT_EQ(t[0].phase, TouchPhase::Canceled);
  // Canceling passes no position; the touch keeps its last one.
  EXPECT_EQ(t[0].position, (Vec2{10, 10}));
  // A move for a finger that is not down never makes a touch out of nowhere.
  backend.TouchMoved(7, {1, 1});
  t = Frame(engine, backend);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].fingerId, 1);
}

TEST(HeadlessTest, ReportsAFixedFrameAPhoneScreenAndATemporaryDataDirectory) {
  std::filesystem::path dir;
  {
    // The inner scope destroys the backend, so the removal of its temporary directory can be
    // checked afterwards.
    HeadlessBackend backend;
    Engine engine;
    dir = backend.DataDirectory();
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_EQ(backend.Screen().width, 1920);
    EXPECT_EQ(backend.Screen().height, 1080);
    EXPECT_FLOAT_EQ(backend.Screen().dpi, 326);
    EXPECT_EQ(backend.SystemLanguage(), "English");
    for (int i = 0; i < 60; ++i) engine.RunFrame(backend);
    // 60 frames make one second, so a frame advances the clock by 1/60 s.
    EXPECT_NEAR(engine.GetClock().Time(), 1.0, 1e-6);
    EXPECT_EQ(engine.GetInput().Screen().width, 1920);
  }
  EXPECT_FALSE(std::filesystem::exists(dir));

  auto given = std::filesystem::temp_directory_path() / "kickvale-headless-given";
  std::filesystem::create_directories(given);
  { HeadlessBackend backend({.language = "German", .dataDirectory = given}); 
    EXPECT_EQ(backend.SystemLanguage(), "German"); }
  EXPECT_TRUE(std::filesystem::exists(given));  // a given directory is the caller's
  std::filesystem::remove_all(given);
}

}  // namespace
}  // namespace kv
