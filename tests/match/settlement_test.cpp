// The settlement of a finished match: the figures from the score and the
// streak, and whole matches played by the bot through the app's own
// settlement, its screen and the play entry leaving it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "career/career_settlement.h"
#include "career/score_reports.h"
#include "career/ticker_names.h"
#include "match/frame_names.h"
#include "menus/element_names.h"
#include "storage/saver.h"
#include "tests/match/match_fixture.h"

namespace kv {
namespace {

using match_test::MatchGame;
using match_test::MatchOptions;

TEST(SettlementTest, FiguresFollowTheScoreAndTheStreak) {
  struct Case {
    int you;
    bool won;
    int streak;
    int scoreXP, winBonus, streakBonus, xp, gold;
  } cases[] = {
      {9, true, 1, 30, 50, 10, 90, 26},    // a first win
      {15, true, 8, 50, 50, 80, 180, 34},  // the streak's bonus tops out at 80
      {21, true, 30, 50, 50, 80, 180, 34}, // and the score's at 15
      {0, false, 0, 0, 0, 0, 0, 4},
      {14, false, 0, 47, 0, 0, 47, 12},    // 46.67 to the nearest
      {-3, false, 0, 0, 0, 0, 0, 4},
  };
  for (const Case& c : cases) {
    SettlementFigures f = SettlementFor(c.you, c.won, c.streak);
    EXPECT_EQ(f.scoreXP, c.scoreXP) << c.you;
    EXPECT_EQ(f.winBonus, c.winBonus) << c.you;
    EXPECT_EQ(f.streakBonus, c.streakBonus) << c.you;
    EXPECT_EQ(f.xp, c.xp) << c.you;
    EXPECT_EQ(f.gold, c.gold) << c.you;
  }
  // To the nearest: 10 exactly, 3.33 down.
  EXPECT_EQ(ScoreXP(3), 10);
  EXPECT_EQ(ScoreXP(1), 3);
}

class RecordingReports : public ScoreReports {
 public:
  void Achievement(std::string_view id, float progress) override { achievements.emplace_back(id, progress); }
  void PostScore(std::string_view, int, int) override {}
  void ReportGameServicesScore(std::string_view, int) override {}

  std::vector<std::pair<std::string, float>> achievements;
};

std::string TextOf(MatchGame& m, std::string_view name) {
  Node* n = m.Element(name);
  auto* t = n ? n->Get<ui::Text>() : nullptr;
  return t ? t->Content() : "";
}

// Matches played one after the other: each settlement line follows the
// figures for its score and the streak carried from the one before, the
// gold held is their sum, and the first win sets "wins1" to the wins
// before it.
TEST(SettlementTest, MatchesInARowAreSettledAndLeftByThemselves) {
  RecordingReports reports;
  MatchOptions o;
  o.mode = -1;
  o.bot = 0.8f;
  o.ownSettlement = true;
  o.reports = &reports;
  MatchGame m(o);
  Saver& saver = m.App().GetSaver();

  // The first game-over screen while it counts and once it has counted.
  ASSERT_TRUE(m.RunUntil([&] { return !m.EventsOf("settlement").empty(); }, 20000));
  const nlohmann::json first = m.EventsOf("settlement")[0];
  EXPECT_TRUE(m.Element(frame::kGameOverMenu)->ActiveSelf());
  EXPECT_EQ(TextOf(m, "GameOverHeaderText"), first["won"] == true ? "VICTORY" : "DEFEAT");
  EXPECT_EQ(TextOf(m, "GameOverStatValues2"), std::to_string(first["scoreXP"].get<int>()));
  ASSERT_TRUE(m.RunUntil([&] { return m.GetGame().GameOverCounted; }, 400));
  EXPECT_EQ(TextOf(m, frame::kGameOverFinalCurrency), "+" + std::to_string(first["gold"].get<int>()));
  EXPECT_EQ(TextOf(m, ticker::kTickerCurrencyText), std::to_string(first["currency"].get<int>()));

  ASSERT_TRUE(m.RunUntil([&] { return m.EventsOf("settlement").size() >= 3; }, 40000));
  int streak = 0, gold = 0, wins = 0;
  for (const nlohmann::json& e : m.EventsOf("settlement")) {
    const bool won = e["won"].get<bool>();
    EXPECT_EQ(won, e["yourScore"].get<int>() > e["oppScore"].get<int>());
    streak = won ? streak + 1 : 0;
    wins += won;
    SettlementFigures f = SettlementFor(e["yourScore"], won, streak);
    EXPECT_EQ(e["scoreXP"], f.scoreXP);
    EXPECT_EQ(e["streakBonus"], f.streakBonus);
    EXPECT_EQ(e["xp"], f.xp);
    EXPECT_EQ(e["gold"], f.gold);
    gold += f.gold;
    EXPECT_EQ(e["currency"], gold);
  }
  const int settled = static_cast<int>(m.EventsOf("settlement").size());
  EXPECT_EQ(saver.GetInt("Currency"), gold);
  EXPECT_EQ(saver.GetInt("WinStreak"), streak);
  EXPECT_EQ(saver.GetInt("gamesPlayed"), settled);
  EXPECT_EQ(saver.GetInt("totalWins"), wins);
  EXPECT_EQ(saver.GetInt("totalLosses"), settled - wins);
  ASSERT_GT(wins, 0);
  std::vector<float> winsAchievement;
  for (const auto& [id, progress] : reports.achievements) {
    if (id == "wins1") winsAchievement.push_back(progress);
  }
  ASSERT_EQ(static_cast<int>(winsAchievement.size()), wins);
  EXPECT_EQ(winsAchievement[0], 0);  // the count before the first win
}

// The XP bar runs 1.5 s from where the level stood to where it stands
// now; once a level was gained it starts from empty, as the level it fills
// is the new one.
TEST(SettlementTest, TheXPBarFillsFromEmptyAfterALevelGained) {
  struct Case {
    bool gained;
    float before, after;
  } cases[] = {
      {true, 0.8f, 0.3f},
      {false, 0.2f, 0.6f},
  };
  for (const Case& c : cases) {
    MatchOptions o;
    o.bot = 0.8f;
    MatchGame m(o);
    Settled& answer = m.SettlementAnswer();
    answer.won = true;
    answer.levelBefore = 4;
    answer.level = c.gained ? 5 : 4;
    answer.progressBefore = c.before;
    answer.progress = c.after;
    // A count-up longer than the bar, so the screen stays up all along.
    answer.figures.gold = 200;
    answer.figures.xp = 200;
    ASSERT_TRUE(m.RunUntil([&] { return !m.Settlements().empty(); }, 20000)) << c.gained;
    auto fill = [&] { return m.Element("GameOverFill")->LocalScale().x; };
    const float from = c.gained ? 0.0f : c.before;
    EXPECT_FLOAT_EQ(fill(), from) << c.gained;
    float last = fill();
    for (int frame = 1; frame <= 45; ++frame) {
      m.Frames(1);
      EXPECT_GE(fill(), last) << c.gained << " frame " << frame;
      EXPECT_LE(fill(), c.after + 1e-6f) << c.gained << " frame " << frame;
      last = fill();
    }
    // Half-way through its time, half-way there.
    EXPECT_NEAR(fill(), from + (c.after - from) / 2, 0.02f) << c.gained;
    m.Frames(50);
    EXPECT_FLOAT_EQ(fill(), c.after) << c.gained;
  }
}

// The first win lifts a fresh player a level: the rank-up notice shows over
// the game-over screen (drawn after it), and under the popups.
TEST(SettlementTest, TheRankUpNoticeShowsOverTheGameOverScreen) {
  MatchOptions o;
  o.bot = 0.8f;
  o.ownSettlement = true;
  MatchGame m(o);
  ASSERT_TRUE(m.RunUntil([&] { return !m.EventsOf("settlement").empty(); }, 20000));
  ASSERT_EQ(m.EventsOf("settlement")[0]["level"], 2);
  Node* notice = m.Element(ticker::kRankedUpMenu);
  Node* screen = m.Element(frame::kGameOverMenu);
  Node* popup = m.Element(names::kPopup);
  ASSERT_TRUE(notice && screen && popup);
  EXPECT_TRUE(notice->ActiveInHierarchy());
  EXPECT_TRUE(screen->ActiveInHierarchy());
  ASSERT_EQ(notice->Parent(), screen->Parent());
  ASSERT_EQ(notice->Parent(), popup->Parent());
  EXPECT_GT(notice->SiblingIndex(), screen->SiblingIndex());
  EXPECT_LT(notice->SiblingIndex(), popup->SiblingIndex());
}

// The double-gold video: watched to the end it pays the match's gold once
// more, once; given up, nothing. Either way the game goes back to the menus.
TEST(SettlementTest, AWatchedVideoPaysTheMatchsGoldOnceMore) {
  for (bool completed : {true, false}) {
    MatchOptions o;
    o.mode = -1;
    o.bot = 0.8f;
    o.ownSettlement = true;
    MatchGame m(o);
    Saver& saver = m.App().GetSaver();
    ASSERT_TRUE(m.RunUntil([&] { return m.GetGame().GameOverCounted; }, 20000));
    const int gold = m.EventsOf("settlement")[0]["gold"].get<int>();
    const int before = saver.GetInt("Currency");
    ASSERT_GT(gold, 0);
    m.GetGame().GetNode().Send("FinishedRewardedVideo", completed);
    EXPECT_EQ(saver.GetInt("Currency"), before + (completed ? gold : 0)) << completed;
    m.GetGame().GetNode().Send("FinishedRewardedVideo", true);
    EXPECT_EQ(saver.GetInt("Currency"), before + (completed ? gold : 0)) << completed;
    EXPECT_TRUE(m.State().LoadingGame || m.State().GameMode == 0) << completed;
  }
}

}  // namespace
}  // namespace kv
