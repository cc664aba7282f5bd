// The swipe and the meter under real touches: the strict 100-point flick,
// the meter's timing, weak kicks, a held finger after the respawn, and no
// input while play is held.
#include <gtest/gtest.h>

#include "engine/physics.h"
#include "sim/wind.h"
#include "sim/tuning.h"
#include "tests/match/match_fixture.h"

namespace kv::match_test {
namespace {

class SwipeTest : public ::testing::Test {
 protected:
  MatchGame m;
  Game& game = m.GetGame();
  Vec2 start{960, 300};

  void SetUp() override { ASSERT_TRUE(m.PlayStarted()); }
  void Down(int hold) {
    m.Backend().TouchBegan(0, start);
    m.Frames(1 + hold);
  }
  void MoveUp(float points, float sideways = 0) {
    m.Backend().TouchMoved(0, {start.x + sideways, start.y + points * m.SwipeUnit()});
    m.Frames(1);
  }
  void Lift() {
    m.Backend().TouchEnded(0, start);
    m.Frames(2);
  }
};

TEST_F(SwipeTest, AFlickOfExactlyOneHundredPointsDoesNotKick) {
  Down(5);
  MoveUp(100);
  EXPECT_FALSE(game.Kicked);
  MoveUp(100.5f);
  EXPECT_TRUE(game.Kicked);
  EXPECT_EQ(game.KicksThisGame, 1);
}

TEST_F(SwipeTest, TheMeterFillsInAQuarterSecondThenFallsAndAFallingKickIsNeverWeak) {
  Down(0);
  EXPECT_TRUE(game.WeakKick);
  EXPECT_NEAR(game.MeterPower, 4.0f / 60, 1e-4);
  m.Frames(14);
  EXPECT_NEAR(game.MeterPower, 1, 1e-4);  // full after 0.25 s
  m.Frames(3);
  EXPECT_FALSE(game.WeakKick);
  float falling = game.MeterPower;
  EXPECT_LT(falling, 0.9f);
  game.ConsecutiveWeakKicks = 3;
  MoveUp(120);
  ASSERT_TRUE(game.Kicked);
  EXPECT_FLOAT_EQ(game.MeterPower, falling);  // the fill at that moment
  EXPECT_EQ(game.ConsecutiveWeakKicks, 0);
  auto kick = m.EventsOf("kick").back();
  EXPECT_NEAR(kick["meter"].get<double>(), falling, 1e-6);
  EXPECT_LT(kick["power"].get<double>(), 700);
}

TEST_F(SwipeTest, AQuickFlickOnTheFirstRiseIsWeakAndCounts) {
  game.ConsecutiveWeakKicks = 3;  // carried over from earlier matches
  Down(3);
  MoveUp(120);
  ASSERT_TRUE(game.Kicked);
  EXPECT_LT(game.MeterPower, 0.7f);
  EXPECT_EQ(game.ConsecutiveWeakKicks, 4);
  // The fourth in a row brings up the hint, once, within the first games.
  EXPECT_TRUE(m.App().GetSaver().GetBoolean("SeenWeakKickPopup"));
  EXPECT_NE(m.PopupShown().find("LOW POWER"), std::string::npos) << m.PopupShown();
  EXPECT_FLOAT_EQ(m.EventsOf("kick").back()["power"].get<float>(), 500);
}

TEST_F(SwipeTest, AFingerStillUpWhenTheBallIsBackKicksAgainAtOnce) {
  Down(14);
  MoveUp(120);
  ASSERT_TRUE(game.Kicked);
  // Held: the next ball goes at once with the meter as it froze.
  ASSERT_TRUE(m.RunUntil([&] { return game.KicksThisGame == 2; }, 400));
  // Lifting the finger in between prevents it.
  Lift();
  int kicks = game.KicksThisGame;
  ASSERT_TRUE(m.RunUntil([&] { return !game.Kicked; }, 400));
  m.Frames(30);
  EXPECT_EQ(game.KicksThisGame, kicks);
}

TEST_F(SwipeTest, TheSoloModesWindPushesWithResistanceOneHalf) {
  Down(14);
  MoveUp(120, 30);
  ASSERT_TRUE(game.Kicked);
  auto kick = m.EventsOf("kick").back();
  EXPECT_GT(kick["x"].get<double>(), 0);  // a swipe to the right steers right
  m.Frames(20);
  Vec3 force = m.Ball().Get<ConstantForce>()->Force();
  Vec3 expected = WindForce(m.Ball().Position().y, game.WindVector, 0.5f, 0.7f);
  EXPECT_NEAR(force.x, expected.x, std::abs(expected.x) * 0.2f + 1e-3f);
}

TEST(SwipeHeldTest, NoInputWhilePlayIsHeld) {
  MatchGame m;
  m.Frames(5);  // the countdown
  m.Backend().TouchBegan(0, {960, 300});
  m.Frames(10);
  m.Backend().TouchMoved(0, {960, 300 + 200 * m.SwipeUnit()});
  m.Frames(2);
  EXPECT_FALSE(m.GetGame().Kicked);
  EXPECT_FALSE(m.GetGame().MidSwipe);
  EXPECT_EQ(m.GetGame().Running("HandleMeter"), 0);
}

}  // namespace
}  // namespace kv::match_test
