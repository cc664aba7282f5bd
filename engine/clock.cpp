#include "engine/clock.h"

#include <algorithm>

namespace kv {

void Clock::BeginFrame(float realSeconds) {
  realSeconds = std::max(realSeconds, 0.0f);
  ++frameCount_;
  unscaledDeltaTime_ = realSeconds;
  unscaledTime_ += realSeconds;
  deltaTime_ = paused_ ? 0.0f : realSeconds * timeScale_;
  time_ += deltaTime_;
  fixedBank_ += std::min(deltaTime_, kMaxCatchUp);
}

bool Clock::NextFixedStep() {
  // A small tolerance so that frames of exactly one step do not skip a step
  // through rounding.
  if (fixedBank_ + 1e-7 < kFixedStep) return false;
  fixedBank_ -= kFixedStep;
  fixedTime_ += kFixedStep;
  return true;
}

}  // namespace kv
