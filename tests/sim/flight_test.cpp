// The simulation on its own: this program links kickvale_sim and nothing
// of the scene, the window or the fonts (tests/sim/CMakeLists.txt).
#include <gtest/gtest.h>

#include <cmath>

#include "sim/ball_physics.h"
#include "sim/flight.h"
#include "sim/launch.h"
#include "sim/result.h"
#include "sim/wind.h"
#include "sim/wind_steps.h"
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

// The windy kick the scene's season match played, predicted from what
// identifies it: the seed, the step since set-up, the tee, the vector, the
// resistance and the tune.
TEST(FlightTest, PredictsTheWindyKickTheScenesMatchPlayed) {
  namespace windy = pinned::windy;
  // A real side wind blows at the kick.
  EXPECT_LT(WindSteps::At(windy::kSeed, windy::kStep).vector.x, -150);
  EXPECT_EQ(windy::kTune, kTuneWindDefault);
  const MatchKick kick{.seed = windy::kSeed,
                       .step = windy::kStep,
                       .ball = TeeBall(windy::kTee, windy::kTeeRotation),
                       .kick = windy::kKick,
                       .resistance = windy::kResistance,
                       .tune = windy::kTune,
                       .startYaw = 0,
                       .startStrength = 0};
  FlightPredictor predictor;
  std::optional<Flight> predicted = PredictMatchKick(predictor, kick);
  ASSERT_TRUE(predicted);
  const Flight& f = *predicted;
  EXPECT_EQ(f.crossing.x, windy::kCrossing.x);
  EXPECT_EQ(f.crossing.y, windy::kCrossing.y);
  EXPECT_EQ(f.crossing.z, windy::kCrossing.z);
  EXPECT_EQ(f.judged, f.crossing);
  EXPECT_EQ(f.verdict == Verdict::Good, windy::kGood);

  // The wind carried it: a calm flight, or the wind of the kick's step
  // held steady, lands elsewhere.
  Flight calm = predictor.Predict(kick.ball, kick.kick, {.windVector = {}, .resistance = 1, .tune = 0, .windAt = {}},
                                  MatchKickTimeline(kick.step));
  EXPECT_GT(std::abs(calm.crossing.x - f.crossing.x), 0.5f);
  FlightAir steady = *MatchKickAir(kick);
  steady.windVector = WindSteps::At(windy::kSeed, windy::kStep).vector;
  steady.windAt = {};
  EXPECT_NE(predictor.Predict(kick.ball, kick.kick, steady, MatchKickTimeline(kick.step)).crossing.x, f.crossing.x);
  // Nor does the force one rule step behind the wind (as if it were set
  // before the wind's step) give the match's flight: the order counts.
  FlightAir behind = *MatchKickAir(kick);
  behind.windAt = [timeline = MatchKickTimeline(kick.step)](int i) {
    const int m = (timeline.firstStepTick + i * FlightTimeline::kPhysicsTicks - 1) / FlightTimeline::kRuleTicks;
    return WindSteps::At(windy::kSeed, windy::kStep + static_cast<std::uint64_t>(m)).vector;
  };
  EXPECT_NE(predictor.Predict(kick.ball, kick.kick, behind, MatchKickTimeline(kick.step)).crossing.x, f.crossing.x);
}

TEST(FlightTest, AKicksPhysicsStepsFallOnTheMatchsTimeline) {
  // Physics steps every 6 ticks from the set-up step, rule steps every 5:
  // the kick's first physics step comes 1..6 ticks into its rule step.
  struct Case {
    std::uint64_t step;
    int firstStepTick;
  };
  const Case cases[] = {{1, 1}, {2, 2}, {5, 5}, {6, 6}, {7, 1}, {564, 6}, {565, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    EXPECT_EQ(MatchKickTimeline(c.step).firstStepTick, c.firstStepTick);
  }
  // The wind of each physics step is the last rule step's before it: the
  // kick's own step applies the wind of the step before, later ones their own.
  const int seed = 289;
  const MatchKick kick{.seed = seed, .step = 7, .ball = TeeBall({0, BallPhysics::kTeeY, 26}), .kick = {0, 700},
                       .resistance = 1, .tune = kTuneWindDefault, .startYaw = 0, .startStrength = 0};
  FlightAir air = *MatchKickAir(kick);
  // Step 7: physics at ticks 1, 7, 13, ...: rule steps 0, 1, 2, ... before them.
  EXPECT_EQ(air.windAt(0), WindSteps::At(seed, 7).vector);
  EXPECT_EQ(air.windAt(1), WindSteps::At(seed, 7 + 2).vector);
  EXPECT_EQ(air.windAt(2), WindSteps::At(seed, 7 + 3).vector);
  EXPECT_EQ(air.windAt(5), WindSteps::At(seed, 7 + 6 + 1).vector);  // tick 31: rule step 6
  // From what a previous match left, the wind eases from there.
  MatchKick later = kick;
  later.startYaw = 200;
  later.startStrength = 90;
  EXPECT_EQ(MatchKickAir(later)->windAt(3), WindSteps::At(seed, 7 + 4, 200, 90).vector);
  // A step nothing kicks at (a record's, say) is refused, not stepped to.
  FlightPredictor predictor;
  for (std::uint64_t step : {std::uint64_t{0}, MatchKick::kMaxStep + 1, ~std::uint64_t{0}}) {
    MatchKick bad = kick;
    bad.step = step;
    EXPECT_FALSE(PredictMatchKick(predictor, bad)) << step;
  }
  MatchKick last = kick;
  last.step = MatchKick::kMaxStep;
  EXPECT_TRUE(PredictMatchKick(predictor, last));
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
