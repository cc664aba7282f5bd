// The launch rule: what a kick vector does to a ball, and how a swipe and
// the power meter become a kick vector.
//
// One pure function turns a kick vector (x sideways, y forward, the numbers
// a live opponent receives and the match record stores) into the ball's
// velocity and spin. The player's kick, the opponent's kick, the replay and
// the bot's aim all go through it; the flight after that is the physics
// engine's alone (sim/ball_physics.h; the flight: sim/flight.h).
#pragma once

#include "engine/math.h"

namespace kv {

struct KickVector {
  float x = 0;  // sideways (world x)
  float y = 0;  // forward (world z)
  bool operator==(const KickVector&) const = default;
};

struct LaunchState {
  Vec3 velocity;  // units per second
  Vec3 spin;      // radians per second about the world axes
};

// Velocity (x/20, 0.0175·y, 0.035·y): a forward power of 600 leaves at 10.5
// up and 21 forward. Spin: end over end with the forward part, about the
// vertical with the sideways part.
LaunchState LaunchOf(KickVector kick);

// Forward power of the player's kick from the meter's fill. The meter's
// lower zone gives 500; its upper zone, of height powerYou·0.7 + 0.3, maps
// linearly onto 500..700, so a full meter gives 700 with any ball. The
// power boost gives 700 whatever the meter.
float ForwardPower(float meterPower, float powerYou, bool powerBoost);

// Height of the meter's upper zone for a kicker's power stat.
float PowerZoneHeight(float powerYou);

// Turns forward power and the swipe's sideways part into a kick vector
// along the camera's heading (yaw in degrees).
KickVector HeadingKick(float forward, float sideways, float yawDegrees);

// The aim error's range: ±(1 − accuracy)·25 on the swipe's sideways part,
// ±12.5 in the solo mode −2.
float AimErrorFactor(float accuracy, int gameMode);

}  // namespace kv
