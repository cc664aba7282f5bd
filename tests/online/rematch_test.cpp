// The rematch after a match against a recorded opponent: the simulated
// opponent's answer, its patience, the queue of its records and the
// player's early press; the screen's speech and button.
#include <gtest/gtest.h>

#include "online/matchmaking.h"
#include "online/rematch.h"
#include "tests/match/match_fixture.h"
#include "tests/online/test_web.h"

namespace kv::online_test {
namespace {

using match_test::MatchGame;
using match_test::MatchOptions;

// Plays the rematch offer on the game's clock with a fake web that the tests answer by hand. A
// test fixes the opponent's draws and begins the process, which asks for another record unless one
// is queued or the opponent is live. It then answers and runs past the thinking time. The response
// goes from 0, undecided, to 1 for an offer or -1 for a refusal, and speech and button follow it.
// RematchReset comes before another round on the same game. The record text built here carries the
// id and seed that an accepted rematch puts into the menu state.
std::string Record(int id, int seed) {
  return "1," + std::to_string(id) + ",Rival," + std::to_string(seed) +
         ",,,,3,,,1,,,12,,,7,,,1,,,,.63,12.2,656.6,,2.18,35.8,700.3,,2.27,41.9,613.5";
}

struct RematchGame {
  RematchGame() : game(Options()) {
    // The menus up: the first load (which resets the rematch) is over.
    game.RunUntil([this] {
      Node* main = game.Element("MainMenu");
      return main && main->ActiveSelf() && game.GetMenus().Running("LoadGame") == 0;
    });
    // As after a match against record 40 of a recorded opponent.
    MenuState& s = game.State();
    s.IsSim = true;
    s.NextMode = 1;
    s.OpponentDatabaseID = 40;
  }
  // Runs while the game member is still being built, so it may use the web but not the game.
  MatchOptions Options() {
    MatchOptions o;
    o.mode = std::nullopt;
    o.web = &web;
    o.serverUrl = "http://kickvale.test";
    o.ownSettlement = true;
    o.ownLive = true;
    return o;
  }
  Rematch& R() { return *game.App().Camera()->Get<Rematch>(); }
  std::string Speech() { return game.Element("GameOverSpeech")->Get<ui::Text>()->Content(); }
  bool ButtonOn() { return game.Element("GameOverRematch")->Get<ui::Selectable>()->Interactable(); }
  double Now() { return game.GetEngine().GetClock().Time(); }
  // Counts game time, not wall time, and stops on the first frame at or past the end. It can
  // overshoot by part of a frame, so the tests check a little before and after each limit.
  void RunFor(double seconds) {
    const double end = Now() + seconds;
    game.RunUntil([&] { return Now() >= end; }, 100000);
  }
  // The draws are thinking time, patience and willingness. They must be in place before the
  // process begins, which would otherwise draw its own.
  void Begin(RematchDraws draws) {
    R().nextDraws = draws;
    R().RematchProcessBegan();
  }
  // Declared before the game, which holds a pointer to it: members are built in this order and
  // destroyed in reverse, so the web outlives the game.
  FakeWeb web;
  MatchGame game;
};

TEST(RematchTest, AboutOneOpponentInFiveGivesUpAndTheDrawsKeepTheirRanges) {
  RandomStream random(25);
  int givesUp = 0;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    RematchDraws d = DrawRematch(random);
    ASSERT_TRUE(d.thinking >= 0.5f && d.thinking <= 10) << d.thinking;
    ASSERT_TRUE(d.patience >= 6 && d.patience <= 25) << d.patience;
    givesUp += d.willingness < kGiveUpBelow;
  }
  // With 20000 draws the standard error of a 0.2 share is about 0.003, so 0.015 leaves wide room
  // while still catching a wrong threshold.
  EXPECT_NEAR(static_cast<double>(givesUp) / kDraws, 0.2, 0.015);
}

TEST(RematchTest, AnUnwillingOpponentGivesUpAfterThinkingWithoutAnOffer) {
  RematchGame g;
  g.Begin({2, 10, 0.1f});
  EXPECT_EQ(g.web.To("GameRetrieve.php"), 1);
  EXPECT_EQ(g.web.Field(0, "OpponentDatabaseID"), "40");
  // A good record is delivered, so the refusal that follows comes from the willingness of 0.1 and
  // not from a missing record.
  g.web.Answer(0, Record(41, -300));
  g.RunFor(1.9);
  EXPECT_EQ(g.R().Response(), 0);
  EXPECT_EQ(g.Speech(), "...");
  g.RunFor(0.2);
  EXPECT_EQ(g.R().Response(), -1);
  EXPECT_EQ(g.Speech(), "I give up!");
  EXPECT_FALSE(g.ButtonOn());
  EXPECT_FALSE(g.game.State().IsRematch);
  // The reset of the next load puts the screen back.
  g.R().RematchReset();
  EXPECT_EQ(g.Speech(), "...");
  EXPECT_TRUE(g.ButtonOn());
}

// The offer comes at 1 s and its patience of 6 s runs from there, so it ends at 7 s: still open at
// about 6.9 s, withdrawn by 7.2 s.
TEST(RematchTest, AnOfferNotTakenWithinItsPatienceIsWithdrawn) {
  RematchGame g;
  g.Begin({1, 6, 0.9f});
  g.web.Answer(0, Record(41, -300));
  g.RunFor(1.1);
  EXPECT_EQ(g.R().Response(), 1);
  EXPECT_EQ(g.Speech(), "Play again?");
  EXPECT_TRUE(g.ButtonOn());
  g.RunFor(5.8);
  EXPECT_EQ(g.R().Response(), 1);
  g.RunFor(0.3);
  EXPECT_EQ(g.R().Response(), -1);
  EXPECT_EQ(g.Speech(), "I give up!");
  EXPECT_FALSE(g.ButtonOn());
  // A press now starts nothing.
  g.game.GetGame().GetNode().Send("ButtonWasPressed", std::string("GameOverRematch"));
  g.RunFor(1);
  EXPECT_FALSE(g.game.State().IsRematch);
  EXPECT_FALSE(g.game.State().FoundOpponent);
}

TEST(RematchTest, AFailedOrEmptyRecordRequestMakesTheOpponentGiveUp) {
  // First a failed request, then one that succeeds with an empty body. The willingness of 0.9
  // would have accepted, so the missing record decides both.
  for (const char* error : {"HTTP 500", ""}) {
    RematchGame g;
    g.Begin({1, 10, 0.9f});
    g.web.Answer(0, "", error);
    g.RunFor(1.1);
    EXPECT_EQ(g.R().Response(), -1) << error;
  }
}

TEST(RematchTest, ThreeRecordsGiveTwoMoreRematchesWithoutAskingAgain) {
  RematchGame g;
  g.Begin({0.5f, 10, 0.9f});
  g.web.Answer(0, Record(41, -300) + ",,,,,,,," + Record(42, -301) + ",,,,,,,," + Record(43, -302));
  g.RunFor(0.6);
  EXPECT_EQ(g.R().Response(), 1);
  // The first of the three records serves this offer; the other two wait in the queue.
  EXPECT_EQ(g.R().Queue().size(), 2u);
  for (std::size_t left : {std::size_t{1}, std::size_t{0}}) {
    // The reset clears the response and the screen but keeps the queued records, which the next
    // rounds use without a web answer.
    g.R().RematchReset();
    g.Begin({0.5f, 10, 0.9f});
    g.RunFor(0.6);
    EXPECT_EQ(g.R().Response(), 1);
    EXPECT_EQ(g.R().Queue().size(), left);
    EXPECT_EQ(g.web.To("GameRetrieve.php"), 1) << "asked the server again";
  }
  // The queue is spent: the next one asks.
  g.R().RematchReset();
  g.Begin({0.5f, 10, 0.9f});
  EXPECT_EQ(g.web.To("GameRetrieve.php"), 2);
}

// The press comes at about 1 s and the offer at 3 s. The press is remembered, and the match is
// found between the checks at about 2.9 s and 3.1 s without another press.
TEST(RematchTest, PressingBeforeTheOfferStartsTheRematchWhenItArrives) {
  RematchGame g;
  g.Begin({3, 10, 0.9f});
  g.web.Answer(0, Record(41, -300));
  g.RunFor(1);
  g.game.GetGame().GetNode().Send("ButtonWasPressed", std::string("GameOverRematch"));
  g.game.Frames(2);
  EXPECT_TRUE(g.R().WaitingForRematch());
  EXPECT_FALSE(g.ButtonOn()) << "the button is not disabled a frame after the press";
  // A second press changes nothing.
  g.game.GetGame().GetNode().Send("ButtonWasPressed", std::string("GameOverRematch"));
  EXPECT_FALSE(g.game.State().FoundOpponent);
  g.RunFor(1.9);
  EXPECT_FALSE(g.game.State().FoundOpponent);
  g.RunFor(0.2);
  EXPECT_TRUE(g.game.State().FoundOpponent);
  EXPECT_TRUE(g.game.State().IsRematch);
  EXPECT_EQ(g.game.State().OpponentDatabaseID, 41);
  // The record carries the seed as -300; the match gets it as 300.
  EXPECT_EQ(g.game.State().RandomSeed, 300);
}

TEST(RematchTest, ALiveOpponentGetsTheRequestAndTheRefusalAsMessages) {
  RematchGame g;
  g.game.State().IsSim = false;
  g.game.State().GameMode = 1;
  g.Begin({1, 10, 0.9f});
  EXPECT_EQ(g.web.To("GameRetrieve.php"), 0);
  // Twice the thinking time of 1 s, so a simulated answer would have shown by now.
  g.RunFor(2);
  EXPECT_EQ(g.R().Response(), 0) << "the simulated opponent answered for a live one";
  g.game.GetGame().GetNode().Send("RematchRequestedByOpponent", std::string());
  g.game.Frames(1);
  EXPECT_EQ(g.Speech(), "Play again?");
  g.game.GetGame().GetNode().Send("RematchDeniedByOpponent");
  EXPECT_EQ(g.Speech(), "I give up!");
  g.game.State().GameMode = 0;
}

}  // namespace
}  // namespace kv::online_test
