// The match record: its number rules, the own record and header, and how an
// opponent's header and action log from outside are read.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/random.h"
#include "sim/record.h"

namespace kv {
namespace {

// A zero tenth is dropped, so -3.02 prints as "-3", and a value rounding to minus zero prints as
// "0". Large values are written in full digits without an exponent, and NaN becomes "0".
TEST(RecordNumbersTest, RoundToTenths) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {612.0f, "612"},    {0.04f, "0"},      {-3.02f, "-3"},  {-1.24f, "-1.2"},
      {587.26f, "587.3"}, {2.5f, "2.5"},     {-0.04f, "0"},   {0.95f, "1"},
      // Half to even at tenths: 0.85 -> 0.8, 0.25 -> 0.2 (not 0.9, 0.3).
      {0.85f, "0.8"},     {0.25f, "0.2"},    {-612.96f, "-613"},
      {1e30f, "1000000015047466219876688855040"},
      {std::numeric_limits<float>::quiet_NaN(), "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundToTenths(c.value), c.text) << c.value;
}

// Up to two decimals are kept, at least one, and a whole part of zero is left out: 0.5 gives ".5"
// and 0.004 gives ".0". Rounding can carry, so 1.999 becomes "2.0"; infinity falls back to ".0".
TEST(RecordNumbersTest, FormatElapsed) {
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {
      {0.75f, ".75"},   {2.5f, "2.5"},     {2.35f, "2.35"},  {0.5f, ".5"},
      {12.345f, "12.35"}, {3.4f, "3.4"},   {0.004f, ".0"},   {0.0f, ".0"},
      {0.01f, ".01"},   {40.0f, "40.0"},   {10.05f, "10.05"}, {1.999f, "2.0"},
      // Ties are rounded away from zero on the digits the float reads as.
      {0.125f, ".13"},  {0.015f, ".02"},   {9.995f, "10.0"}, {99.96f, "99.96"},
      {std::numeric_limits<float>::infinity(), ".0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatElapsed(c.seconds), c.text) << c.seconds;
}

// The first separator met is consumed whole, so the third comma of "a,,,b" belongs to the next
// piece. Empty text gives one empty piece, not none.
TEST(RecordSplitTest, SplitsLeftToRightWithoutOverlap) {
  EXPECT_EQ(SplitRecord("", ",,"), (std::vector<std::string>{""}));
  EXPECT_EQ(SplitRecord("a,,,b", ",,"), (std::vector<std::string>{"a", ",b"}));
  EXPECT_EQ(SplitRecord("a,,b,,", ",,"), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(SplitRecord("3,,,1,,,12", ",,,"), (std::vector<std::string>{"3", "1", "12"}));
}

// A player with ball 3, region North, popularity 12 and level 7 kicks 2.5 s
// after the clock starts, boosts 0.75 s later and kicks again 3.4 s after.
TEST(MatchRecordTest, WorkedExample) {
  MatchRecord record;
  record.StartClock(100.0);
  // The first wait counts from StartClock: 102.5 - 100.0 = 2.5.
  record.RecordKick(102.5, -1.24f, 612.0f);
  EXPECT_EQ(record.Action(), "2.5,-1.2,612");  // no leading separator
  record.RecordBoost(103.25, 1);
  // A boost moves the reference time too: this wait is 106.65 - 103.25 = 3.4, not the 4.15 since
  // the last kick.
  record.RecordKick(106.65, 0.04f, 587.26f);
  EXPECT_EQ(record.Action(), "2.5,-1.2,612,,.75,Boost,1,,3.4,0,587.3");
  EXPECT_DOUBLE_EQ(record.LastFire(), 106.65);

  record.SetPrefix(MatchPrefixGenerate({.currentBall = 3, .onlineTeam = 1, .popularity = 12, .level = 7}));
  EXPECT_EQ(record.Prefix(), "3,,,1,,,12,,,7,,,1");

  record.ClearAction();
  EXPECT_EQ(record.Action(), "");
  // The next wait counts from this start: 201.0 - 200.0 gives "1.0".
  record.StartClock(200.0);
  record.RecordKick(201.0, 1, 2);
  EXPECT_EQ(record.Action(), "1.0,1,2");
}

TEST(MatchPrefixTest, SeasonMatchesCarryTheRegionOfTheSeasonTeam) {
  // Season teams come in blocks of four per region, team / 4, so team 13 is in region 3.
  const int expected[16] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
  for (int team = 0; team < 16; ++team) {
    EXPECT_EQ(HeaderRegion({.onlineTeam = 2, .seasonMatch = true, .seasonTeam = team}),
              expected[team]);
  }
  EXPECT_EQ(HeaderRegion({.onlineTeam = 2, .seasonMatch = false, .seasonTeam = 13}), 2);
}

TEST(MatchPrefixTest, RoundTrip) {
  for (RecordHeader h : {RecordHeader{3, 1, 12, 7, true}, RecordHeader{0, 0, 0, 1, false},
                         RecordHeader{10, 3, 100, 100, true}}) {
    // ParseMatchPrefix takes the fields already split, so this holds only if FormatMatchPrefix
    // joins them with the same kHeaderSeparator.
    auto back = ParseMatchPrefix(SplitRecord(FormatMatchPrefix(h), kHeaderSeparator));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, h);
  }
}

// The stream starts from a fixed seed and is shared by the calls within one test, so the regions
// drawn are the same on each run.
class MatchPrefixOpponentTest : public ::testing::Test {
 protected:
  RandomStream random{7};
  MatchPrefixOpponentInputs inputs{
      .gameMode = 0,
      .isSim = false,
      .ownRegion = 2,
      .diamondShown = false,
      .ballCount = 12,
      .ballWindStat = [](int ball) { return ball * 0.1f; },
  };
  std::optional<OpponentHeader> Apply(std::string_view header, std::string* error = nullptr) {
    return MatchPrefixOpponent(SplitRecord(header, kHeaderSeparator), inputs, random, error);
  }
};

TEST_F(MatchPrefixOpponentTest, AppliesTheFiveFields) {
  auto h = Apply("3,,,1,,,12,,,7,,,1");
  ASSERT_TRUE(h);
  EXPECT_EQ(h->ball, 3);
  EXPECT_TRUE(h->diamond);
  EXPECT_EQ(h->region, 1);
  EXPECT_EQ(h->popularity, 12);
  EXPECT_EQ(h->level, 7);
  // Ball 3 has a wind stat of 3 * 0.1 = 0.3, so the resistance is 1 - 0.21 = 0.79.
  EXPECT_FLOAT_EQ(h->resistance, 1 - 0.7f * 0.3f);
  EXPECT_FALSE(Apply("3,,,1,,,12,,,7,,,0")->diamond);
  EXPECT_FALSE(Apply("3,,,1,,,12,,,7,,,+1")->diamond);  // only exactly "1"
  // Fields after the fifth are ignored, and level 0 is accepted.
  EXPECT_EQ(Apply("3,,,1,,,12,,,0,,,1,,,extra")->level, 0);
}

TEST_F(MatchPrefixOpponentTest, TheDiamondBallResistsWindByItsFlag) {
  EXPECT_FLOAT_EQ(Apply("10,,,1,,,0,,,1,,,1")->resistance, 0.3f);
  EXPECT_FLOAT_EQ(Apply("10,,,1,,,0,,,1,,,0")->resistance, 1 - 0.7f * 1.0f);
  inputs.diamondShown = true;  // set by an earlier header, not cleared by this one
  EXPECT_FLOAT_EQ(Apply("10,,,1,,,0,,,1,,,0")->resistance, 0.3f);
}

TEST_F(MatchPrefixOpponentTest, IgnoresHeadersItCannotRead) {
  // Among them: too few fields, an empty one, region 4 where 3 is the last, ball 12 where a
  // ballCount of 12 allows 0 to 11, and a number too large for an int.
  const char* bad[] = {
      "",                       "3,,,1,,,12,,,7",        "3,,,x,,,12,,,7,,,1",
      "3,,,1,,,,,,7,,,1",       "3.5,,,1,,,12,,,7,,,1",  "3,,,1,,,12,,,7,,,yes",
      "3,,,4,,,12,,,7,,,1",     "-1,,,1,,,12,,,7,,,1",   "12,,,1,,,12,,,7,,,1",
      "99999999999,,,1,,,12,,,7,,,1",
  };
  for (const char* header : bad) {
    // Declared inside the loop, so a message left by one header can't pass for the next one's.
    std::string error;
    EXPECT_FALSE(Apply(header, &error)) << header;
    EXPECT_FALSE(error.empty()) << header;
  }
}

TEST_F(MatchPrefixOpponentTest, ChangesNothingWhileAMatchRuns) {
  inputs.gameMode = -1;
  EXPECT_FALSE(Apply("3,,,1,,,12,,,7,,,1"));
}

TEST_F(MatchPrefixOpponentTest, AReplayedOpponentFromTheOwnRegionIsShownFromAnother) {
  inputs.isSim = true;
  bool sawEach[4] = {};
  // ownRegion and the header both say 2, so each call draws another region; 200 draws are ample to
  // meet 0, 1 and 3.
  for (int i = 0; i < 200; ++i) {
    int region = Apply("3,,,2,,,12,,,7,,,1")->region;
    ASSERT_GE(region, 0);
    ASSERT_LE(region, 3);
    EXPECT_NE(region, 2);
    sawEach[region] = true;
  }
  EXPECT_TRUE(sawEach[0] && sawEach[1] && sawEach[3]);
  // A replayed region that already differs from the own one is kept.
  EXPECT_EQ(Apply("3,,,1,,,12,,,7,,,1")->region, 1);
  inputs.isSim = false;  // a live opponent keeps its region
  EXPECT_EQ(Apply("3,,,2,,,12,,,7,,,1")->region, 2);
}

TEST(MatchActionTest, ReadsKicksAndBoosts) {
  ActionLog log = ParseMatchAction("2.5,-1.2,612,,.75,Boost,1,,3.4,0,587.3");
  ASSERT_TRUE(log.complete);
  ASSERT_EQ(log.actions.size(), 3u);
  EXPECT_FLOAT_EQ(log.actions[0].wait, 2.5f);
  EXPECT_FALSE(log.actions[0].boost);
  // The kick pair stays as text; the wait and the boost index become numbers.
  EXPECT_EQ(log.actions[0].kick, "-1.2,612");
  EXPECT_FLOAT_EQ(log.actions[1].wait, 0.75f);
  EXPECT_TRUE(log.actions[1].boost);
  EXPECT_EQ(log.actions[1].boostIndex, 1);
  EXPECT_EQ(log.actions[2].kick, "0,587.3");

  // SplitRecord gives one empty piece for empty text, yet an empty log counts as complete with no
  // actions, not as one unreadable entry.
  EXPECT_TRUE(ParseMatchAction("").complete);
  EXPECT_TRUE(ParseMatchAction("").actions.empty());
}

// Entries before the bad one are kept; those after it are dropped even when well formed, so the
// log with "x" yields 1, not 2. A doubled or trailing separator leaves an empty entry, which stops
// the reading too.
TEST(MatchActionTest, StopsAtAnEntryItCannotRead) {
  struct Case {
    const char* log;
    std::size_t readable;
  };
  const Case cases[] = {
      {"abc,1,2", 0},
      {",1,2", 0},
      {"2.5,1,2,,x,1,2,,1,3,4", 1},
      {"2.5,1,2,,nan,1,2", 1},
      {"2.5,1", 0},
      {"2.5,1,2,,", 1},
      {"2.5,1,2,,,,1,3,4", 1},
      {"1,Boost,3", 0},
      {"1,Boost,-1", 0},
      {"1,Boost,one", 0},
      {"1,2,Boost", 0},
      {"1,inf,2", 0},
  };
  for (const Case& c : cases) {
    ActionLog log = ParseMatchAction(c.log);
    EXPECT_FALSE(log.complete) << c.log;
    EXPECT_EQ(log.actions.size(), c.readable) << c.log;
    EXPECT_FALSE(log.error.empty()) << c.log;
  }
}

// What the record writes, the replay reads back to the same numbers.
TEST(MatchActionTest, ReadsWhatTheRecordWrites) {
  MatchRecord record;
  record.StartClock(0);
  const float kicks[][2] = {{-1.24f, 612.0f}, {0.04f, 587.26f}, {-250.55f, 700.04f}};
  double now = 0;
  for (auto& k : kicks) {
    now += 1.37;
    record.RecordKick(now, k[0], k[1]);
    now += 0.2;
    record.RecordBoost(now, 2);
  }
  ActionLog log = ParseMatchAction(record.Action());
  ASSERT_TRUE(log.complete);
  ASSERT_EQ(log.actions.size(), 6u);
  for (std::size_t i = 0; i < 3; ++i) {
    const RecordAction& kick = log.actions[2 * i];
    // Waits are written with two decimals, which can move them by up to 0.005.
    EXPECT_NEAR(kick.wait, 1.37f, 0.005f);
    EXPECT_NEAR(log.actions[2 * i + 1].wait, 0.2f, 0.005f);
    EXPECT_EQ(kick.kick, RoundToTenths(kicks[i][0]) + "," + RoundToTenths(kicks[i][1]));
    EXPECT_TRUE(log.actions[2 * i + 1].boost);
    EXPECT_EQ(log.actions[2 * i + 1].boostIndex, 2);
  }
}

}  // namespace
}  // namespace kv
