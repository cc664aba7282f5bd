// The wind: a cycle of targets worked out from the match seed, the eased
// turn towards them, the gusts of the read-out, and the force on a ball.
//
// Only |seed| enters the cycle, so both devices of a match (whose seeds may
// differ in sign: the sign only picks the side of the field) steer towards
// the same targets at the same times after set-up. The Game's sequences
// that run it are in match/wind.cpp: SwirlWind (stepping WindSteps,
// sim/wind_steps.h), DisplayWind, WindParticles, the weather at set-up, Wobble
// and ApplyWind.
#pragma once

#include "engine/math.h"

namespace kv {

// Sine of an integer taken as a float in radians, as the cycle uses it.
float SineOf(int n);

struct WindCycle {
  int targetRotation = 0;  // degrees, 0..360
  int targetStrength = 0;  // 0..120
  float wait = 0;          // seconds until the next cycle, 3..8
  bool operator==(const WindCycle&) const = default;
};

// The next cycle: advances the counter `n` (starting at 0) by 26.
WindCycle NextWindCycle(int& n, int seedAbs);

// The force base of a wind: x = 3·strength·sin(rotation°) sideways (up to
// ±360), y = strength·cos(rotation°)/4000 forward (below 0.03, so head and
// tail winds barely matter).
Vec2 WindVectorOf(int strength, int rotationDegrees);

// One frame of the eased turn: the flags' yaw moves a fraction `s` of the
// shortest turn to the target, the strength a fraction of its way
// (truncated, so a rising strength stalls on steps below 1 while a falling
// one keeps moving by at least 1).
struct WindEase {
  float yaw = 0;
  int strength = 0;
};
WindEase EaseWind(WindEase now, int targetRotation, int targetStrength, float s);

// The smooth step of the eased turn after `t` of its time.
float SmoothStep01(float t);

// The tuned "TuneWind" until the game server sets another.
inline constexpr float kTuneWindDefault = 0.7f;

// The wind force on a ball at height y: nothing below y = 1, all of it
// from y = 5; `resistance` scales it (lower is better) and `tune` is the
// tuned "TuneWind".
Vec3 WindForce(float ballY, Vec2 windVector, float resistance, float tune);

// The number on the score board: the strength with the gust offset, a
// quarter of it, truncated (0..38).
int WindReadout(float attenuate, int strength);

// The gust display: the wait before the next gust target, and the target.
float GustWait(int attenuationSeed);
float GustTarget(int attenuationSeed);

// Rain emission rates per second for |seed| (negative: nothing falls).
struct RainRates {
  float drops = 0;
  float pool = 0;
  float bounce = 0;
};
RainRates RainRatesFor(int seedAbs);
// The wet field shows when |seed| / 1000 > 0.875.
bool WetField(int seedAbs);

}  // namespace kv
