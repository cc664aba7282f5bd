// The clock: game time, pause, and whole physics steps banked across frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

// The steps of a second, as "r" and "p" in the order they run, with a "|"
// where a frame ends.
std::string StepOrder(float frameTime, float seconds) {
  Clock clock;
  std::string order;
  for (double t = 0; t < seconds - 1e-6; t += frameTime) {
    clock.BeginFrame(frameTime);
    for (Clock::StepKind k; (k = clock.NextStep()) != Clock::StepKind::None;) {
      order += k == Clock::StepKind::Rule ? 'r' : 'p';
    }
    order += '|';
  }
  return order;
}

std::string WithoutFrames(std::string order) {
  std::erase(order, '|');
  return order;
}

TEST(ClockTest, RuleAndPhysicsStepsRunInTheSameOrderAtAnyFrameRate) {
  // At 60 frames a second each frame runs one rule step, then the physics
  // steps of its time, as a frame of the rules as written would.
  EXPECT_EQ(StepOrder(1.0f / 60, 0.1f), "r|rp|rp|rp|rp|rp|");
  std::string at60 = WithoutFrames(StepOrder(1.0f / 60, 3));
  EXPECT_EQ(std::count(at60.begin(), at60.end(), 'r'), 180);
  EXPECT_EQ(std::count(at60.begin(), at60.end(), 'p'), 150);
  for (float frameTime : {1.0f / 30, 1.0f / 144, 0.1f, 0.007f}) {
    std::string order = WithoutFrames(StepOrder(frameTime, 3));
    EXPECT_EQ(order.substr(0, 300), at60.substr(0, 300)) << "frame time " << frameTime;
  }
}

TEST(ClockTest, InsideARuleStepTimeIsTheStepsAndAlignmentPlacesTheNextPhysicsStep) {
  Clock clock;
  clock.BeginFrame(0.05f);  // 3 rule steps, 2 physics steps owed
  ASSERT_EQ(clock.NextStep(), Clock::StepKind::Rule);
  EXPECT_TRUE(clock.InStep());
  EXPECT_DOUBLE_EQ(clock.Time(), 1.0 / 60);
  EXPECT_FLOAT_EQ(clock.DeltaTime(), Clock::kRuleStep);
  ASSERT_EQ(clock.NextStep(), Clock::StepKind::Rule);
  // Step 2 covers (1/60, 2/60]: the next physics step comes 0.02 s after
  // its start, at 1/60 + 0.02, not at 0.02.
  clock.AlignFixedSteps();
  ASSERT_EQ(clock.NextStep(), Clock::StepKind::Rule);  // step 3 starts at 2/60 < 1/60 + 0.02
  ASSERT_EQ(clock.NextStep(), Clock::StepKind::Physics);
  EXPECT_FALSE(clock.InStep());
  EXPECT_DOUBLE_EQ(clock.Time(), 0.05f);
  EXPECT_EQ(clock.NextStep(), Clock::StepKind::None);
}

}  // namespace
}  // namespace kv
