// The wind: the cycle from the seed, the eased turn, the force on a ball
// and the read-out.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/wind.h"
#include "sim/wind_steps.h"
#include "tests/match/match_fixture.h"

namespace kv {
namespace {

TEST(WindTest, SeedsOfEitherSignGiveTheSameCycles) {
  int a = 0, b = 0;
  for (int k = 1; k <= 8; ++k) {
    WindCycle plus = NextWindCycle(a, std::abs(417));
    WindCycle minus = NextWindCycle(b, std::abs(-417));
    EXPECT_EQ(plus, minus) << "cycle " << k;
    // Cycle k aims at 360 - 360|sin(26k - 13 + S)| and 120|sin(26k + S)|,
    // and lasts 3 + 5|sin(26k + S)| seconds.
    double turn = std::abs(std::sin(26.0 * k - 13 + 417));
    double strength = std::abs(std::sin(26.0 * k + 417));
    EXPECT_EQ(plus.targetRotation, static_cast<int>(360 - 360 * turn)) << k;
    EXPECT_EQ(plus.targetStrength, static_cast<int>(120 * strength)) << k;
    EXPECT_NEAR(plus.wait, 3 + 5 * strength, 1e-5) << k;
    EXPECT_GE(plus.wait, 3);
    EXPECT_LE(plus.wait, 8);
  }
}

TEST(WindTest, TheVectorIsMostlySideways) {
  Vec2 side = WindVectorOf(120, 90);
  EXPECT_NEAR(side.x, 360, 1e-3);
  EXPECT_NEAR(side.y, 0, 1e-6);
  Vec2 head = WindVectorOf(120, 0);
  EXPECT_FLOAT_EQ(head.x, 0);
  EXPECT_FLOAT_EQ(head.y, 0.03f);
}

TEST(WindTest, TheForceRisesWithHeight) {
  Vec2 w{100, 0.02f};
  EXPECT_EQ(WindForce(0.5f, w, 1, 0.7f), Vec3{});      // no wind below y = 1
  EXPECT_EQ(WindForce(1, w, 1, 0.7f).x, 0);
  EXPECT_NEAR(WindForce(3, w, 1, 0.7f).x, -35, 1e-4);  // half way
  EXPECT_NEAR(WindForce(5, w, 1, 0.7f).x, -70, 1e-4);  // full from y = 5
  EXPECT_NEAR(WindForce(9, w, 0.5f, 0.7f).x, -35, 1e-4);
  EXPECT_NEAR(WindForce(9, w, 1, 0.7f).z, -0.014f, 1e-6);
  EXPECT_EQ(WindForce(9, w, 1, 0).x, 0);  // a missing "TuneWind" reads 0
}

TEST(WindTest, TheTurnTakesTheShortWayAndTheStrengthTruncates) {
  WindEase e = EaseWind({350, 10}, 10, 10, 0.5f);
  EXPECT_FLOAT_EQ(e.yaw, 360);  // +20 across north, not -340
  e = EaseWind({10, 10}, 350, 10, 0.5f);
  EXPECT_FLOAT_EQ(e.yaw, 0);
  EXPECT_EQ(EaseWind({0, 10}, 0, 11, 0.5f).strength, 10);  // a rising step under 1 stalls
  EXPECT_EQ(EaseWind({0, 10}, 0, 9, 0.5f).strength, 9);    // a falling one still moves
  EXPECT_FLOAT_EQ(SmoothStep01(0), 0);
  EXPECT_FLOAT_EQ(SmoothStep01(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(SmoothStep01(2), 1);
}

TEST(WindTest, TheReadOutIsAQuarterOfStrengthAndGust) {
  EXPECT_EQ(WindReadout(0, 0), 0);
  EXPECT_EQ(WindReadout(3.9f, 0), 0);
  EXPECT_EQ(WindReadout(0.5f, 3), 0);
  EXPECT_EQ(WindReadout(1, 3), 1);  // 4 and more shows
  EXPECT_EQ(WindReadout(34, 120), 38);
  for (int seed : {1, 17, 417, -300}) {
    EXPECT_GE(GustTarget(seed), 0);
    EXPECT_LE(GustTarget(seed), 34);
    EXPECT_GE(GustWait(seed), 0.2f);
    EXPECT_LE(GustWait(seed), 2.0f);
  }
}

TEST(WindTest, RainAndTheWetFieldFollowTheSeed) {
  EXPECT_LT(RainRatesFor(94).drops, 0);  // no rain falls below about 95
  EXPECT_GT(RainRatesFor(95).drops, 0);
  EXPECT_FLOAT_EQ(RainRatesFor(1000).drops, 815);
  EXPECT_FLOAT_EQ(RainRatesFor(150).bounce, 100);
  EXPECT_FALSE(WetField(875));
  EXPECT_TRUE(WetField(876));
}

// The wind steps from the seed: cycles begin on the steps their waits
// give, the ease moves every step, and the wind at any step can be worked
// out from the seed alone, the same for either sign.
TEST(WindStepsTest, CyclesBeginOnTheirStepsAndTheWindAtAnyStepFollowsFromTheSeed) {
  WindSteps wind(417);
  int n = 0;
  std::uint64_t nextCycle = 0;
  float yaw = 0;
  for (std::uint64_t step = 0; step < 60 * 30; ++step) {
    std::optional<WindCycle> began = wind.Step();
    ASSERT_EQ(began.has_value(), step == nextCycle) << step;
    if (began) {
      EXPECT_EQ(*began, NextWindCycle(n, 417));
      nextCycle += WindSteps::StepsOf(began->wait);
    }
    EXPECT_NE(wind.Now().yaw, yaw) << "the wind eases every step";
    yaw = wind.Now().yaw;
  }
  EXPECT_EQ(WindSteps::StepsOf(0.3f), 18u);  // whole steps, not one more by rounding
  EXPECT_EQ(WindSteps::StepsOf(5.4321f), 326u);
  WindNow later = WindSteps::At(-417, 60 * 30);
  EXPECT_EQ(later.yaw, wind.Now().yaw);
  EXPECT_EQ(later.strength, wind.Now().strength);
  EXPECT_EQ(later.vector, WindVectorOf(later.strength, later.rotation));
  EXPECT_EQ(wind.ForceOn(9, 0.5f, 0.7f), WindForce(9, later.vector, 0.5f, 0.7f));
}

// The match's wind is that wind: a fresh game's, from the match's seed and
// the steps since its set-up, whatever happened before the set-up.
TEST(WindStepsTest, TheMatchsWindIsTheSeedsWindAtItsStep) {
  match_test::MatchGame m({.mode = -2});
  ASSERT_TRUE(m.PlayStarted());
  m.Frames(400);
  Game& game = m.GetGame();
  WindNow expected = WindSteps::At(m.State().RandomSeed, game.Wind().Steps());
  EXPECT_GT(game.Wind().Steps(), 400u);
  EXPECT_EQ(game.Wind().Now().yaw, expected.yaw);
  EXPECT_EQ(game.WindStrength, expected.strength);
  EXPECT_EQ(game.WindRotation, expected.rotation);
  EXPECT_EQ(game.WindVector, expected.vector);
}

}  // namespace
}  // namespace kv
