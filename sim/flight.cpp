#include "sim/flight.h"

#include "sim/wind.h"

namespace kv {

FlightPredictor::FlightPredictor(PhysicsSettings settings, float step) : world_(settings), step_(step) {
  for (const SolidPart& part : FieldAndGoal()) world_.CreateBody(part.body);
}

Flight FlightPredictor::Predict(const BodyDesc& ball, KickVector kick, const FlightAir& air) {
  BodyDesc desc = ball;
  if (desc.rigidBody) desc.rigidBody->useGravity = true;
  BodyId body = world_.CreateBody(desc);
  LaunchState launch = LaunchOf(kick);
  world_.SetVelocity(body, launch.velocity);
  world_.SetAngularVelocity(body, launch.spin);
  const Vec3 start = world_.Position(body);
  Flight f;
  Vec3 p = start;
  for (int i = 0; i < kMaxSteps && p.z <= GoalRule::kJudgeZ; ++i) {
    Vec2 wind = air.windAt ? air.windAt(i) : air.windVector;
    world_.SetConstantForce(body, WindForce(p.y, wind, air.resistance, air.tune));
    world_.Step(step_);
    p = world_.Position(body);
    f.steps = i + 1;
    if (f.verdict == Verdict::Flying) f.verdict = JudgeFrame(static_cast<float>(f.steps) * step_, start, p);
  }
  world_.DestroyBody(body);
  f.crossing = p;
  return f;
}

}  // namespace kv
