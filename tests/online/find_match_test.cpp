// The search for a recorded opponent and the report of the own record, in
// a headless game whose web layer answers when the test says.
#include <gtest/gtest.h>

#include "online/find_match.h"
#include "online/matchmaking.h"
#include "online/rematch.h"
#include "sim/text_codec.h"
#include "tests/match/match_fixture.h"
#include "tests/online/test_web.h"

namespace kv::online_test {
namespace {

using match_test::MatchGame;
using match_test::MatchOptions;

// Drives the search for a recorded opponent, and the report of a finished match, in a headless
// game. Sending "FindMatch" to the game's node puts a request in the fake web layer's list; the
// test then runs frames, answers that request by its index, and reads the game state, the overlay,
// the popup and the search counters. Times are read from the engine's clock, so a wait passes only
// as frames are run. The last test steps the wait rule by itself, without a game.
constexpr std::string_view kServer = "http://kickvale.test";
// A recorded opponent as the server answers (seed -734).
constexpr std::string_view kRecorded =
    "1,5821,Kicker%20One,-734,,,,3,,,1,,,12,,,7,,,1,,,,.63,12.2,656.6,,2.18,35.8,700.3,,2.27,41.9,613.5";

struct OnlineGame {
  explicit OnlineGame(MatchOptions o = {}) : game(Options(std::move(o), web)) {
    // The menus up: the first load (which hides any overlay) is over.
    game.RunUntil([this] {
      Node* main = game.Element("MainMenu");
      return main && main->ActiveSelf() && game.GetMenus().Running("LoadGame") == 0;
    });
  }
  // Overrides these fields whatever the caller set: with no mode given the game stays in the
  // menus, and its requests go to the given web layer.
  static MatchOptions Options(MatchOptions o, FakeWeb& web) {
    o.mode = std::nullopt;
    o.web = &web;
    o.serverUrl = std::string(kServer);
    o.ownSettlement = true;
    o.ownLive = true;
    o.launchedBefore = true;
    return o;
  }
  Matchmaking& Search() { return *game.App().Camera()->Get<Matchmaking>(); }
  double Now() { return game.GetEngine().GetClock().Time(); }
  bool OverlayShown() {
    Node* loading = game.GetMenus().LoadingMenu();
    return loading && loading->ActiveSelf();
  }
  // Runs to `t` seconds after `from`.
  void RunTo(double from, double t) {
    game.RunUntil([&] { return Now() - from >= t; }, 100000);
  }
  // Declared before the game because the game's options hold a pointer to it: it is built first
  // and destroyed last.
  FakeWeb web;
  MatchGame game;
};

TEST(FindMatchTest, TheRetrieveCarriesThePlayerAndAnEarlyAnswerWaitsOutTheMinimum) {
  OnlineGame g;
  g.game.GetGame().GetNode().Send("FindMatch", 1);
  const double start = g.Now();
  // No frame has run since the message, so the request goes out within the Send itself.
  ASSERT_EQ(g.web.sent.size(), 1u);
  EXPECT_EQ(g.web.sent[0].url, std::string(kServer) + "/System/Kickvale/GameRetrieve.php");
  const std::pair<const char*, const char*> fields[] = {
      {"SystemName", "Kickvale"}, {"GameMode", "1"}, {"OpponentDatabaseID", "0"}, {"Advantage", "0"},
      {"Level", "1"},             {"Wins", "0"},     {"Losses", "0"},           {"DeviceID", "headless.device"}};
  for (const auto& [name, value] : fields) EXPECT_EQ(g.web.Field(0, name), value) << name;
  g.game.Frames(1);
  EXPECT_TRUE(g.OverlayShown());

  // 0.3 s is below the smallest minimum wait accepted here (0.5 s), so the answer is early
  // whichever minimum this search got.
  g.RunTo(start, 0.3);
  g.web.Answer(0, std::string(kRecorded));
  const float minimum = g.Search().LastMinimumWait();
  ASSERT_GE(minimum, 0.5f);
  ASSERT_LE(minimum, 5.0f);
  g.game.RunUntil([&] { return g.game.State().FoundOpponent; }, 1000);
  // Held until the minimum, then at once.
  EXPECT_GE(g.Now() - start, minimum - 1e-6);
  // The small margin is for the frame on which the wait is noticed to be over.
  EXPECT_LT(g.Now() - start, minimum + 0.05);
  EXPECT_FALSE(g.OverlayShown());
  // The record's seed -734 is negated for the replay.
  EXPECT_EQ(g.game.State().RandomSeed, 734);
  EXPECT_TRUE(g.game.State().IsSim);
  EXPECT_EQ(g.game.State().OpponentName, "Kicker One");
  EXPECT_EQ(g.Search().SearchesFound(), 1);
  EXPECT_EQ(g.game.PopupShown(), "");

  // The versus screen: both kickers' levels and balls (the record's ball
  // is 3, its level 7; the player's is the equipped ball 0 at level 1).
  g.game.Frames(2);
  ASSERT_TRUE(g.game.Element("VersusMenu")->ActiveSelf());
  auto text = [&](std::string_view name) { return g.game.Element(name)->Get<ui::Text>()->Content(); };
  EXPECT_TRUE(text("VersusRankOpp").ends_with("(7)")) << text("VersusRankOpp");
  EXPECT_TRUE(text("VersusRankYou").ends_with("(1)")) << text("VersusRankYou");
  EXPECT_EQ(text("VersusBallNameOpp"), "MEADOW");
  EXPECT_EQ(text("VersusBallNameYou"), "SANDLOT");
  for (const char* ball : {"VersusBallYou", "VersusBallOpp"}) {
    EXPECT_NE(g.game.Element(ball)->Get<ui::Image>()->Texture(), nullptr) << ball;
  }
  // Each ball in its own leather: ball 0 is brown, ball 3 another colour.
  auto middle = [&](const char* ball) {
    // Samples a point six rows off the centre of the picture, well inside the ball, so that the
    // leather's colour is compared and not the surroundings.
    const auto& picture = g.game.Element(ball)->Get<ui::Image>()->Texture();
    return picture->Pixel(picture->width / 2, picture->height / 2 + 6);
  };
  EXPECT_NE(middle("VersusBallYou"), middle("VersusBallOpp"));
  // A transparent corner pixel shows that the picture is cut to the ball's outline.
  EXPECT_EQ(g.game.Element("VersusBallYou")->Get<ui::Image>()->Texture()->Pixel(0, 0).a, 0) << "a square, not a ball";
}

TEST(FindMatchTest, FailedSearchesTellTheFailureAndStayInTheMenus) {
  struct Case {
    const char* what;
    bool answer;
    std::string body, error;
  } cases[] = {
      {"an error", true, "", "HTTP 500"},
      {"an empty body", true, "", ""},
      {"a body that is no match", true, "0,not a record", ""},
      {"no answer in 20 s", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new game for each case, so counters and popups start afresh.
    OnlineGame g;
    g.game.GetGame().GetNode().Send("FindMatch", 1);
    const double start = g.Now();
    if (c.answer) g.web.Answer(0, c.body, c.error);
    // A failed answer is also held until the minimum wait, which is at most 5 s, so 5.1 s is past
    // it in every case. With no answer, 19.9 s and 20.1 s stand on either side of the 20 s limit.
    g.RunTo(start, c.answer ? 5.1 : 19.9);
    if (!c.answer) {
      EXPECT_TRUE(g.OverlayShown()) << "gave up before the limit";
      g.RunTo(start, 20.1);
    }
    EXPECT_FALSE(g.OverlayShown());
    EXPECT_EQ(g.game.PopupShown(), "No match found / Something went wrong. Please try again later.");
    // The search was asked for with mode 1; a failure leaves the mode at 0.
    EXPECT_EQ(g.game.State().GameMode, 0);
    EXPECT_FALSE(g.game.State().FoundOpponent);
    EXPECT_EQ(g.Search().SearchesFailed(), 1);
  }
}

TEST(FindMatchTest, ExitAbandonsTheSearchSilentlyAndTheNextSearchIsNotEndedByIt) {
  OnlineGame g;
  g.game.GetGame().GetNode().Send("FindMatch", 1);
  const double start = g.Now();
  g.RunTo(start, 0.2);
  // The overlay's close area, as the framework reports its press.
  g.game.GetMenus().SetSelectedButton("EXIT");
  g.game.Frames(2);
  EXPECT_FALSE(g.OverlayShown());
  EXPECT_TRUE(g.web.sent[0].Dropped()) << "the abandoned request is still held";
  // A valid record arriving after the exit must change nothing. Running on to 6 s passes the
  // longest minimum wait, so a search still alive would have taken it by then.
  g.web.Answer(0, std::string(kRecorded));
  g.RunTo(start, 6);
  EXPECT_FALSE(g.game.State().FoundOpponent);
  EXPECT_EQ(g.game.PopupShown(), "");
  EXPECT_EQ(g.Search().SearchesAbandoned(), 1);

  // The name stays "EXIT" until the next press; the next search clears it.
  ASSERT_EQ(g.game.GetMenus().SelectedButton(), "EXIT");
  g.game.GetGame().GetNode().Send("FindMatch", 1);
  g.game.Frames(3);
  EXPECT_TRUE(g.OverlayShown());
  // Index 1 is the second search's request; the abandoned one keeps its place at index 0.
  g.web.Answer(1, std::string(kRecorded));
  g.game.RunUntil([&] { return g.game.State().FoundOpponent; }, 1000);
  EXPECT_TRUE(g.game.State().FoundOpponent);
}

TEST(FindMatchTest, OnlyALogLongerThanAHundredCharactersIsReported) {
  OnlineGame g;
  MatchSummary summary;
  summary.mode = -1;
  summary.seed = -12;
  summary.recordHeader = "3,,,1,,,12,,,7,,,1";
  // The two lengths stand on either side of the limit: 100 sends nothing, 101 sends the one
  // report, which is therefore at index 0.
  for (std::size_t length : {std::size_t{100}, std::size_t{101}}) {
    summary.recordAction = std::string(length, '1');
    g.Search().ReportYourSimData(summary);
  }
  ASSERT_EQ(g.web.To("GameReport.php"), 1);
  const FakeWeb::Sent& sent = g.web.sent.back();
  EXPECT_EQ(sent.url, std::string(kServer) + "/System/Kickvale/GameReport.php");
  EXPECT_EQ(g.web.Field(0, "MatchAction").size(), 101u);
  // The summary's mode -1 goes out as 1, while the seed -12 keeps its sign.
  EXPECT_EQ(g.web.Field(0, "GameMode"), "1");
  EXPECT_EQ(g.web.Field(0, "RandomSeed"), "-12");
  EXPECT_EQ(g.web.Field(0, "MatchPrefix"), summary.recordHeader);
  // The name is already form-encoded in the field itself.
  EXPECT_EQ(g.web.Field(0, "PlayerName"), FormEncode(g.game.GetMenus().PlayerName()));
  // The report is kept in flight until it ends.
  EXPECT_FALSE(sent.Dropped());
  g.web.Answer(0, "1");
  g.game.Frames(2);
  // Once answered, the report is let go within two frames.
  EXPECT_TRUE(g.web.sent[0].Dropped());
}

TEST(FindMatchTest, TheWaitEndsAtTheLaterOfAnswerAndMinimumAndAtTheLimit) {
  struct Case {
    // Seconds; an answerAt of -1 means that no answer comes and the player leaves instead.
    float minimum, answerAt;
    float ends;  // -1: abandoned at 1 s
  } cases[] = {{0.5f, 0.3f, 0.5f}, {2, 3, 3}, {5, 30, 20}, {3, -1, 1}};
  for (const Case& c : cases) {
    SearchWait wait(c.minimum);
    float t = 0;
    const float dt = 1.0f / 60;
    while (wait.Step(dt, c.answerAt >= 0 && t + dt >= c.answerAt, c.answerAt < 0 && t >= 1)) t += dt;
    // An abandoned wait is timed by the loop's own t, the others by Waited(). The tolerance of
    // 0.02 s is just over one step of 1/60 s, as an end can only fall on a step.
    EXPECT_NEAR(c.answerAt < 0 ? t : wait.Waited(), c.ends, 0.02f) << c.minimum << " " << c.answerAt;
    EXPECT_EQ(wait.Abandoned(), c.answerAt < 0);
  }
}

}  // namespace
}  // namespace kv::online_test
