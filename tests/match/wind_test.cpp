// The wind: the cycle from the seed, the eased turn, the force on a ball
// and the read-out.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/wind.h"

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

}  // namespace
}  // namespace kv
