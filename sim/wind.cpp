// The wind's pure rules: the cycle from the seed, the eased turn, the gusts
// of the read-out, the weather's rates and the push on a ball.
#include "sim/wind.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kv {

// The int passes through float first, so values above 2^24 may be rounded; skipping that step
// would change the targets of large seeds.
float SineOf(int n) { return static_cast<float>(std::sin(static_cast<double>(static_cast<float>(n)))); }

WindCycle NextWindCycle(int& n, int seedAbs) {
  WindCycle c;
  n += 13;
  c.targetRotation = static_cast<int>(360.0f - 360.0f * std::abs(SineOf(n + seedAbs)));
  n += 13;
  // One sine sets both strength and wait, so stronger winds last longer. With seed 0 and n from 0,
  // sin(26) is about 0.763: strength 91, wait about 6.8 s.
  float s = std::abs(SineOf(n + seedAbs));
  c.targetStrength = static_cast<int>(120.0f * s);
  c.wait = 3.0f + 5.0f * s;
  return c;
}

Vec2 WindVectorOf(int strength, int rotationDegrees) {
  float r = static_cast<float>(rotationDegrees) * kDegToRad;
  float w = static_cast<float>(strength);
  return {3.0f * w * std::sin(r), w * std::cos(r) / 4000.0f};
}

float SmoothStep01(float t) {
  float u = Clamp01(t);
  return 3 * u * u - 2 * u * u * u;
}

WindEase EaseWind(WindEase now, int targetRotation, int targetStrength, float s) {
  float d = std::fmod(static_cast<float>(targetRotation) - now.yaw, 360.0f);
  // fmod keeps the sign of the difference. From yaw 350 to target 10 it gives -340, which becomes
  // 20: a short turn forward through 360.
  if (d < 0) d += 360;
  if (d > 180) d -= 360;
  WindEase next;
  // The yaw may leave 0..360 here; WindSteps::Step wraps it when the next cycle begins.
  next.yaw = now.yaw + s * d;
  next.strength = static_cast<int>(static_cast<float>(now.strength) +
                                   s * static_cast<float>(targetStrength - now.strength));
  return next;
}

Vec3 WindForce(float ballY, Vec2 windVector, float resistance, float tune) {
  float h = Clamp01((ballY - 1) * 0.25f);
  return {-resistance * windVector.x * h * tune, 0, -resistance * windVector.y * h * tune};
}

int WindReadout(float attenuate, int strength) {
  return static_cast<int>((attenuate + static_cast<float>(strength)) * 0.25f);
}

float GustWait(int attenuationSeed) { return std::abs(SineOf(attenuationSeed)) * 1.8f + 0.2f; }
float GustTarget(int attenuationSeed) { return std::abs(SineOf(attenuationSeed)) * 34.0f; }

RainRates RainRatesFor(int seedAbs) {
  float s = static_cast<float>(seedAbs);
  RainRates r;
  // A seed of 200 gives 95 drops and 190 bounces; below 95 the rates are negative.
  r.drops = (s - 150) / 50 * 45 + 50;
  r.pool = r.drops;
  r.bounce = (s - 150) / 50 * 90 + 100;
  return r;
}

bool WetField(int seedAbs) { return static_cast<float>(seedAbs) / 1000.0f > 0.875f; }

}  // namespace kv
