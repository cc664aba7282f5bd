// The flight predictor: a kicked ball's flight, stepped in a physics world
// of its own built from the match's settings (sim/ball_physics.h), so it is
// the scene's flight to the bit when it is given what the scene had (the
// ball's body, the kick vector and the wind of each step). The bot aims
// with it, the balance report measures the kicker's lean with it, and a
// server can check a recorded kick with it; none of them needs a scene.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/math.h"
#include "engine/physics_world.h"
#include "sim/ball_physics.h"
#include "sim/launch.h"
#include "sim/result.h"
#include "sim/wind.h"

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

// Where a flight's steps fall on the match's timeline of ticks (1/300 s;
// the same numbers as engine/clock.h, which the simulation does not see):
// the rule step the ball was kicked in starts at tick 0, rule step m after
// it at tick 5m, and the physics steps come at `firstStepTick`, then every
// 6 ticks. Rule step m reads the physics state after the steps at ticks
// <= 5m.
struct FlightTimeline {
  static constexpr int kRuleTicks = 5;
  static constexpr int kPhysicsTicks = 6;
  static constexpr float kRuleStep = 1.0f / 60.0f;
  // 1..6: by default the kick's rule step and a physics step begin
  // together, so its first physics step is a whole step later.
  int firstStepTick = kPhysicsTicks;
};

struct Flight {
  // Where the ball is after the first step that takes it beyond the
  // judging line (GoalRule::kJudgeZ), or after the last step followed.
  Vec3 crossing;
  // The judging's verdict, as the match judges it: at each rule step
  // after the kick, `timer` the rule steps since it summed in floats,
  // reading the latest physics state; the first one that is not Flying
  // (Flying when the flight was not followed that far).
  Verdict verdict = Verdict::Flying;
  // Where the ball was when the verdict fell: the match's result reports
  // it. It is `crossing` for a kick judged at the line.
  Vec3 judged;
  // Physics steps followed, and the rule step (after the kick's) of the
  // verdict.
  int steps = 0;
  int judgedStep = 0;
};

class FlightPredictor {
 public:
  // The longest flight followed: the judging gives up at 3 s.
  static constexpr int kMaxSteps = 160;

  // A world with these settings (by default the match's gravity) and the
  // field's and the goal's solids, stepped `step` seconds at a time.
  explicit FlightPredictor(PhysicsSettings settings = {BallPhysics::kGravity}, float step = BallPhysics::kStep);

  // `ball` (a body as the scene has it, or BallPhysics::FlyingBall)
  // launched with `kick` through `air`, its steps falling as `timeline`
  // says. Gravity is switched on for it: a ball on its tee has none. Each
  // predicted ball comes and goes, so one predictor serves any number of
  // flights.
  Flight Predict(const BodyDesc& ball, KickVector kick, const FlightAir& air, FlightTimeline timeline = {});

 private:
  PhysicsWorld world_;
  float step_;
};

// A kick of a match, by what identifies it: the match's seed, the rule
// step it was kicked in counted from the match's set-up step (the set-up
// step is 0: at 60 steps a second, a kick 5 s into the match is step 300),
// the ball as it stood on the tee, the kick vector, the kicker's wind
// resistance and the wind's tune.
//
// The wind is the match's (WindSteps from the seed, first stepped in the
// set-up step). It eases from what the previous match left: a fresh app
// starts from yaw 0 and strength 0; for a later match pass what the last
// one left (Game::Wind's yaw and strength as it ended).
struct MatchKick {
  // The latest step a kick is taken at: an hour of match, far beyond any
  // match with its overtimes, so a step read from a record cannot keep the
  // wind stepping for ages.
  static constexpr std::uint64_t kMaxStep = 60 * 60 * 60;

  int seed = 0;
  std::uint64_t step = 1;  // 1..kMaxStep: nothing kicks in the set-up step
  BodyDesc ball;
  KickVector kick;
  float resistance = 1;
  float tune = kTuneWindDefault;
  float startYaw = 0;
  int startStrength = 0;
};

// The timeline of that kick: the match aligns its physics steps with its
// set-up step (Clock::AlignFixedSteps), so they fall 6, 12, ... ticks after
// the set-up step began, and the kick's step began 5·step ticks after it.
FlightTimeline MatchKickTimeline(std::uint64_t step);

// The air of that kick, step by step as the match's ball meets it. The
// kick runs at the start of its rule step, before the wind's step
// (an input's sequence goes first: engine/sequence.h), and sets the force
// from the wind of the step before; in every later rule step the wind
// steps first and the force follows it, from the ball's height then. A
// physics step meets the force of the last rule step begun before its
// tick, and the height that step read is the one after the physics step
// before (between two physics steps there is always a rule step).
// None for a step outside 1..MatchKick::kMaxStep.
std::optional<FlightAir> MatchKickAir(const MatchKick& kick);

// The match's flight of that kick: its verdict, where it was judged and
// where it crossed the line, as the scene's match plays them; none for a
// step outside 1..MatchKick::kMaxStep.
std::optional<Flight> PredictMatchKick(FlightPredictor& predictor, const MatchKick& kick);

}  // namespace kv
