#include "bench/balance/lean.h"

#include "bench/balance/balance_match.h"
#include "match/ball_physics.h"
#include "match/launch.h"
#include "match/opponent.h"
#include "match/result.h"
#include "match/wind.h"

namespace kv::balance {

namespace {

constexpr float kResistance = 0.5f;
constexpr float kTuneWind = 0.7f;
constexpr float kStep = 0.02f;
constexpr int kMaxSteps = 150;  // the judging gives up at 3 s
constexpr float kBallX = -0.3f;  // the opponent's side

float CrossingX(const BodySettings& settings, Vec3 gravity, float z, KickVector kick, Vec2 wind) {
  PhysicsWorld world(PhysicsSettings{gravity});
  BodyDesc desc;
  desc.position = {kBallX, -0.69f, z};
  desc.rigidBody = settings;
  desc.rigidBody->useGravity = true;
  desc.shapes.push_back(BallPhysics::BallShape());
  BodyId body = world.CreateBody(desc);
  LaunchState launch = LaunchOf(kick);
  world.SetVelocity(body, launch.velocity);
  world.SetAngularVelocity(body, launch.spin);
  Vec3 p = world.Position(body);
  for (int i = 0; i < kMaxSteps && p.z <= GoalRule::kJudgeZ; ++i) {
    world.SetConstantForce(body, WindForce(p.y, wind, kResistance, kTuneWind));
    world.Step(kStep);
    p = world.Position(body);
  }
  return p.x;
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
