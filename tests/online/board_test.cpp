// The readers of the board's and the featured player's answers, the four
// rows, the week's heading and the server boards' best: pure functions,
// with the answers a server (or something else) might send.
#include <gtest/gtest.h>

#include <chrono>

#include "career/leaderboard_screen.h"
#include "career/shown_text.h"
#include "online/board.h"

namespace kv {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

TEST(BoardRows, MissingRegionsFollowInTheirOrderAndListsAreGuarded) {
  struct Case {
    const char* field;
    std::array<RegionWins, 4> rows;
  };
  const Case cases[] = {
      // Two entries: EAST 15, WEST 9, then NORTH and SOUTH with 0.
      {"2,15;0,9", {{{2, 15}, {0, 9}, {1, 0}, {3, 0}}}},
      {"", {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}},
      // More than four: the first four regions read; a region named twice
      // counts once.
      {"3,40;3,41;1,30;0,20;2,10;1,5", {{{3, 40}, {1, 30}, {0, 20}, {2, 10}}}},
      // Entries that do not read are left out, the rest kept in order.
      {"x;4,7;2,-1;2,1.5;1,99999999999;,3;1,2,3;1,8", {{{1, 8}, {0, 0}, {2, 0}, {3, 0}}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoardRows(ParseStandings(c.field)), c.rows) << c.field;
  }
}

TEST(BoardAnswer, TheSecretMustBeOneAndEmptyWeeksLeaveTheRows) {
  auto answer = ParseBoardAnswer("k3y9~2,15;0,9~");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->secret, "k3y9");
  ASSERT_TRUE(answer->thisWeek);
  EXPECT_EQ(answer->thisWeek->size(), 2u);
  EXPECT_FALSE(answer->lastWeek);

  std::string error;
  for (std::string body : {std::string("~1,2~"), std::string("a:b~1,2"), std::string(65, 'a'),
                           "abc~" + std::string(kMaxBoardAnswerBytes, '1')}) {
    error.clear();
    EXPECT_FALSE(ParseBoardAnswer(body, &error)) << body.substr(0, 40);
    EXPECT_FALSE(error.empty());
  }
}

TEST(FeaturedAnswer, ReadsSevenFieldsStrictly) {
  auto answer = ParseFeaturedAnswer("Ace Boot~7~3~4~75~2~0");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->name, "Ace Boot");
  EXPECT_EQ(answer->level, 7);
  EXPECT_EQ(answer->stats, (std::array<std::string, 5>{"3", "4", "75", "2", "0"}));
  for (const char* body : {"Ace~7~3~4~75~2", "~7~3~4~75~2~0", "Ace~0~3~4~75~2~0", "Ace~1000~3~4~75~2~0",
                           "Ace~7~3~4~-75~2~0", "Ace~7~3~4~7x~2~0"}) {
    std::string error;
    EXPECT_FALSE(ParseFeaturedAnswer(body, &error)) << body;
    EXPECT_FALSE(error.empty()) << body;
  }
}

TEST(WeekHeading, IsTheSundayOnOrBeforeTheDay) {
  struct Case {
    year_month_day day;
    const char* heading;
  };
  const Case cases[] = {
      {year{2025} / month{1} / day{8}, "JAN 5, 2025"},  // a Wednesday
      {year{2025} / month{1} / day{5}, "JAN 5, 2025"},  // the Sunday itself
      {year{2025} / month{1} / day{4}, "DEC 29, 2024"},  // a Saturday, back into last year
      {year{2024} / month{3} / day{1}, "FEB 25, 2024"},
  };
  for (const Case& c : cases) EXPECT_EQ(SundayHeading(c.day), c.heading);
}

TEST(ShownText, NamesFromOutsideCarryNoMarkupAndAreCut) {
  EXPECT_EQ(ShowAsText("<color=red>Ann</color>", 24), "color=redAnn/color");
  EXPECT_EQ(ShowAsText("A\nB\tC", 24), "ABC");
  EXPECT_EQ(ShowAsText("Élodie Kicks Far", 6), "Élodi" + std::string("e"));
}

TEST(TopScores, TakesTheBestThreeThatRead) {
  EXPECT_EQ(ParseTopScores("Ann%20Lee,12~Bob,9~Cy,4~Di,1"),
            (std::vector<TopScore>{{"Ann Lee", 12}, {"Bob", 9}, {"Cy", 4}}));
  EXPECT_EQ(ParseTopScores("noscore~,5~Bob,x~Cy,-4~Di,3"), (std::vector<TopScore>{{"Di", 3}}));
  EXPECT_TRUE(ParseTopScores("").empty());
  EXPECT_TRUE(ParseTopScores(std::string(leaderboards::kMaxTopScoresBytes + 1, 'a')).empty());
}

}  // namespace
}  // namespace kv
