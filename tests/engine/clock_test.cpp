// The clock: game time, pause, and whole physics steps banked across frames.
#include <gtest/gtest.h>

#include "engine/clock.h"

namespace kv {
namespace {

int StepsOf(Clock& clock, float frameTime) {
  clock.BeginFrame(frameTime);
  int steps = 0;
  while (clock.NextFixedStep()) ++steps;
  return steps;
}

TEST(ClockTest, PhysicsGetsWholeStepsWhateverTheFrameRate) {
  struct Case {
    float frameTime;
    int frames;
    int steps;
  };
  for (Case c : {Case{1.0f / 60, 60, 50}, Case{1.0f / 30, 30, 50}, Case{1.0f / 144, 144, 50},
                 Case{0.02f, 10, 10}}) {
    Clock clock;
    int steps = 0;
    for (int i = 0; i < c.frames; ++i) steps += StepsOf(clock, c.frameTime);
    EXPECT_NEAR(steps, c.steps, 1) << "frame time " << c.frameTime;
    EXPECT_NEAR(clock.FixedTime(), steps * Clock::kFixedStep, 1e-6);
  }
}

TEST(ClockTest, AStallIsNotCaughtUpInOneBurst) {
  Clock clock;
  EXPECT_EQ(StepsOf(clock, 3.0f), static_cast<int>(Clock::kMaxCatchUp / Clock::kFixedStep));
  EXPECT_DOUBLE_EQ(clock.Time(), 3.0);  // game time itself is not capped
}

TEST(ClockTest, PauseAndTimeScaleStopGameTimeButNotUnscaledTime) {
  Clock clock;
  StepsOf(clock, 0.5f);
  clock.SetPaused(true);
  EXPECT_EQ(StepsOf(clock, 0.5f), 0);
  EXPECT_DOUBLE_EQ(clock.Time(), 0.5);
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0);
  EXPECT_DOUBLE_EQ(clock.UnscaledTime(), 1.0);
  clock.SetPaused(false);
  clock.SetTimeScale(0.5f);
  clock.BeginFrame(0.5f);
  EXPECT_DOUBLE_EQ(clock.Time(), 0.75);
  EXPECT_EQ(clock.FrameCount(), 3u);
}

}  // namespace
}  // namespace kv
