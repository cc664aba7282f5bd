// The match's pure rules: the launch, the kick vector, judging, the clock's
// text and the weak-kick hint.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "match/clock.h"
#include "sim/launch.h"
#include "match/meter.h"
#include "sim/result.h"

namespace kv {
namespace {

TEST(LaunchTest, VelocityAndSpinFollowTheKickVector) {
  LaunchState s = LaunchOf({0, 600});
  EXPECT_FLOAT_EQ(s.velocity.x, 0);
  EXPECT_FLOAT_EQ(s.velocity.y, 10.5f);
  EXPECT_FLOAT_EQ(s.velocity.z, 21);
  EXPECT_FLOAT_EQ(s.spin.x, 600 / -14.0f);
  s = LaunchOf({-40, 700});
  EXPECT_FLOAT_EQ(s.velocity.x, -2);
  EXPECT_FLOAT_EQ(s.velocity.y, 12.25f);
  EXPECT_FLOAT_EQ(s.velocity.z, 24.5f);
  EXPECT_FLOAT_EQ(s.spin.y, -5);
  EXPECT_FLOAT_EQ(s.spin.z, 0);
}

TEST(LaunchTest, ForwardPowerFromTheMeter) {
  struct Case {
    float meter, power;
    bool boost;
    float forward;
  } cases[] = {
      {1, 0.01f, false, 700},   // a full meter gives 700 with any ball
      {1, 1, false, 700},
      {0, 1, false, 500},
      {1 - (0.01f * 0.7f + 0.3f), 0.01f, false, 500},  // the lower zone's top
      {0.5f, 0.01f, false, 500},
      {0.85f, 1, false, 670},   // 15 % below the top of a zone of height 1
      {0.2f, 0.5f, true, 700},  // the power boost, whatever the meter
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ForwardPower(c.meter, c.power, c.boost), c.forward, 1e-3) << c.meter << " " << c.power;
  }
}

TEST(LaunchTest, AStraightKickSteersTowardsTheCentreLine) {
  // The camera aims at (0, 48) from x = ±0.3; with no sideways swipe the
  // kick's X leans back towards the middle.
  for (float x : {0.3f, -0.3f}) {
    float yaw = std::atan2(-x, 48 - 25.46f) * kRadToDeg;
    if (yaw < 0) yaw += 360;  // the camera's yaw reads 0..360
    KickVector k = HeadingKick(600, 0, yaw);
    EXPECT_EQ(k.x < 0, x > 0) << x;
    EXPECT_GT(std::abs(k.x), 0.01f);
    EXPECT_LT(std::abs(k.x), 10);
    EXPECT_NEAR(k.y, 600, 0.1f);
  }
  EXPECT_EQ(HeadingKick(600, 0, 0), (KickVector{0, 600}));
}

TEST(LaunchTest, AimErrorRange) {
  EXPECT_FLOAT_EQ(AimErrorFactor(1, -1), 0);
  EXPECT_FLOAT_EQ(AimErrorFactor(0.01f, -1), 24.75f);
  EXPECT_FLOAT_EQ(AimErrorFactor(1, -2), 12.5f);  // the solo mode's fixed accuracy
  EXPECT_FLOAT_EQ(AimErrorFactor(0.01f, -2), 12.5f);
}

TEST(JudgeTest, TheFirstFrameBeyondTheLineDecidesStrictly) {
  Vec3 tee{0.3f, -0.69f, 26.5f};
  struct Case {
    float timer;
    Vec3 p;
    Verdict verdict;
  } cases[] = {
      {0.9f, {0, 3, 46.99f}, Verdict::Flying},
      {0.9f, {0, 3, 47.01f}, Verdict::Good},
      {0.9f, {2.294f, 3, 47.01f}, Verdict::Missed},  // on the upright's line
      {0.9f, {-2.294f, 3, 47.01f}, Verdict::Missed},
      {0.9f, {2.2939f, 3, 47.01f}, Verdict::Good},
      {0.9f, {0, 2.6f, 47.01f}, Verdict::Missed},    // on the crossbar's line
      {0.9f, {0, 2.6001f, 47.01f}, Verdict::Good},
      {0.9f, {0, 2, 47.01f}, Verdict::Missed},       // under the bar: later rising never counts
      {1.0f, {0, 0.5f, 40}, Verdict::Missed},        // low after the first second
      {0.99f, {0, 0.4f, 40}, Verdict::Flying},
      {1.5f, {0, 0.51f, 40}, Verdict::Flying},
      {0.5f, {0, -0.45f, 30}, Verdict::Missed},      // lying on the field away from its tee
      {0.5f, {0.3f, -0.69f, 27}, Verdict::Flying},   // still by its tee
      {3.0f, {0, 6, 45}, Verdict::Missed},           // three seconds
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JudgeFrame(c.timer, tee, c.p), c.verdict) << c.timer << " (" << c.p.x << ", " << c.p.y << ", " << c.p.z << ")";
  }
  EXPECT_EQ(KickPoints(false), 1);
  EXPECT_EQ(KickPoints(true), 2);
}

// The call-out follows the verdict and the crossing point, judged by the
// same rule frame: a post named first, wide before short, and a ball that
// never reached the goal line is short.
TEST(CalloutTest, NamedFromTheVerdictAndWhereTheBallCrossed) {
  const Vec3 tee{0.3f, -0.69f, 26.46f};
  struct Case {
    const char* what;
    float timer;
    Vec3 p;
    bool post;
    Callout callout;
  } cases[] = {
      {"through", 1.4f, {0, 4, 47.2f}, false, Callout::Good},
      {"through off a post", 1.4f, {2.2f, 3, 47.2f}, true, Callout::GoodOffPost},
      {"left of the left post", 1.4f, {-3, 4, 47.2f}, false, Callout::WideLeft},
      {"on the left post's line", 1.4f, {-GoalRule::kUprightX, 4, 47.2f}, false, Callout::WideLeft},
      {"right of the right post", 1.4f, {3, 4, 47.2f}, false, Callout::WideRight},
      {"wide and low: wide wins", 1.4f, {-3, 1, 47.2f}, false, Callout::WideLeft},
      {"under the bar", 1.4f, {0, 2, 47.2f}, false, Callout::Short},
      {"on the bar's line", 1.4f, {0, GoalRule::kCrossbarY, 47.2f}, false, Callout::Short},
      {"off a post, wide", 1.4f, {2.5f, 3, 47.2f}, true, Callout::OffThePost},
      {"off a post, back into the field", 3.0f, {1, 1, 45}, true, Callout::OffThePost},
      {"down before the line", 1.2f, {0, 0.3f, 40}, false, Callout::Short},
      {"wide but never at the line", 3.0f, {-6, 3, 45}, false, Callout::Short},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Verdict verdict = JudgeFrame(c.timer, tee, c.p);
    ASSERT_NE(verdict, Verdict::Flying);
    EXPECT_EQ(CalloutFor(verdict, c.p, c.post), c.callout);
  }
  // Every call-out has its own text but the two good ones.
  EXPECT_STREQ(CalloutKey(Callout::Good), CalloutKey(Callout::GoodOffPost));
  std::set<std::string> keys;
  for (Callout c : {Callout::Good, Callout::OffThePost, Callout::WideLeft, Callout::WideRight, Callout::Short}) {
    keys.insert(CalloutKey(c));
  }
  EXPECT_EQ(keys.size(), 5u);
}

TEST(ClockTest, TextAndColour) {
  struct Case {
    float remaining;
    const char* text;
    int color;
  } cases[] = {
      {40, ":40", 0}, {39.99f, ":39", 0}, {9.5f, ":09", 0}, {5.01f, ":05", 0},
      {5, ":05", 18}, {0.4f, ":00", 18},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClockText(ClockSeconds(c.remaining)), c.text) << c.remaining;
    EXPECT_EQ(ClockColorIndex(c.remaining), c.color) << c.remaining;
  }
}

TEST(WeakKickTest, TheHintComesOnceOnTheFourthWeakKickEarlyOnInEnglish) {
  struct Case {
    float meter;
    bool weak;
    int before;
    bool seen;
    int games;
    const char* language;
    WeakKickOutcome out;
  } cases[] = {
      {0.5f, true, 3, false, 0, "English", {4, true, true}},
      {0.5f, true, 3, false, 3, "English", {4, true, true}},
      {0.5f, true, 3, false, 4, "English", {4, false, false}},   // only in the first games
      {0.5f, true, 3, true, 0, "English", {4, false, false}},    // once per installation
      {0.5f, true, 3, false, 0, "French", {4, true, false}},     // marked seen, not shown
      {0.5f, true, 4, false, 0, "English", {5, false, false}},   // exactly the fourth
      {0.5f, true, 0, false, 0, "English", {1, false, false}},
      {0.7f, true, 3, false, 0, "English", {0, false, false}},   // not below 0.7
      {0.2f, false, 3, false, 0, "English", {0, false, false}},  // after the meter fell: never weak
  };
  for (const Case& c : cases) {
    WeakKickOutcome o = WeakKickRule(c.meter, c.weak, c.before, c.seen, c.games, c.language);
    EXPECT_EQ(o.consecutive, c.out.consecutive) << c.meter << " " << c.before << " " << c.language;
    EXPECT_EQ(o.markSeen, c.out.markSeen) << c.before << " " << c.games;
    EXPECT_EQ(o.showHint, c.out.showHint) << c.language;
  }
}

}  // namespace
}  // namespace kv
