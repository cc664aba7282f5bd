/*
 * Does the arithmetic of the simulated kick and the search counter. The error range bounds the
 * draw that enters the kick vector as e. The counter keeps its own clock, and random draws set its
 * next events.
 */
#include <algorithm>
#include <cmath>

#include "engine/random.h"
#include "engine/text.h"
#include "match/opponent.h"

namespace kv {

float SimErrorRange(float difficulty, int windStrength) {
  // Skill 0.1 and wind 30 give 0.8 - 0.1 + 0.1 = 0.8, so a range of 1.8.
  float b = std::clamp(0.8f - difficulty + static_cast<float>(windStrength) / 300.0f, 0.0f, 99999.0f);
  return 1 + b;
}

KickVector SimKickVector(float x, float z, float e, Vec2 windVector, float resistance) {
  float ahead = SimulatedKicker::kAimZ - z;
  float a = std::atan2(-x, ahead);
  float s = std::sin(a), c = std::cos(a);
  float d = std::pow(std::sqrt(ahead * ahead + x * x), 2.04f);
  float lean = windVector.x / 2.085f * d / 2000 * (1 - resistance);
  // From x 0 and z 8, ahead is 40, so an error of 1 adds 1600 / 40 * 0.9 = 36 sideways.
  return {1600 / ahead * (e * 0.9f) + SimulatedKicker::kPower * s + lean, SimulatedKicker::kPower * c};
}

FakeSearch::FakeSearch(RandomStream& random) {
  start_ = random.Range(0.1f, 1.0f);
  toFind_ = random.Range(3, 9);
  nextMatch_ = random.Range(start_, 1.5f);
  nextSpeed_ = random.Range(start_, 1.0f);
  speed_ = random.Range(0.0f, 100.0f);
}

bool FakeSearch::Step(float dt, RandomStream& random) {
  if (found_ >= toFind_) return false;
  counter_ += dt;
  if (counter_ > start_) {
    if (counter_ > nextMatch_) {
      found_ += 1;
      nextMatch_ = counter_ + random.Range(0.0f, 2.0f);
    }
    if (counter_ > nextSpeed_) {
      nextSpeed_ = counter_ + random.Range(0.0f, 0.5f);
      speed_ = random.Range(0.0f, 100.0f);
    }
    searched_ += speed_ * dt;
  }
  // Already false in the step that finds the last match, so the caller still has to show the text
  // once more.
  return found_ < toFind_;
}

std::string FakeSearch::Text() const {
  // Halves round to even, as the engine's rounding does.
  return FormatInt(found_) + "/" + FormatInt(static_cast<long long>(std::nearbyint(searched_)));
}

}  // namespace kv
