// The opponent: the simulated kicker, a recorded opponent replayed from a
// retrieve response, the live seed rule, the own record written back out,
// and the search counter.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "career/equipment.h"
#include "engine/random.h"
#include "engine/text.h"
#include "match/match_seed.h"
#include "online/matchmaking.h"
#include "sim/match_response.h"
#include "sim/record.h"
#include "match/opponent.h"
#include "match_fixture.h"
#include "match/hud_names.h"
#include "menus/utf8.h"

namespace kv::match_test {
namespace {

TEST(SimulatedKickerTest, TheErrorRangeWidensWithLowSkillAndStrongWind) {
  struct Case {
    float difficulty;
    int wind;
    float range;
  } cases[] = {{0.8f, 0, 1}, {0.95f, 0, 1}, {0.8f, 120, 1.4f}, {0.1f, 0, 1.7f}, {0.95f, 120, 1.25f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(SimErrorRange(c.difficulty, c.wind), c.range, 1e-6f) << c.difficulty << " " << c.wind;
  }
}

TEST(SimulatedKickerTest, AimsAtTheGoalMissesByTheErrorAndLeansIntoTheWind) {
  // Straight ahead in calm air: the full forward power, no sideways part.
  KickVector straight = SimKickVector(0, 28, 0, {}, 0.5f);
  EXPECT_FLOAT_EQ(straight.x, 0);
  EXPECT_FLOAT_EQ(straight.y, SimulatedKicker::kPower);
  // The error's sideways part shrinks with the distance left to the goal.
  EXPECT_FLOAT_EQ(SimKickVector(0, 28, 1, {}, 0.5f).x, 1600.0f / 20 * 0.9f);
  // From the side it turns towards the centre.
  EXPECT_LT(SimKickVector(3, 28, 0, {}, 0.5f).x, 0);
  // The lean follows the wind's sideways push, more for a kicker who
  // resists less; a kicker of resistance 1 does not lean.
  Vec2 wind{40, 0};
  float lean = SimKickVector(0, 28, 0, wind, 0.5f).x;
  EXPECT_GT(lean, 0);
  EXPECT_NEAR(SimKickVector(0, 28, 0, wind, 0).x, 2 * lean, 1e-3f);
  EXPECT_FLOAT_EQ(SimKickVector(0, 28, 0, wind, 1).x, 0);
}

TEST(SimulatedKickerTest, KicksOnlyDuringPlayAndKeepsKickingThroughTheMatch) {
  MatchGame m({.mode = -1});
  Game& game = m.GetGame();
  ASSERT_TRUE(m.PlayStarted());
  EXPECT_EQ(game.KicksThisGameOpp, 0);  // not during the countdown
  ASSERT_TRUE(m.RunUntil([&] { return m.State().GameEnded; }, 60 * 45));
  int atTheEnd = game.KicksThisGameOpp;
  EXPECT_GE(atTheEnd, 8);
  ASSERT_TRUE(m.RunUntil([&] { return !m.EventsOf("match").empty(); }, 60 * 10));
  // No new kick once the clock has run out (a tie would open overtime).
  if (m.EventsOf("match")[0]["overtimes"] == 0) {
    EXPECT_EQ(m.EventsOf("match")[0]["oppKicks"], atTheEnd);
  }
}

// The worked example: a kick 2.5 s after the clock starts, a boost 0.75 s
// later, a kick 3.4 s after that; recorded with seed -734.
constexpr const char* kRecorded =
    "1,5821,Kicker%20One,-734,,,,3,,,1,,,12,,,7,,,1,,,,2.5,-1.2,612,,.75,Boost,1,,3.4,0,587.3";

TEST(RecordedOpponentTest, IsReplayedFromTheOppositeSideWithItsHeader) {
  MatchGame m({.mode = std::nullopt, .opponentRecord = kRecorded});
  Game& game = m.GetGame();
  // The versus screen shows before the match loads.
  ASSERT_TRUE(m.RunUntil([&] { return m.Element(hud::kVersusMenu) && m.Element(hud::kVersusMenu)->ActiveSelf(); }, 120));
  EXPECT_EQ(m.State().GameMode, 0);
  ASSERT_TRUE(m.PlayStarted());
  MenuState& state = m.State();
  EXPECT_EQ(state.GameMode, 1);
  EXPECT_TRUE(state.IsSim);
  EXPECT_FALSE(game.IsLiveMatch());
  EXPECT_EQ(state.RandomSeed, 734);
  EXPECT_EQ(m.EventsOf("setup").at(0)["seed"], 734);
  EXPECT_EQ(game.OppName, "Kicker One");
  EXPECT_EQ(game.YourName, m.GetMenus().PlayerName());
  EXPECT_EQ(game.OpponentLevel, 7);
  EXPECT_EQ(game.OpponentPopularity, 12);
  EXPECT_EQ(game.OpponentRegion, 1);  // the player is West (0)
  EXPECT_FLOAT_EQ(game.OppResistance, 1 - 0.7f * EquipmentStatsCalculate(game.Equipment, 0, 3, 0, 2));

  ASSERT_TRUE(m.RunUntil([&] { return game.KicksThisGameOpp == 2; }, 60 * 12));
  auto kicks = m.EventsOf("kick");
  std::vector<nlohmann::json> opp;
  for (const auto& k : kicks) {
    if (k["side"] == "opp") opp.push_back(k);
  }
  ASSERT_EQ(opp.size(), 2u);
  EXPECT_FLOAT_EQ(opp[0]["x"].get<float>(), -1.2f);
  EXPECT_FLOAT_EQ(opp[0]["y"].get<float>(), 612);
  EXPECT_FLOAT_EQ(opp[1]["x"].get<float>(), 0);
  EXPECT_FLOAT_EQ(opp[1]["y"].get<float>(), 587.3f);
}

TEST(RecordedOpponentTest, ANameWithAListedWordIsShownMasked) {
  std::string record = kRecorded;
  record.replace(record.find("Kicker%20One"), 12, "Big%20DICK%20Kick");
  MatchGame m({.mode = std::nullopt, .opponentRecord = record});
  Game& game = m.GetGame();
  ASSERT_TRUE(m.RunUntil([&] { return m.Element(hud::kVersusMenu) && m.Element(hud::kVersusMenu)->ActiveSelf(); }, 120));
  // Lower-cased, the word's letters replaced, the rest kept.
  ASSERT_EQ(game.OppName.size(), 13u);
  EXPECT_EQ(game.OppName.substr(0, 4), "big ");
  EXPECT_EQ(game.OppName.substr(8), " kick");
  EXPECT_EQ(game.OppName.find_first_not_of("fanurdlt", 4), 8u);
  Node* versus = m.Element(hud::kVersusNameOpp);
  ASSERT_TRUE(versus);
  EXPECT_EQ(versus->Get<ui::Text>()->Content(), ToUpper(game.OppName));
}

TEST(RecordedOpponentTest, TheFirstKickComesAtItsRecordedTime) {
  MatchGame m({.mode = std::nullopt, .opponentRecord = kRecorded});
  Game& game = m.GetGame();
  ASSERT_TRUE(m.PlayStarted());
  ASSERT_TRUE(m.RunUntil([&] { return game.StartTime > 0; }, 10));
  double clockStart = game.StartTime;
  ASSERT_TRUE(m.RunUntil([&] { return game.KickedOpp; }, 60 * 5));
  EXPECT_NEAR(m.GetEngine().GetClock().Time() - clockStart, 2.5, 1.5 / 60);
}

TEST(RecordedOpponentTest, AResponseThatCannotBeReadChangesNothing) {
  const char* bad[] = {
      "",
      "1,5821,Kicker",                                  // no header
      "1,5821,Kicker,-734",                             // one part only
      "one,5821,Kicker,-734,,,,3,,,1,,,12,,,7,,,1,,,,2.5,0,600",
      "1,5821,Kicker,0,,,,3,,,1,,,12,,,7,,,1,,,,2.5,0,600",  // seed 0
      "1,5821,Kicker,5000,,,,3,,,1,,,12,,,7,,,1,,,,2.5,0,600",
      "1,5821,Kicker,,,,,3,,,1,,,12,,,7,,,1,,,,2.5,0,600",
  };
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(ParseRetrieveResponse(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  // A first launch in a language the game has no texts for opens the menus.
  MatchGame m({.mode = std::nullopt, .language = "Latin"});
  m.Frames(60);
  MenuState before = m.State();
  EXPECT_FALSE(StartMatch(m.GetGame(), "1,5821,Kicker,x,,,,3,,,1,,,12,,,7,,,1,,,,2.5,0,600"));
  m.Frames(200);
  EXPECT_EQ(m.State().GameMode, 0);
  EXPECT_EQ(m.State().IsSim, before.IsSim);
  EXPECT_EQ(m.State().RandomSeed, before.RandomSeed);
}

// A recorded opponent's mode decides whether the match has a clock, or is a
// match at all: 0 would be the menus, 9 and -9 have no clock (the match
// would never end), other negative modes are this device's own. Only the
// modes a match is played in are taken; those are played to their end.
TEST(RecordedOpponentTest, OnlyModesAMatchIsPlayedInAreTaken) {
  auto recorded = [](std::string_view mode) {
    return std::string(mode) + ",5821,Kicker,-734,,,,3,,,1,,,12,,,7,,,1,,,,2.5,0,600";
  };
  for (const char* mode : {"0", "9", "-9", "1000", "-1", "-2147483648", "2147483647"}) {
    std::string error;
    EXPECT_FALSE(ParseRetrieveResponse(recorded(mode), &error)) << mode;
    EXPECT_NE(error.find(std::string("mode ") + mode + " is not one a match is played in"), std::string::npos)
        << error;
  }
  // A live opponent's mode is clamped into [1, 999]; only 9 stays without a clock.
  EXPECT_FALSE(ParseRetrieveResponse("9,0,Live,-734,,,,3,,,1,,,12,,,7,,,1"));
  EXPECT_TRUE(ParseRetrieveResponse("-2147483648,0,Live,-734,,,,3,,,1,,,12,,,7,,,1"));

  // The game's own failure path: nothing starts.
  {
    MatchGame m({.mode = std::nullopt, .language = "Latin"});
    m.Frames(60);
    EXPECT_FALSE(StartMatch(m.GetGame(), recorded("9")));
    m.Frames(200);
    EXPECT_EQ(m.State().GameMode, 0);
  }
  for (int mode : {1, 999, -2}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(ParseRetrieveResponse(recorded(FormatInt(mode))));
    MatchGame m({.mode = std::nullopt, .bot = 0.9f, .opponentRecord = recorded(FormatInt(mode))});
    ASSERT_TRUE(m.RunUntil([&] { return !m.EventsOf("match").empty(); }, 60 * 300));
    EXPECT_EQ(m.EventsOf("match")[0]["mode"], mode);
    EXPECT_GE(m.EventsOf("match")[0]["duration"].get<double>(), 40);
  }
}

// A record is a few hundred bytes; anything past the limit is refused
// whole, before it is split.
TEST(RecordedOpponentTest, AResponseLongerThanARecordMayBeIsRefused) {
  std::string head = "1,5821,Kicker,-734,,,,3,,,1,,,12,,,7,,,1,,,,2.5,0,600";
  std::string log;
  while (head.size() + log.size() + 11 <= kMaxRecordBytes) log += ",,2.5,0,600";
  std::string atLimit = head + log;
  atLimit.append(kMaxRecordBytes - atLimit.size(), '0');  // the last kick's y grows to fill it
  ASSERT_EQ(atLimit.size(), kMaxRecordBytes);
  auto taken = ParseRetrieveResponse(atLimit);
  ASSERT_TRUE(taken);
  EXPECT_TRUE(ParseMatchAction(*taken->actionLog).complete);

  std::string error;
  EXPECT_FALSE(ParseRetrieveResponse(atLimit + "0", &error));
  EXPECT_EQ(error, "the response is 65537 bytes, more than the 65536 a match record may hold");
  ActionLog tooLong = ParseMatchAction(log + std::string(kMaxRecordBytes, '0'));
  EXPECT_FALSE(tooLong.complete);
  EXPECT_TRUE(tooLong.actions.empty());
  EXPECT_NE(tooLong.error.find("longer than the 65536"), std::string::npos) << tooLong.error;
}

TEST(RecordedOpponentTest, TheOwnRecordReadsBackAsARecordedOpponent) {
  std::string text = OwnRecordResponse(-1, "Swift Cat", 626, "0,,,0,,,0,,,1,,,1", "2.5,-1.2,612");
  EXPECT_EQ(text, "1,0,Swift%20Cat,626,,,,0,,,0,,,0,,,1,,,1,,,,2.5,-1.2,612");
  auto r = ParseRetrieveResponse(text);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->mode, 1);
  EXPECT_EQ(r->opponentName, "Swift Cat");
  EXPECT_EQ(r->seed, 626);
  EXPECT_EQ(r->header.size(), 5u);
  EXPECT_EQ(r->actionLog, "2.5,-1.2,612");
  // A match with no kicks still reads back: an empty log.
  auto empty = ParseRetrieveResponse(OwnRecordResponse(-2, "A", 5, "0,,,0,,,0,,,1,,,1", ""));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->actionLog, "");
}

TEST(MatchmakingTest, ALiveMatchSharesTheLargerSeedWithOppositeSigns) {
  auto live = [](int ownSeed, int theirSeed, int ownMode, int theirMode) {
    MenuState s;
    s.RandomSeed = ownSeed;
    s.NextMode = ownMode;
    RetrieveResponse r;
    r.seed = theirSeed;
    r.mode = theirMode;
    MatchStart start = ApplyRetrieveResponse(r, s);
    EXPECT_TRUE(start.retainSeed);
    EXPECT_FALSE(s.IsSim);
    return std::pair{s.RandomSeed, start.mode};
  };
  EXPECT_EQ(live(120, -850, 1, 1), std::pair(850, 1));
  EXPECT_EQ(live(-850, 120, 1, 1), std::pair(-850, 1));
  EXPECT_EQ(live(5, 7, 0, 3), std::pair(-7, 3));
  EXPECT_EQ(live(5, 7, 2000, 3), std::pair(-7, 999));
}

TEST(MatchmakingTest, ANewSeedIsNeverZeroAndIsHeldWhileRetained) {
  RandomStream random(3);
  MenuState s;
  std::set<int> seen;
  for (int i = 0; i < 5000; ++i) {
    GenerateRandom(s, random);
    ASSERT_NE(s.RandomSeed, 0);
    ASSERT_GE(s.RandomSeed, -1000);
    ASSERT_LT(s.RandomSeed, 1000);
    ASSERT_EQ(s.MyKey.size(), 3u);
    for (char c : s.MyKey) ASSERT_NE(kKeyCharacters.find(c), std::string_view::npos);
    seen.insert(s.RandomSeed);
  }
  EXPECT_GT(seen.size(), 1500u);
  s.RetainingRandomSeed = true;
  MenuState held = s;
  GenerateRandom(s, random);
  EXPECT_EQ(s.RandomSeed, held.RandomSeed);
  EXPECT_EQ(s.MyKey, held.MyKey);
}

TEST(FakeSearchTest, CountsUpToItsMatchesAndStops) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    RandomStream random(seed);
    FakeSearch search(random);
    EXPECT_EQ(search.Text(), "0/0");
    ASSERT_GE(search.ToFind(), 3);
    ASSERT_LE(search.ToFind(), 8);
    int frames = 0;
    while (search.Step(1.0f / 60, random)) ASSERT_LT(++frames, 60 * 60);
    EXPECT_EQ(search.Found(), search.ToFind());
    std::string done = search.Text();
    EXPECT_EQ(done.substr(0, done.find('/')), std::to_string(search.ToFind()));
    EXPECT_FALSE(search.Step(1.0f / 60, random));
    EXPECT_EQ(search.Text(), done);
  }
}

TEST(FakeSearchTest, StartedTwiceRunsOnce) {
  MatchGame m({.mode = -2});
  m.Frames(2);
  m.GetGame().RestartFakeFindMatch();
  m.GetGame().RestartFakeFindMatch();
  m.Frames(1);
  EXPECT_EQ(m.GetGame().Running("FakeFindMatch"), 1);
}

}  // namespace
}  // namespace kv::match_test
