// The profile's figures: the estimated world rank on its three stretches,
// and the ratio and accuracy with their caps and the 0 and 1 cases.
#include <gtest/gtest.h>

#include <climits>

#include "career/profile_stats.h"

namespace kv {
namespace {

TEST(ProfileStatsTest, TheWorldRankFollowsItsThreeStretches) {
  struct Case {
    int wins, nameLength, rank;
  } cases[] = {
      {0, 8, 4773928}, {9, 8, 491394},  {10, 8, 29897}, {299, 8, 172}, {300, 8, 70},
      {683, 8, 1},     {684, 8, 1},     {100000, 8, 1},
      // Only the steep stretch reads the name, down to an empty one.
      {0, 0, 4773561}, {10, 0, 29897},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EstimatedWorldRank(c.wins, c.nameLength), c.rank) << c.wins << " wins, name of " << c.nameLength;
  }
}

TEST(ProfileStatsTest, AWorldRankPastTheIntRangeSaturates) {
  // A tampered save's negative wins would overflow the curve.
  EXPECT_EQ(EstimatedWorldRank(-1000000, 8), INT_MAX);
  EXPECT_EQ(EstimatedWorldRank(INT_MIN, 8), INT_MAX);
}

TEST(ProfileStatsTest, ThousandsAreSeparatedByCommas) {
  EXPECT_EQ(WithThousands(4773928), "4,773,928");
  EXPECT_EQ(WithThousands(999), "999");
  EXPECT_EQ(WithThousands(1000), "1,000");
  EXPECT_EQ(WithThousands(-1234567), "-1,234,567");
  EXPECT_EQ(WithThousands(0), "0");
}

TEST(ProfileStatsTest, TheRatioTakesNoOrOneLossAsOneAndCapsTheLosses) {
  struct Case {
    int wins, losses;
    const char* text;
  } cases[] = {
      {5, 0, "5.00"}, {5, 1, "5.00"}, {5, 2, "2.50"}, {1, 3, "0.33"}, {0, 0, "0.00"},
      {-4, -7, "-4.00"}, {20000000, 20000000, "2.00"},  // 9,999,999 at most
  };
  for (const Case& c : cases) EXPECT_EQ(WinRatioText(c.wins, c.losses), c.text) << c.wins << "/" << c.losses;
}

TEST(ProfileStatsTest, TheAccuracyTakesNoOrOneKickAsOneAndRoundsHalfToEven) {
  struct Case {
    int goals, kicks;
    const char* text;
  } cases[] = {
      {0, 0, "0%"},   {1, 0, "100%"}, {1, 1, "100%"}, {1, 2, "50%"},
      {1, 8, "12%"},  // 12.5
      {3, 8, "38%"},  // 37.5
      {2, 3, "67%"},  {100000000, 200000000, "100%"},  // 99,999,999 kicks at most
  };
  for (const Case& c : cases) EXPECT_EQ(AccuracyText(c.goals, c.kicks), c.text) << c.goals << "/" << c.kicks;
}

}  // namespace
}  // namespace kv
