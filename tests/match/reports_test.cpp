// The leaderboards and achievements on the device: the counters and high
// scores with their posts, the achievements' progress and completion, and
// the game services of the desktop (signed in once the player has a name).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/career_progress.h"
#include "career/leaderboard_screen.h"
#include "career/score_reports.h"
#include "engine/engine.h"
#include "platform/headless/headless_backend.h"
#include "storage/saver.h"
#include "tests/match/match_fixture.h"

namespace kv {
namespace {

struct Post {
  std::string name;
  int board, score;
  bool operator==(const Post&) const = default;
};

class RecordingBoard : public ServerBoard {
 public:
  explicit RecordingBoard(std::vector<Post>& posts) : posts_(posts) {}
  void PostScore(std::string_view name, int board, int score) override {
    posts_.push_back({std::string(name), board, score});
  }

 private:
  std::vector<Post>& posts_;
};

class Purse : public NullCareerProgress {
 public:
  explicit Purse(Log& log) : NullCareerProgress(log) {}
  void AddCurrency(int amount) override { paid += amount; }
  int paid = 0;
};

class ReportsTest : public ::testing::Test {
 protected:
  ReportsTest() : engine_(Options()), saver_(engine_), purse_(engine_.GetLog()) {
    saver_.Open();
    saver_.Set("PlayerName", "Kicker One");
    reports_ = std::make_unique<CareerReports>(engine_.GetLog(), saver_, purse_, std::make_unique<RecordingBoard>(posts_));
  }
  EngineOptions Options() {
    EngineOptions o;
    o.dataDirectory = device_.DataDirectory();
    return o;
  }

  HeadlessBackend device_;
  Engine engine_;
  Saver saver_;
  Purse purse_;
  std::vector<Post> posts_;
  std::unique_ptr<CareerReports> reports_;
};

TEST_F(ReportsTest, CountsAndHighScoresPostEachNewValue) {
  saver_.Set("level", 7);
  EXPECT_FALSE(reports_->HighScore("level", 7));
  EXPECT_TRUE(posts_.empty());
  EXPECT_EQ(saver_.GetInt("level"), 7);

  // A match of twelve kicks: twelve forms with the running values.
  std::vector<Post> expected;
  for (int i = 1; i <= 12; ++i) {
    EXPECT_TRUE(reports_->Score("kicks"));
    expected.push_back({"Kicker One", 6, i});
  }
  EXPECT_EQ(saver_.GetInt("kicks"), 12);
  EXPECT_EQ(posts_, expected);
  EXPECT_EQ(reports_->Leaderboards()[5].Score, 12);
  // The desktop's services hold the same value, as the player is signed in.
  EXPECT_EQ(reports_->ServicesScore(reports_->Leaderboards()[5].GameServicesID), 12);

  EXPECT_TRUE(reports_->HighScore("level", 9));
  EXPECT_EQ(posts_.back(), (Post{"Kicker One", 3, 9}));

  // Ids that are no board: nothing stored, nothing posted.
  posts_.clear();
  EXPECT_FALSE(reports_->Score("careerCoins", 26));
  EXPECT_FALSE(reports_->Score("highScore", 3));
  EXPECT_EQ(saver_.GetInt("careerCoins"), 0);
  EXPECT_TRUE(posts_.empty());

  // Without the setting nothing goes to the server board; the value counts.
  reports_->Settings.UseTovaluneLeaderboards = false;
  EXPECT_TRUE(reports_->Score("goals", 2));
  EXPECT_TRUE(posts_.empty());
  EXPECT_EQ(saver_.GetInt("goals"), 2);
}

TEST_F(ReportsTest, AchievementsClampCompleteOnceAndPayWhenSet) {
  reports_->Settings.PayOutAchievementValue = true;
  reports_->Achievement("level1", 50);
  EXPECT_FLOAT_EQ(saver_.GetFloat("level1"), 50);
  EXPECT_FALSE(saver_.GetBoolean("level1LocalReported"));
  EXPECT_EQ(purse_.paid, 0);

  reports_->Achievement("level1", 120);  // clamped to 100: complete
  EXPECT_FLOAT_EQ(saver_.GetFloat("level1"), 100);
  EXPECT_TRUE(saver_.GetBoolean("level1LocalReported"));
  EXPECT_EQ(purse_.paid, 250);

  reports_->Achievement("level1", 30);
  reports_->Achievement("level1", 100);  // paid once only
  EXPECT_FLOAT_EQ(saver_.GetFloat("level1"), 100);
  EXPECT_EQ(purse_.paid, 250);
  const AchievementRecord& veteran = reports_->Achievements()[3];
  EXPECT_EQ(veteran.ID, "level1");
  EXPECT_TRUE(veteran.LocalReported);
  EXPECT_FLOAT_EQ(reports_->ServicesProgress(veteran.GameServicesID), 100);

  reports_->Achievement("wins1", -5);
  EXPECT_FLOAT_EQ(saver_.GetFloat("wins1"), 0);
  reports_->Achievement("noSuchThing", 100);  // ignored
  EXPECT_FALSE(saver_.GetBoolean("noSuchThingLocalReported"));

  // A new run reads the completion back: a later report pays nothing.
  Purse purse(engine_.GetLog());
  CareerReports again(engine_.GetLog(), saver_, purse);
  again.InitializeAchievements(nullptr);
  EXPECT_TRUE(again.Achievements()[3].LocalReported);
  again.Settings.PayOutAchievementValue = true;
  again.Achievement("level1", 100);
  EXPECT_EQ(purse.paid, 0);
}

TEST_F(ReportsTest, SignedOutTheServicesHearNothing) {
  saver_.Set("PlayerName", "");
  EXPECT_FALSE(reports_->GameCenterAuthenticated());
  reports_->Score("totalWins");
  reports_->Achievement("playAMatch", 100);
  EXPECT_EQ(reports_->ServicesScore(reports_->Leaderboards()[0].GameServicesID), 0);
  EXPECT_FLOAT_EQ(reports_->ServicesProgress(reports_->Achievements()[0].GameServicesID), 0);
  // Signed in later: the completed achievement reaches them at its next report.
  saver_.Set("PlayerName", "Late");
  reports_->Achievement("playAMatch", 100);
  EXPECT_FLOAT_EQ(reports_->ServicesProgress(reports_->Achievements()[0].GameServicesID), 100);
}

// The profile's button in the game: the log-in message while there is no
// name, then the screen of the boards and achievements, closed by its own
// button.
TEST(LeaderboardScreenTest, TheProfileOpensTheBoardsOnceSignedIn) {
  match_test::MatchGame m({.mode = std::nullopt, .language = "English", .development = true});
  m.Frames(2);
  Saver& saver = m.App().GetSaver();
  saver.Set("PlayerName", "");
  Menus& menus = m.GetMenus();
  menus.ButtonWasPressedBroadcast("ProfileLeaderboards");
  EXPECT_EQ(m.PopupShown(), " / Please log in to Game Services");
  Node* screen = m.Element(leaderboards::kMenu);
  EXPECT_TRUE(!screen || !screen->ActiveSelf());

  saver.Set("PlayerName", "Quillfox");
  saver.Set("kicks", 11);
  ScoreReports& reports = m.GetGame().Links().reports;
  reports.Achievement("level1", 40);
  reports.Achievement("playAMatch", 100);
  static_cast<CareerReports&>(reports).Score("kicks");
  menus.ButtonWasPressedBroadcast("ProfileLeaderboards");
  screen = m.Element(leaderboards::kMenu);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->ActiveInHierarchy());
  auto text = [&](std::string name) {
    Node* n = m.Element(name);
    auto* t = n ? n->Get<ui::Text>() : nullptr;
    return t ? t->Content() : std::string("<none>");
  };
  EXPECT_EQ(text("LeaderboardsBoardNames5"), "Kicks");
  EXPECT_EQ(text("LeaderboardsBoardValues5"), "12");
  EXPECT_EQ(text("LeaderboardsBoardValues0"), "0");
  EXPECT_EQ(text("LeaderboardsAchievementNames3"), "Veteran");
  EXPECT_EQ(text("LeaderboardsAchievementDescriptions3"), "Reach level 10");
  EXPECT_EQ(text("LeaderboardsAchievementProgress3"), "40%");
  EXPECT_EQ(text("LeaderboardsAchievementProgress0"), "Done");
  auto trophy = [&](int i) { return m.Element("LeaderboardsTrophies" + std::to_string(i))->Get<ui::Image>()->GetColor(); };
  EXPECT_NE(trophy(0).r, trophy(3).r);  // won and still to win look apart

  menus.ButtonWasPressedBroadcast(leaderboards::kClose);
  EXPECT_FALSE(screen->ActiveSelf());
}

}  // namespace
}  // namespace kv
