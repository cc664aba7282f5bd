#include "engine/clock.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
// A frame that ends this close before a tick (a twentieth of a tick, 1/6000
// s) reaches it: frame times summed in floating point must not slip a step
// to the next frame. Far below any frame's length.
constexpr double kTickTolerance = 0.05;
}  // namespace

void Clock::BeginFrame(float realSeconds) {
  realSeconds = std::max(realSeconds, 0.0f);
  inStep_ = false;
  ++frameCount_;
  unscaledDeltaTime_ = realSeconds;
  unscaledTime_ += realSeconds;
  deltaTime_ = paused_ ? 0.0f : realSeconds * timeScale_;
  time_ += deltaTime_;
  stepSeconds_ += std::min(deltaTime_, kMaxCatchUp);
  ticksOwed_ = static_cast<std::int64_t>(std::floor(stepSeconds_ * kTicksPerSecond + kTickTolerance));
}

Clock::StepKind Clock::NextStep() {
  inStep_ = false;
  // Rule step n starts at tick 5(n-1) and is owed once game time is past
  // it; physics step at tick p is owed once game time has reached it.
  const std::int64_t ruleTick = static_cast<std::int64_t>(ruleSteps_) * kRuleTicks;
  const bool ruleOwed = ruleTick < ticksOwed_;
  const bool fixedOwed = nextFixedTick_ <= ticksOwed_;
  if (fixedOwed && (!ruleOwed || nextFixedTick_ <= ruleTick)) {
    nextFixedTick_ += kFixedTicks;
    fixedTime_ += kFixedStep;
    return StepKind::Physics;
  }
  if (ruleOwed) {
    ++ruleSteps_;
    inStep_ = true;
    return StepKind::Rule;
  }
  return StepKind::None;
}

bool Clock::NextFixedStep() {
  for (;;) {
    StepKind kind = NextStep();
    if (kind == StepKind::Physics) return true;
    if (kind == StepKind::None) return false;
  }
}

void Clock::AlignFixedSteps() {
  if (!inStep_) return;
  const std::int64_t stepStart = static_cast<std::int64_t>(ruleSteps_ - 1) * kRuleTicks;
  nextFixedTick_ = stepStart + kFixedTicks;
}

}  // namespace kv
