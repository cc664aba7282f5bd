/*
 * Advances a match's wind in fixed steps. Step draws new targets when the current cycle has run
 * out, then eases yaw and strength and rebuilds the vector that ForceOn reads. At replays every
 * step from the start, so its cost grows with the step count.
 */
#include "sim/wind_steps.h"

#include <cmath>
#include <cstdlib>

namespace kv {

WindSteps::WindSteps(int seed, float yaw, int strength) : seedAbs_(std::abs(seed)) {
  now_.yaw = yaw;
  now_.strength = strength;
  now_.rotation = static_cast<int>(yaw);
  now_.vector = WindVectorOf(strength, now_.rotation);
}

// The running cycle keeps its targets and wait, and the counter is not reset.
void WindSteps::SetSeed(int seed) { seedAbs_ = std::abs(seed); }

std::uint64_t WindSteps::StepsOf(float seconds) {
  // A wait that is a whole number of steps in decimal must not become one
  // more through rounding.
  double steps = std::ceil(static_cast<double>(seconds) / static_cast<double>(kStep) - 1e-4);
  // At least one step, or the unsigned stepsLeft_ would wrap below zero when Step decrements it.
  return steps < 1 ? 1 : static_cast<std::uint64_t>(steps);
}

std::optional<WindCycle> WindSteps::Step() {
  std::optional<WindCycle> began;
  if (stepsLeft_ == 0) {
    WindCycle cycle = NextWindCycle(counter_, seedAbs_);
    now_.targetRotation = cycle.targetRotation;
    now_.targetStrength = cycle.targetStrength;
    wait_ = cycle.wait;
    stepsLeft_ = StepsOf(cycle.wait);
    t_ = 0;
    now_.yaw = WrapDegrees(now_.yaw);
    began = cycle;
  }
  if (t_ <= 1) {
    t_ += kStep / wait_ / 7;
    WindEase ease{now_.yaw, now_.strength};
    // The fraction applies to the way still left from the current values, not from the cycle's
    // start, so the moves compound from step to step.
    ease = EaseWind(ease, now_.targetRotation, now_.targetStrength, SmoothStep01(t_));
    now_.yaw = ease.yaw;
    now_.strength = ease.strength;
    now_.rotation = static_cast<int>(ease.yaw);
    now_.vector = WindVectorOf(now_.strength, now_.rotation);
  }
  --stepsLeft_;
  ++steps_;
  return began;
}

Vec3 WindSteps::ForceOn(float ballY, float resistance, float tune) const {
  return WindForce(ballY, now_.vector, resistance, tune);
}

WindNow WindSteps::At(int seed, std::uint64_t steps, float yaw, int strength) {
  WindSteps wind(seed, yaw, strength);
  for (std::uint64_t i = 0; i < steps; ++i) wind.Step();
  return wind.Now();
}

}  // namespace kv
