// The season: the schedule, the league's weekly results, the standings and
// the seeding, the playoffs and the history, on a save store of its own;
// then its screens, its settlement and its match in the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "career/career_settlement.h"
#include "career/flags.h"
#include "career/season_sports.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/text.h"
#include "match/frame_names.h"
#include "match/season_screens.h"
#include "menus/utf8.h"
#include "storage/saver.h"
#include "tests/match/match_fixture.h"
#include "tests/support/scratch_dir.h"

namespace kv {
namespace {

using match_test::MatchGame;
using match_test::MatchOptions;

// Splits the stored comma list into its nineteen weeks. A field that is no number becomes -1, and
// a list that ends early leaves the remaining weeks 0 and fails the count check below, naming the
// text. Fields beyond the nineteenth are not looked at.
std::array<int, 19> ReadSchedule(const std::string& text) {
  std::array<int, 19> out{};
  std::size_t i = 0, at = 0;
  while (i < out.size()) {
    std::size_t comma = text.find(',', at);
    // On the last field comma is npos, so the length wraps to a huge count and substr clips it to
    // the rest of the text; that field is therefore read before the loop breaks.
    out[i++] = ParseInt(text.substr(at, comma - at)).value_or(-1);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  EXPECT_EQ(i, out.size()) << text;
  return out;
}

// A season on a store of its own, drawing on a stream of a seed.
struct League {
  // The store is opened before Sports is built on it, which is why sports is a pointer filled in
  // here and not in the initializer list. The lambda keeps this League's address and hands out its
  // own draws, so a League has to stay where it was made.
  explicit League(std::uint64_t seed = 1) : engine(Options(dir.Path())), saver(engine), draws(seed) {
    saver.Open();
    sports = std::make_unique<Sports>(saver, [this] { return &draws; });
  }
  static EngineOptions Options(const std::filesystem::path& dir) {
    EngineOptions o;
    o.dataDirectory = dir;
    return o;
  }
  // A snapshot by team number; two of them, taken before and after a week, give the wins that week
  // added.
  std::array<int, 16> Wins() {
    std::array<int, 16> w{};
    for (int t = 0; t < 16; ++t) w[static_cast<std::size_t>(t)] = sports->Ssn_WinsForTeam(t);
    return w;
  }
  // Plays the season's weeks while it lasts and `until` allows, each won
  // or lost as `win` says for the week.
  void Play(const std::function<bool(int week)>& win, int until = 19) {
    // The week is asked for afresh on each turn, because Ssn_GameFinished moves it on or ends the
    // season. The limit is inclusive: with until at 16 the loop stops at week 17, before the first
    // playoff. The default of 19 also stops it at week 20, the state of a season won.
    while (sports->Ssn_InProgress() && sports->Ssn_CurWeek() >= 1 && sports->Ssn_CurWeek() <= until) {
      sports->Ssn_GameFinished(win(sports->Ssn_CurWeek()));
    }
  }

  // The order of these members matters: the engine's options take the directory's path, the saver
  // takes the engine, and Sports uses the saver and the stream. They are destroyed in reverse, so
  // the directory goes last, after everything that was built on it.
  test::ScratchDir dir;
  Engine engine;
  Saver saver;
  RandomStream draws;
  std::unique_ptr<Sports> sports;
};

// Divisions are blocks of four team numbers, so team 5 belongs with 4, 6 and 7. Its sixteen weeks
// add up as 3 rivals twice (6), the eight teams of two other divisions once (8) and two different
// teams of 12 to 15 (2).
TEST(SeasonTest, TeamFivesScheduleMeetsEachTeamAsOften_Shuffled) {
  std::set<std::vector<int>> orders;
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    League league(seed);
    league.sports->Ssn_New(5);
    const std::array<int, 19> s = ReadSchedule(league.saver.Get("snsc"));
    std::map<int, int> meetings;
    // Just the sixteen regular weeks are counted. The three playoff weeks hold 0 until they are
    // drawn, and counting them would look like three more meetings with team 0.
    for (int w = 0; w < 16; ++w) ++meetings[s[static_cast<std::size_t>(w)]];
    for (int t : {4, 6, 7}) EXPECT_EQ(meetings[t], 2) << "team " << t << ", seed " << seed;
    for (int t : {8, 9, 10, 11, 0, 1, 2, 3}) EXPECT_EQ(meetings[t], 1) << "team " << t << ", seed " << seed;
    int south = 0;
    for (int t = 12; t <= 15; ++t) {
      EXPECT_LE(meetings[t], 1) << "team " << t << ", seed " << seed;
      south += meetings[t];
    }
    EXPECT_EQ(south, 2) << seed;
    EXPECT_EQ(meetings[5], 0) << seed;
    EXPECT_EQ((std::array<int, 3>{s[16], s[17], s[18]}), (std::array<int, 3>{0, 0, 0})) << seed;
    orders.insert(std::vector<int>(s.begin(), s.begin() + 16));
    EXPECT_EQ(league.saver.GetInt("snwe"), 1);
    EXPECT_EQ(league.saver.GetInt("snmt"), 5);
    EXPECT_EQ(league.saver.Get("twns"), "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
  }
  // Shuffled: the seeds do not all give one order.
  EXPECT_GT(orders.size(), 1u);
}

// Sixteen teams play eight games a week, so a week must add exactly eight wins, at most one to a
// team. The rest of the league is drawn around the player's own game, whose result is given:
// either team 9 or its opponent gains the win, never both.
TEST(SeasonTest, EveryRegularWeekEightTeamsWinAndABeatenOpponentGainsNothing) {
  for (std::uint64_t seed : {3u, 11u}) {
    League league(seed);
    league.sports->Ssn_New(9);
    for (int week = 1; week <= 16; ++week) {
      ASSERT_EQ(league.sports->Ssn_CurWeek(), week);
      // Read before the result goes in, since Ssn_GameFinished moves the season on and the current
      // opponent is then next week's.
      const int opp = league.sports->Ssn_CurOpponent();
      // A fixed mix of wins and losses that differs by seed: seed 3 loses weeks 3, 6, 9 and so on,
      // seed 11 loses weeks 1, 4, 7 and so on. Both outcomes are thus checked for each seed.
      const bool won = (week * 7 + static_cast<int>(seed)) % 3 != 0;
      const std::array<int, 16> before = league.Wins();
      league.sports->Ssn_GameFinished(won);
      const std::array<int, 16> after = league.Wins();
      int gained = 0;
      for (int t = 0; t < 16; ++t) {
        const int d = after[static_cast<std::size_t>(t)] - before[static_cast<std::size_t>(t)];
        EXPECT_TRUE(d == 0 || d == 1) << "team " << t << ", week " << week;
        gained += d;
      }
      EXPECT_EQ(gained, 8) << "week " << week;
      EXPECT_EQ(after[9] - before[9], won ? 1 : 0) << "week " << week;
      EXPECT_EQ(after[static_cast<std::size_t>(opp)] - before[static_cast<std::size_t>(opp)], won ? 0 : 1)
          << "week " << week;
      if (!league.sports->Ssn_InProgress()) break;
    }
  }
}

TEST(SeasonTest, EqualWinsKeepTeamOrderInTheStandingsAndTheSeeding) {
  League league;
  league.sports->Ssn_New(0);
  // Wins written as the store would hold them after some weeks.
  league.saver.Set("twns", "3,3,1,3,0,2,0,2,5,5,5,5,1,0,0,1");
  // Values written straight to the store reach the season only through a load; without it the
  // standings would still be those of the new league.
  league.sports->Ssn_Load();
  EXPECT_EQ(league.sports->Ssn_OrderedDivision(0), (std::array<int, 4>{0, 1, 3, 2}));
  // Teams 4 to 7 hold 0, 2, 0 and 2 wins: 5 and 7 lead, 4 and 6 follow, and within each pair the
  // lower number comes first. A sort that did not keep ties in team order would fail here.
  EXPECT_EQ(league.sports->Ssn_OrderedDivision(1), (std::array<int, 4>{5, 7, 4, 6}));
  EXPECT_EQ(league.sports->Ssn_OrderedDivision(2), (std::array<int, 4>{8, 9, 10, 11}));
  EXPECT_EQ(league.sports->Ssn_OrderedDivision(3), (std::array<int, 4>{12, 15, 13, 14}));
  // W1, N2, N1, W2, E1, S2, S1, E2.
  EXPECT_EQ(league.sports->PlayoffBracket(), (std::array<int, 8>{0, 7, 5, 1, 8, 15, 12, 9}));
}

// The player's team wins every week to the playoffs; how the season ends
// then, in the week's state, the store and the history.
TEST(SeasonTest, ThePlayoffsEndInATitleOrAKnockOut) {
  struct Case {
    const char* what;
    int loseInWeek;  // 0: never
    // 20 is a state of its own, one past the final's week 19, and stands for a season won; 0 is no
    // season, which is where both defeats lead.
    int weekAfter;
    // In these rows the entry starts with the team, then the week the season ended in, negative
    // when it ended without the title.
    const char* history;
  } cases[] = {
      {"won the final", 0, 20, "2:19:19:19:1"},
      {"lost in week 18", 18, 0, "2:-18:18:18:1"},
      // A lost final is no title.
      {"lost the final", 19, 0, "2:-19:19:19:1"},
  };
  for (const Case& c : cases) {
    League league(7);
    league.sports->Ssn_New(2);
    // Winning all sixteen regular weeks puts the team into the playoffs whatever the league draws,
    // so the one scripted defeat alone decides how the season ends.
    league.Play([&](int week) { return week != c.loseInWeek; });
    EXPECT_EQ(league.saver.GetInt("snwe"), c.weekAfter) << c.what;
    EXPECT_EQ(league.sports->Ssn_CurWeek(), c.weekAfter) << c.what;
    EXPECT_EQ(league.saver.Get("snckhis"), c.history) << c.what;
    EXPECT_EQ(league.sports->LastHistory(), c.history) << c.what;
  }
}

TEST(SeasonTest, APlayoffPathIsDrawnFromTheBracketAfterWeekSixteen) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    League league(seed);
    league.sports->Ssn_New(13);
    league.Play([](int) { return true; }, 16);
    ASSERT_EQ(league.sports->Ssn_CurWeek(), 17) << seed;
    const std::array<int, 8> bracket = league.sports->PlayoffBracket();
    // The team's place in the bracket, 0 to 7. A team that is not in it gives 8, which the
    // assertion below stops before the place is used.
    const int i = static_cast<int>(std::find(bracket.begin(), bracket.end(), 13) - bracket.begin());
    ASSERT_LT(i, 8) << seed;
    const std::array<int, 19>& s = league.sports->Schedule();
    auto place = [&](int team) { return static_cast<int>(std::find(bracket.begin(), bracket.end(), team) - bracket.begin()); };
    // Flipping the lowest bit gives the other place of a pair. With the player at place 6 the
    // first opponent is at 7, the second in the pair of places 4 and 5, and the third in places 0
    // to 3. The whole path stands in the schedule at week 17, before a playoff has been played.
    EXPECT_EQ(place(s[16]), i ^ 1) << seed;
    // The semi-final against the other pair of the player's half, the final
    // against the other half.
    EXPECT_EQ(place(s[17]) / 2, (i / 2) ^ 1) << seed;
    EXPECT_EQ(place(s[18]) / 4, 1 - i / 4) << seed;
    std::string names;
    for (int p = 0; p < 8; ++p) names += (p ? "," : "") + std::string(kTeamNames[static_cast<std::size_t>(bracket[static_cast<std::size_t>(p)])]);
    EXPECT_EQ(league.saver.Get("seasonPlf1"), names) << seed;
    const std::string finalists = league.saver.Get("seasonPlf3");
    const std::string mine(kTeamNames[13]), theirs(kTeamNames[static_cast<std::size_t>(s[18])]);
    // The finalist from the upper half of the bracket, places 0 to 3, is named first whichever
    // side the player is on. The store joins the names with commas, Ssn_PlayoffNames with line
    // breaks.
    EXPECT_EQ(finalists, i < 4 ? mine + "," + theirs : theirs + "," + mine) << seed;
    EXPECT_EQ(league.sports->Ssn_PlayoffNames(19), i < 4 ? mine + "\n" + theirs : theirs + "\n" + mine) << seed;
    // Week 16 is no playoff round, so it has no names to give.
    EXPECT_EQ(league.sports->Ssn_PlayoffNames(16), "") << seed;
  }
}

// Third in its division after week 16: the season ends there.
TEST(SeasonTest, AThirdPlaceMissesThePlayoffs) {
  League league(5);
  league.sports->Ssn_New(4);
  league.Play([](int) { return false; }, 15);
  ASSERT_EQ(league.sports->Ssn_CurWeek(), 16);
  // Two division rivals far ahead, the fourth far behind.
  league.saver.Set("twns", "0,0,0,0,5,12,11,0,0,0,0,0,0,0,0,0");
  league.sports->Ssn_Load();
  // One more week adds at most one win to a team, so the gaps hold whatever is drawn: team 4 stays
  // at 5, teams 5 and 6 have at least 12 and 11, and team 7 has at most 1. Third place is certain.
  league.sports->Ssn_GameFinished(false);
  EXPECT_EQ(league.sports->Ssn_OrderedDivision(1)[2], 4);
  EXPECT_EQ(league.saver.GetInt("snwe"), 0);
  EXPECT_FALSE(league.sports->Ssn_InProgress());
  EXPECT_EQ(league.saver.Get("snckhis"), "4:-16:16:16:1");
}

TEST(SeasonTest, TheOpponentGetsStrongerThroughTheSeason) {
  League league;
  league.sports->Ssn_New(0);
  // Opponents are chosen by division for team 0: week 1 meets team 8 and week 19 team 12, both
  // from outside, while weeks 2 and 16 meet the rival, team 1. The expected values are 0.025 for
  // each week plus 0.05 for a rival: week 2 gives 0.05 + 0.05 = 0.1, week 16 gives 0.4 + 0.05 =
  // 0.45, and week 19 gives 0.475 alone.
  league.saver.Set("snsc", "8,1,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,12");
  for (auto [week, expected] : std::vector<std::pair<int, float>>{{1, 0.025f}, {2, 0.1f}, {16, 0.45f}, {19, 0.475f}}) {
    league.saver.Set("snwe", week);
    league.sports->Ssn_Load();
    EXPECT_FLOAT_EQ(league.sports->Ssn_CurDifficulty(), expected) << week;
  }
}

// What the store holds is read with care: a week, team or schedule that
// cannot be is no season or team 0, and a match then records nothing.
TEST(SeasonTest, ABrokenStoreIsNoSeasonAndNothingIndexesOutside) {
  League league;
  struct Case {
    int week, team;
    const char* sched;
    // A bad schedule alone does not end a season: week 3 with team 2 is still in play although its
    // third entry is 999. A week or team out of range does, while week 20, the season won, is a
    // valid week.
    bool inPlay;
  } cases[] = {
      {45, 3, "1,2", false}, {3, 99, "1,2,3", false}, {-4, 2, "", false}, {3, 2, "x,,999,-7", true}, {20, 1, "", true},
  };
  for (const Case& c : cases) {
    league.saver.Set("snwe", c.week);
    league.saver.Set("snmt", c.team);
    league.saver.Set("snsc", c.sched);
    league.saver.Set("twns", "1,2,3");
    league.sports->Ssn_Load();
    const int opp = league.sports->Ssn_CurOpponent();
    // The opponent is used as an index into the sixteen team names, so it must be in range even
    // when there is no season or the stored entry is 999.
    EXPECT_TRUE(opp >= 0 && opp < 16) << c.week << " " << c.team;
    EXPECT_EQ(league.sports->Ssn_CurWeek() >= 1 && league.sports->Ssn_CurWeek() <= 20, c.inPlay) << c.week;
    // Neither this call nor the next has its result checked; the point is that both run through on
    // such data, with only three of the sixteen win counts stored.
    league.sports->Ssn_GameFinished(true);
    league.sports->Ssn_OrderedDivision(3);
  }
}

// --- In the game --------------------------------------------------------------

std::string TextOf(MatchGame& m, std::string_view name) {
  Node* n = m.Element(name);
  auto* t = n ? n->Get<ui::Text>() : nullptr;
  return t ? t->Content() : "";
}

bool MainMenuUp(MatchGame& m) {
  // The main menu is looked up only once the new UI is there, and null counts as not up, so this
  // can be polled from the first frame on.
  Node* n = m.GetMenus().NewUi() ? m.Element(frame::kMainMenu) : nullptr;
  return n && n->ActiveInHierarchy();
}

// The menus of a game, at rest.
MatchOptions MenusOnly() {
  MatchOptions o;
  // No mode at all keeps the play entry from starting a match. That differs from -1, which is a
  // mode itself and the one season matches are played in.
  o.mode = std::nullopt;
  o.ownSettlement = true;
  o.launchedBefore = true;
  return o;
}

TEST(SeasonScreensTest, TheTeamChoiceThenTheWeeksStandingsAndTheNextMatch) {
  MatchGame m(MenusOnly());
  ASSERT_TRUE(m.RunUntil([&] { return MainMenuUp(m); }));
  Game& game = m.GetGame();
  ShowSeason(game);
  EXPECT_TRUE(m.Element(frame::kChooseSeasonMenu)->ActiveSelf());
  EXPECT_EQ(TextOf(m, "ChooseSeasonNames6"), "PINECREST");

  // The number on the button is the team's: 6 is Pinecrest, third by number in division 1, and
  // that is why it stands on the third line of the fresh standings below.
  m.GetGame().ButtonWasPressed("ChooseSeasonButton6");
  EXPECT_FALSE(m.Element(frame::kChooseSeasonMenu)->ActiveSelf());
  EXPECT_TRUE(m.Element(frame::kSeasonMatchMenu)->ActiveSelf());
  EXPECT_TRUE(m.Element(frame::kSeasonRMenu)->ActiveSelf());
  EXPECT_FALSE(m.Element(frame::kSeasonPMenu)->ActiveSelf());
  EXPECT_EQ(TextOf(m, frame::kSeasonRWeek), "SEASON - WEEK 1/16");
  EXPECT_EQ(TextOf(m, frame::kSeasonMatchNameYou), "PINECREST");
  Season& season = game.Links().season;
  EXPECT_EQ(TextOf(m, frame::kSeasonMatchNameOpp), ToUpper(kTeamNames[static_cast<std::size_t>(season.Ssn_CurOpponent())]));
  EXPECT_EQ(TextOf(m, frame::kSeasonMatchRecordYou), "(0-0)");
  // Choosing the team also passes the coming opponent's difficulty to the game, so the match is
  // played at the strength the season asks for.
  EXPECT_FLOAT_EQ(game.OppDifficulty, season.Ssn_CurDifficulty());
  // A fresh league: team order, the player's team in green.
  EXPECT_EQ(TextOf(m, "SeasonRStandingsDivisions1"), "NORTH");
  EXPECT_EQ(TextOf(m, "SeasonRStandingsTeams1"), "Frostholm\nNorvik\n<color=#5BE870>Pinecrest</color>\nIronvale");
  EXPECT_EQ(TextOf(m, "SeasonRStandingsRecords1"), "0-0\n0-0\n0-0\n0-0");

  // Three weeks later, the records follow the wins.
  for (bool won : {true, false, true}) season.Ssn_GameFinished(won);
  ShowSeason(game);
  EXPECT_EQ(TextOf(m, frame::kSeasonRWeek), "SEASON - WEEK 4/16");
  EXPECT_EQ(TextOf(m, frame::kSeasonMatchRecordYou), "(2-1)");
  const std::array<int, 4> north = season.Ssn_OrderedDivision(1);
  std::string records;
  // Each team has played once in each of the three weeks, so its losses are 3 less its wins.
  for (int t : north) records += (records.empty() ? "" : "\n") + FormatInt(season.Ssn_WinsForTeam(t)) + "-" + FormatInt(3 - season.Ssn_WinsForTeam(t));
  EXPECT_EQ(TextOf(m, "SeasonRStandingsRecords1"), records);

  // "New season?": no keeps it, yes goes back to the team choice.
  m.GetGame().ButtonWasPressed(std::string(frame::kSeasonMatchNew));
  EXPECT_NE(m.PopupShown().find("New season?"), std::string::npos);
  // The answer is given by calling StartNewSeason directly. After a yes there is no season until a
  // team is chosen again, so the match menu has to give way to the team choice.
  game.Links().screens.StartNewSeason(false);
  EXPECT_EQ(season.Ssn_CurWeek(), 4);
  game.Links().screens.StartNewSeason(true);
  EXPECT_FALSE(season.Ssn_InProgress());
  EXPECT_TRUE(m.Element(frame::kChooseSeasonMenu)->ActiveSelf());
  EXPECT_FALSE(m.Element(frame::kSeasonMatchMenu)->ActiveSelf());
}

TEST(SeasonScreensTest, WeekSeventeenShowsTheFirstRoundOnlyAndAWonSeasonTheTeamChoice) {
  MatchGame m(MenusOnly());
  ASSERT_TRUE(m.RunUntil([&] { return MainMenuUp(m); }));
  Game& game = m.GetGame();
  Season& season = game.Links().season;
  season.Ssn_New(0);
  while (season.Ssn_CurWeek() <= 16) season.Ssn_GameFinished(true);
  ShowSeason(game);
  EXPECT_TRUE(m.Element(frame::kSeasonPMenu)->ActiveSelf());
  EXPECT_FALSE(m.Element(frame::kSeasonRMenu)->ActiveSelf());
  EXPECT_EQ(TextOf(m, frame::kSeasonPRound), "PLAYOFFS - 1/3");
  EXPECT_EQ(TextOf(m, "SeasonPNames0"), season.Ssn_PlayoffNames(17));
  const std::string quarters = TextOf(m, "SeasonPNames0");
  // Eight teams, one to a line, make seven line breaks.
  EXPECT_EQ(std::count(quarters.begin(), quarters.end(), '\n'), 7);
  // The later rounds are already in the schedule at week 17, but their names would give away who
  // wins; they stay empty until the player reaches the round.
  EXPECT_EQ(TextOf(m, "SeasonPNames1"), "");
  EXPECT_EQ(TextOf(m, "SeasonPNames2"), "");
  EXPECT_EQ(TextOf(m, frame::kSeasonMatchRecordYou), "(16-0)");

  season.Ssn_GameFinished(true);
  ShowSeason(game);
  EXPECT_EQ(TextOf(m, frame::kSeasonPRound), "PLAYOFFS - 2/3");
  EXPECT_NE(TextOf(m, "SeasonPNames1"), "");
  EXPECT_EQ(TextOf(m, "SeasonPNames2"), "");
  season.Ssn_GameFinished(true);
  season.Ssn_GameFinished(true);
  ASSERT_EQ(season.Ssn_CurWeek(), 20);
  ShowSeason(game);
  // A season won still has a week, 20, but no match to come, so it opens the team choice just as
  // having no season does.
  EXPECT_TRUE(m.Element(frame::kChooseSeasonMenu)->ActiveSelf());
  EXPECT_FALSE(m.Element(frame::kSeasonMatchMenu)->ActiveSelf());
}

// The settlement's season steps: the final's prize and popup, the missed
// playoffs and the knock-out, each told once in a popup.
TEST(SeasonScreensTest, TheSettlementPaysTheTitleAndTellsTheSeasonsEnd) {
  struct Case {
    const char* what;
    int week;
    const char* wins;  // "twns" before the match
    bool won;
    const char* popup;
    int prize;
  } cases[] = {
      {"the final won", 19, "19,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", true, "Congratulations! / Your team has won the season", 500},
      {"a playoff lost", 18, "17,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", false, "Sorry! / Your team has been knocked out", 0},
      {"third after week 16", 16, "5,12,11,0,0,0,0,0,0,0,0,0,0,0,0,0", true, "Sorry! / Your team has missed the playoffs", 0},
      {"a regular week", 5, "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", true, "", 0},
      // No match of a season already won is recorded, nor paid again.
      {"a season already won", 20, "19,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", true, "", 0},
  };
  for (const Case& c : cases) {
    MatchGame m(MenusOnly());
    ASSERT_TRUE(m.RunUntil([&] { return MainMenuUp(m); }));
    Game& game = m.GetGame();
    Saver& saver = m.App().GetSaver();
    Season& season = game.Links().season;
    // Ssn_New gives a valid season for team 0, and the store is then overwritten with the row's
    // week and wins and loaded again. In the third row team 0 goes from 5 wins to 6, still behind
    // 12 and 11, so even a won match misses the playoffs.
    season.Ssn_New(0);
    saver.Set("snwe", c.week);
    saver.Set("snsc", "1,1,2,2,3,3,4,5,6,7,12,13,14,15,8,9,4,8,12");
    saver.Set("twns", c.wins);
    season.Ssn_Load();
    // The seams are declared before the settlement that is bound to them, so they are destroyed
    // after it.
    NullSettlementSeams seams(m.GetEngine().GetLog());
    CareerSettlement settlement(m.GetEngine().GetLog());
    const GameLinks& l = game.Links();
    settlement.Bind({saver, l.loc, l.menus, l.career, l.reports, season, seams});
    MatchSummary s;
    s.mode = -1;
    s.season = true;
    s.you = c.won ? 9 : 3;
    s.opp = c.won ? 3 : 9;
    s.won = c.won;
    const int before = saver.GetInt("Currency");
    const Settled settled = settlement.GameOver(s);
    // The title's prize comes on top of the match's gold and is not part of the settled figures.
    EXPECT_EQ(saver.GetInt("Currency"), before + settled.figures.gold + c.prize) << c.what;
    EXPECT_EQ(saver.GetInt("seasonChampionships"), c.prize ? 1 : 0) << c.what;
    // This counts season matches won, not titles: the regular week adds one, and so does the match
    // played after the season was won.
    EXPECT_EQ(saver.GetInt("TotalSeasonWins"), c.won ? 1 : 0) << c.what;
    const std::string popup = m.PopupShown();
    if (*c.popup) {
      EXPECT_NE(popup.find(c.popup), std::string::npos) << c.what << ": " << popup;
    } else {
      EXPECT_EQ(popup, "") << c.what;
    }
  }
}

// A season match from the play entry: with no season it starts one for the
// team asked for; the score board shows both teams, and the settlement
// moves the season on a week and says so on the event stream.
TEST(SeasonScreensTest, ThePlayEntrysSeasonMatchIsTheComingWeek) {
  MatchOptions o;
  o.mode = -1;
  o.bot = 0.9f;
  o.ownSettlement = true;
  MatchGame m(o);
  ASSERT_TRUE(m.PlayStarted());
  Game& game = m.GetGame();
  Season& season = game.Links().season;
  ASSERT_TRUE(game.IsSeason);
  // The options name no team and the store holds no season, so the one started here is team 0's,
  // at week 1.
  EXPECT_EQ(season.Ssn_YourTeam(), 0);
  EXPECT_EQ(season.Ssn_CurWeek(), 1);
  const int opp = season.Ssn_CurOpponent();
  EXPECT_EQ(TextOf(m, hud::kScoreNameLeft), std::string(kTeamNames[0]));
  EXPECT_EQ(TextOf(m, hud::kScoreNameRight), std::string(kTeamNames[static_cast<std::size_t>(opp)]));
  auto* leftFlag = m.Element(hud::kScoreFlagLeft)->Get<ui::Image>();
  EXPECT_EQ(leftFlag->Texture(), game.Flags.Team(0));
  EXPECT_EQ(m.Element(hud::kScoreFlagRight)->Get<ui::Image>()->Texture(), game.Flags.Team(opp));
  // Week 1 gives 0.025, and an opponent from team 0's own division, numbers 0 to 3, adds 0.05. The
  // opponent depends on the shuffled schedule, so both values are possible.
  EXPECT_FLOAT_EQ(game.OppDifficulty, opp / 4 == 0 ? 0.075f : 0.025f);

  ASSERT_TRUE(m.RunUntil([&] { return !m.EventsOf("season").empty(); }, 20000));
  const nlohmann::json e = m.EventsOf("season")[0];
  EXPECT_EQ(e["week"], 1);
  EXPECT_EQ(e["opponent"], opp);
  // The bot may win or lose, so the season's event is compared with the settlement's and not with
  // a fixed result. The week moves on to 2 either way.
  EXPECT_EQ(e["won"], m.EventsOf("settlement")[0]["won"]);
  EXPECT_EQ(season.Ssn_CurWeek(), 2);
  // Back in the menus the next match is week 2's.
  ASSERT_TRUE(m.RunUntil([&] { return m.State().GameMode == -1 && season.Ssn_CurWeek() == 2 && !game.HoldAction; }, 20000));
}

}  // namespace
}  // namespace kv
