/*
 * Converts meter readings, aim and skill into a kick vector, and that vector into the ball's
 * starting velocity and spin.
 */
#include "sim/launch.h"

#include <algorithm>
#include <cmath>

namespace kv {

LaunchState LaunchOf(KickVector kick) {
  LaunchState s;
  s.velocity = {kick.x / 20, kick.y * 0.5f * 0.7f / 20, kick.y * 0.7f / 20};
  s.spin = {kick.y / -14, kick.x * 0.125f, 0};
  return s;
}

float PowerZoneHeight(float powerYou) { return powerYou * 0.7f + 0.3f; }

float ForwardPower(float meterPower, float powerYou, bool powerBoost) {
  if (powerBoost) return 700;
  // Measures how far the meter reaches into the zone below its top: with powerYou 1 the zone is 1
  // high, so a meter at 0.5 gives 600.
  float f = 1 - (1 - meterPower) / PowerZoneHeight(powerYou);
  if (f < 0) return 500;
  return 500 + 200 * std::min(f, 1.0f);
}

KickVector HeadingKick(float forward, float sideways, float yawDegrees) {
  float theta = yawDegrees * kDegToRad;
  float s = std::sin(theta), c = std::cos(theta);
  return {forward * s + sideways * c, sideways * s + forward * c};
}

float AimErrorFactor(float accuracy, int gameMode) {
  float e = gameMode == -2 ? 0.5f : 1 - accuracy;
  return e * 25;
}

}  // namespace kv
