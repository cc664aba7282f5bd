#include "bench/balance/lean.h"

#include "bench/balance/balance_match.h"
#include "sim/ball_physics.h"
#include "sim/flight.h"
#include "sim/launch.h"
#include "match/opponent.h"
#include "sim/wind.h"

namespace kv::balance {

namespace {

// The simulated opponent's air: the solo mode's resistance, the wind's
// tune at its default.
constexpr float kResistance = 0.5f;
constexpr float kBallX = -0.3f;  // the opponent's side

float CrossingX(const BodySettings& settings, Vec3 gravity, float z, KickVector kick, Vec2 wind) {
  FlightPredictor predictor(PhysicsSettings{gravity});
  BodyDesc ball = BallPhysics::FlyingBall({kBallX, BallPhysics::kTeeY, z});
  ball.rigidBody = settings;
  return predictor.Predict(ball, kick, {wind, kResistance, kTuneWindDefault, {}}).crossing.x;
}

}  // namespace

std::vector<LeanOffset> LeanOffsets(const BodySettings& ball, Vec3 gravity, const std::vector<int>& yards) {
  // The strongest wind, straight from the side.
  const Vec2 wind = WindVectorOf(120, 90);
  std::vector<LeanOffset> out;
  for (int y : yards) {
    float z = SpawnForYards(y) + 1;
    KickVector calm = SimKickVector(kBallX, z, 0, {}, kResistance);
    KickVector leaning = SimKickVector(kBallX, z, 0, wind, kResistance);
    float calmX = CrossingX(ball, gravity, z, calm, {});
    float leaningX = CrossingX(ball, gravity, z, leaning, wind);
    float unleaningX = CrossingX(ball, gravity, z, calm, wind);
    out.push_back({y, leaningX - calmX, unleaningX - calmX});
  }
  return out;
}

}  // namespace kv::balance
