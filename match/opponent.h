// The simulated opponent's rules and the search counter, as pure functions.
#pragma once

#include <string>

#include "engine/math.h"
#include "sim/launch.h"

namespace kv {

class RandomStream;

struct SimulatedKicker {
  // Always this forward power, aimed at the goal's centre (z = 48).
  static constexpr float kPower = 680;
  static constexpr float kAimZ = 48;
};

// The half-width of the simulated kicker's error range: 1 at skill 0.8 or
// more in calm air, wider as the skill falls and the wind strengthens.
float SimErrorRange(float difficulty, int windStrength);

// The simulated kick from the ball's place (x, z) with the error `e` drawn
// from [-range, range]: it aims at the goal and leans into the wind's
// sideways push by an amount that grows with the distance and with the lack
// of wind resistance.
KickVector SimKickVector(float x, float z, float e, Vec2 windVector, float resistance);

// The wait after a spawn before the simulated kick, for a draw r in
// [0.2, 0.5]: 0.22 to 0.55 s at the default skill 0.1.
inline float SimKickDelay(float r, float difficulty) { return r * (1.2f - difficulty); }

// The decoration shown while an online opponent is searched for: matches
// found out of games searched, "3/1234", growing at random speeds.
class FakeSearch {
 public:
  explicit FakeSearch(RandomStream& random);
  // Advances by one frame of `dt` seconds; false once every match is found
  // (the text then stays).
  bool Step(float dt, RandomStream& random);
  std::string Text() const;
  int Found() const { return found_; }
  int ToFind() const { return toFind_; }

 private:
  float counter_ = 0;
  int found_ = 0;
  float searched_ = 0;
  float start_ = 0;
  int toFind_ = 0;
  float nextMatch_ = 0, nextSpeed_ = 0, speed_ = 0;
};

}  // namespace kv
