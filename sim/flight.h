// The flight predictor: a kicked ball's flight, stepped in a physics world
// of its own built from the match's settings (sim/ball_physics.h), so it is
// the scene's flight to the bit when it is given what the scene had (the
// ball's body, the kick vector and the wind of each step). The bot aims
// with it, the balance report measures the kicker's lean with it, and a
// server can check a recorded kick with it; none of them needs a scene.
#pragma once

#include <functional>

#include "engine/math.h"
#include "engine/physics_world.h"
#include "sim/ball_physics.h"
#include "sim/launch.h"
#include "sim/result.h"

namespace kv {

// The air a flight meets: a wind vector (WindVectorOf) and what scales its
// force (WindForce).
struct FlightAir {
  Vec2 windVector;
  float resistance = 1;
  float tune = 0;
  // When set, the wind vector of each step instead of the steady one
  // (step 0 is the first step after the launch).
  std::function<Vec2(int step)> windAt;
};

struct Flight {
  // Where the ball is after the first step that takes it beyond the
  // judging line (GoalRule::kJudgeZ), or after the last step followed.
  Vec3 crossing;
  // The judging's verdict over the steps: the first one that is not
  // Flying (Flying when the flight was not followed that far).
  Verdict verdict = Verdict::Flying;
  int steps = 0;
};

class FlightPredictor {
 public:
  // The longest flight followed: the judging gives up at 3 s.
  static constexpr int kMaxSteps = 160;

  // A world with these settings (by default the match's gravity) and the
  // field's and the goal's solids, stepped `step` seconds at a time.
  explicit FlightPredictor(PhysicsSettings settings = {BallPhysics::kGravity}, float step = BallPhysics::kStep);

  // `ball` (a body as the scene has it, or BallPhysics::FlyingBall)
  // launched with `kick` through `air`. Gravity is switched on for it: a
  // ball on its tee has none. Each predicted ball comes and goes, so one
  // predictor serves any number of flights.
  Flight Predict(const BodyDesc& ball, KickVector kick, const FlightAir& air);

 private:
  PhysicsWorld world_;
  float step_;
};

}  // namespace kv
