// The simulation on its own: this program links kickvale_sim and nothing
// of the scene, the window or the fonts (tests/sim/CMakeLists.txt).
#include <gtest/gtest.h>

#include <cmath>

#include "sim/ball_physics.h"
#include "sim/flight.h"
#include "sim/launch.h"
#include "sim/result.h"
#include "sim/wind.h"
#include "tests/sim/pinned_flight.h"

namespace kv {
namespace {

BodyDesc TeeBall(Vec3 at, Quat rotation = Quat::Identity()) {
  BodyDesc ball = BallPhysics::FlyingBall(at);
  ball.rotation = rotation;
  ball.rigidBody->useGravity = false;  // as it stands on its tee
  return ball;
}

TEST(FlightTest, PredictsTheKickTheScenesMatchPlayed) {
  FlightPredictor predictor;
  Flight f = predictor.Predict(TeeBall(pinned::kTee, pinned::kTeeRotation), pinned::kKick,
                               {.windVector = {}, .resistance = pinned::kResistance, .tune = 0, .windAt = {}});
  EXPECT_EQ(f.crossing.x, pinned::kCrossing.x);
  EXPECT_EQ(f.crossing.y, pinned::kCrossing.y);
  EXPECT_EQ(f.crossing.z, pinned::kCrossing.z);
  EXPECT_EQ(f.verdict == Verdict::Good, pinned::kGood);
  // One predictor serves flight after flight: the ball leaves nothing behind.
  Flight again = predictor.Predict(TeeBall(pinned::kTee, pinned::kTeeRotation), pinned::kKick,
                                   {.windVector = {}, .resistance = pinned::kResistance, .tune = 0, .windAt = {}});
  EXPECT_EQ(again.crossing, f.crossing);
  EXPECT_EQ(again.steps, f.steps);
}

TEST(FlightTest, TheVerdictIsTheJudgingsOverTheFlight) {
  const Vec3 tee{0, BallPhysics::kTeeY, 26.46f};
  struct Case {
    const char* what;
    KickVector kick;
    Verdict verdict;
  };
  const Case cases[] = {
      {"full power, straight", {0, 700}, Verdict::Good},
      {"wide of the left upright", {-60, 700}, Verdict::Missed},
      {"too weak: it lands short", {0, 380}, Verdict::Missed},
  };
  FlightPredictor predictor;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Flight f = predictor.Predict(TeeBall(tee), c.kick, {});
    EXPECT_EQ(f.verdict, c.verdict);
  }
}

TEST(FlightTest, TheWindOfEachStepPushesTheBall) {
  const Vec3 tee{0, BallPhysics::kTeeY, 26.46f};
  const Vec2 side = WindVectorOf(120, 90);
  FlightPredictor predictor;
  FlightAir steady{.windVector = side, .resistance = 1, .tune = kTuneWindDefault, .windAt = {}};
  FlightAir perStep = steady;
  perStep.windAt = [side](int) { return side; };
  FlightAir calm = steady;
  calm.windVector = {};
  Flight pushed = predictor.Predict(TeeBall(tee), {0, 700}, steady);
  EXPECT_EQ(predictor.Predict(TeeBall(tee), {0, 700}, perStep).crossing, pushed.crossing);
  // The strongest side wind carries it well off the calm line.
  EXPECT_GT(std::abs(pushed.crossing.x - predictor.Predict(TeeBall(tee), {0, 700}, calm).crossing.x), 2);
  // It does nothing when it only starts once the ball has crossed.
  perStep.windAt = [side, steps = pushed.steps](int i) { return i >= steps ? side : Vec2{}; };
  EXPECT_EQ(predictor.Predict(TeeBall(tee), {0, 700}, perStep).crossing,
            predictor.Predict(TeeBall(tee), {0, 700}, calm).crossing);
}

}  // namespace
}  // namespace kv
