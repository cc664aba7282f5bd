// The wind of a match, rule step by rule step, from the seed alone: no
// scene, no frame. The match steps one of these once per rule step (1/60 s,
// engine/clock.h); a replay viewer, a live peer or a server checking a
// reported match can compute the same wind at any step.
//
// Cycle k's targets and length come from |seed| (NextWindCycle, wind.h).
// Each cycle lasts its wait in whole steps (the first step at least that
// long after the cycle began); in every step of it the flags' yaw and the
// strength ease towards the targets by the smooth step of t, with t growing
// by step / wait / 7 (EaseWind): t reaches only 1/7 before the next cycle
// starts it again from 0, an eased approach rather than a full turn. The
// first cycle begins in the first step. At the start of each cycle the yaw
// is taken into [0, 360), as the flags give it back.
//
// The ease starts from what the last match left (the flags' yaw and the
// strength are not reset between matches), so two devices agree on the
// targets and their times, and on the wind once both have eased from the
// same start: a fresh app starts from 0 and 0.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/math.h"
#include "sim/wind.h"

namespace kv {

struct WindNow {
  float yaw = 0;     // the flags' yaw, degrees
  int strength = 0;  // 0..120
  int rotation = 0;  // the yaw truncated: the direction the rules use
  Vec2 vector;       // WindVectorOf(strength, rotation)
  int targetRotation = 0, targetStrength = 0;
};

class WindSteps {
 public:
  // The rule step the wind moves by.
  static constexpr float kStep = 1.0f / 60.0f;

  // A match's wind from `seed` (its sign does not matter), easing from
  // `yaw` and `strength`.
  explicit WindSteps(int seed = 0, float yaw = 0, int strength = 0);

  // The seed later cycles are worked out from (the tutorial's own after
  // its first cycle).
  void SetSeed(int seed);

  // One rule step: the cycle it began, if it began one.
  std::optional<WindCycle> Step();

  std::uint64_t Steps() const { return steps_; }
  const WindNow& Now() const { return now_; }

  // The push on a ball at height `ballY` now (WindForce, wind.h).
  Vec3 ForceOn(float ballY, float resistance, float tune) const;

  // The wind after `steps` rule steps of a match of `seed`.
  static WindNow At(int seed, std::uint64_t steps, float yaw = 0, int strength = 0);

  // Whole rule steps a wait of `seconds` lasts: the first step at least
  // that long after, and at least one.
  static std::uint64_t StepsOf(float seconds);

 private:
  int seedAbs_ = 0;
  int counter_ = 0;
  float wait_ = 0;
  float t_ = 0;
  std::uint64_t stepsLeft_ = 0;
  std::uint64_t steps_ = 0;
  WindNow now_;
};

}  // namespace kv
