/*
 * Keeps the leaderboard and achievement tables as working copies of the save store and passes
 * changes on to the server board and to the in-memory lists that stand for the game services. A
 * reported score goes to the free ReportScore with a mirror, whose post leads back to PostScore
 * and ReportGameServicesScore. Achievement progress is handled here in full, from the stored
 * completion flag to the optional payout. The stored values are read at first use or when the
 * tables are initialized.
 */
#include "career/score_reports.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "career/career_progress.h"
#include "career/statistics.h"
#include "menus/loc.h"
#include "storage/saver.h"

namespace kv {

namespace {

constexpr std::string_view kLocalReported = "LocalReported";

// Overwrites the value under a key already present and appends otherwise, so a key occurs once and
// the lookups can stop at their first match.
template <class Pairs, class Value>
void Remember(Pairs& pairs, std::string_view key, Value value) {
  for (auto& [k, v] : pairs) {
    if (k == key) {
      v = value;
      return;
    }
  }
  pairs.emplace_back(std::string(key), value);
}

}  // namespace

std::vector<LeaderboardRecord> MakeLeaderboards() {
  // Text keys matched to kLeaderboardIds by position: that table must not be longer than this one,
  // or the loop reads past its end.
  constexpr std::array<std::string_view, 7> kNames = {"Total Wins", "Games Played", "Level", "Season Championships",
                                                      "Goals",      "Kicks",        "Friends"};
  std::vector<LeaderboardRecord> boards;
  for (std::size_t i = 0; i < kLeaderboardIds.size(); ++i) {
    LeaderboardRecord b;
    b.Name = std::string(kNames[i]);
    b.ID = std::string(kLeaderboardIds[i]);
    b.GameServicesID = "kickvale.board." + b.ID;
    boards.push_back(std::move(b));
  }
  return boards;
}

std::vector<AchievementRecord> MakeAchievements() {
  struct Row {
    const char *id, *name, *description;
    int value, trophy;
  };
  // The id doubles as the save key, so changing one leaves its stored progress behind. The last
  // two columns are Value and TrophyImage: wins1 has 500 and 2.
  constexpr Row kRows[] = {
      {"playAMatch", "Baby Steps", "Play a match", 5, 0},
      {"friend1", "Friendly", "1 person entered your code", 200, 1},
      {"wins1", "Glory", "Win 100 matches", 500, 2},
      {"level1", "Veteran", "Reach level 10", 250, 3},
      {"level2", "All Star", "Reach level 30", 1000, 4},
  };
  std::vector<AchievementRecord> achievements;
  for (const Row& r : kRows) {
    AchievementRecord a;
    a.ID = r.id;
    a.Name = r.name;
    a.Description = r.description;
    a.GameServicesID = std::string("kickvale.achievement.") + r.id;
    a.Value = r.value;
    a.TrophyImage = r.trophy;
    achievements.push_back(std::move(a));
  }
  return achievements;
}

CareerReports::CareerReports(Log& log, Saver& saver, CareerProgress& career, std::unique_ptr<ServerBoard> board)
    : log_(log),
      saver_(saver),
      career_(career),
      board_(board ? std::move(board) : std::make_unique<NullServerBoard>(log)),
      boards_(MakeLeaderboards()),
      achievements_(MakeAchievements()) {}

void CareerReports::LoadValues() {
  for (LeaderboardRecord& b : boards_) b.Score = saver_.GetInt(b.ID);
  for (AchievementRecord& a : achievements_) {
    // A damaged store's number outside 0..100 reads as its nearest end.
    float p = saver_.GetFloat(a.ID);
    // NaN is tested apart, because it compares false with both bounds and std::clamp would hand it
    // back.
    a.Progress = std::isnan(p) ? 0 : std::clamp(p, 0.0f, 100.0f);
    a.LocalReported = saver_.GetBoolean(a.ID + std::string(kLocalReported));
  }
  loaded_ = true;
}

void CareerReports::InitializeAchievements(const Loc* loc) {
  if (loc) loc_ = loc;
  // The rows are rebuilt from their text keys so that a second call translates keys, not texts
  // already translated. LoadValues must follow, since new rows start with no progress.
  achievements_ = MakeAchievements();
  LoadValues();
  for (AchievementRecord& a : achievements_) {
    if (loc) {
      a.Name = loc->L(a.Name);
      a.Description = loc->L(a.Description);
    }
  }
}

void CareerReports::InitializeLeaderboards(const Loc* loc) {
  if (loc) loc_ = loc;
  boards_ = MakeLeaderboards();
  LoadValues();
  for (LeaderboardRecord& b : boards_) {
    if (loc) b.Name = loc->L(b.Name);
  }
}

// The pointer leads into boards_ and is invalid once InitializeLeaderboards replaces the table.
LeaderboardRecord* CareerReports::Board(std::string_view id) {
  for (LeaderboardRecord& b : boards_) {
    if (b.ID == id) return &b;
  }
  return nullptr;
}

bool CareerReports::ReportScore(std::string_view id, int score, bool highScoreMode) {
  ScoreMirror mirror;
  mirror.post = [this](std::string_view board, int number, int value) {
    PostScore(board, number, value);
    ReportGameServicesScore(board, value);
  };
  return kv::ReportScore(saver_, id, score, highScoreMode, mirror);
}

void CareerReports::PostScore(std::string_view id, int board, int score) {
  if (!loaded_) LoadValues();
  // The table is updated before the setting is looked at, so it stays current with the server
  // board switched off.
  if (LeaderboardRecord* b = Board(id)) b->Score = score;
  if (!Settings.UseTovaluneLeaderboards) return;
  board_->PostScore(saver_.Get("PlayerName"), board, score);
}

void CareerReports::ReportGameServicesScore(std::string_view id, int score) {
  if (!loaded_) LoadValues();
  LeaderboardRecord* b = Board(id);
  // Without a player name the value is dropped, not queued.
  if (!b || b->GameServicesID.empty() || !GameCenterAuthenticated()) return;
  Remember(servicesScores_, b->GameServicesID, score);
}

void CareerReports::Achievement(std::string_view id, float progress) {
  if (!loaded_) LoadValues();
  // NaN is no progress at all.
  float p = std::isnan(progress) ? 0 : std::clamp(progress, 0.0f, 100.0f);
  auto it = std::find_if(achievements_.begin(), achievements_.end(),
                         [&](const AchievementRecord& a) { return a.ID == id; });
  if (it == achievements_.end()) return;
  AchievementRecord& a = *it;
  // The store decides: values read before it opened must not reopen a
  // completed achievement (and pay for it twice).
  if (!a.LocalReported && saver_.GetBoolean(a.ID + std::string(kLocalReported))) {
    a.LocalReported = true;
    a.Progress = 100;
  }
  // Until completion the latest report wins, even a lower one: 60 and then 40 stores 40. A report
  // of 120 has been clamped to exactly 100, which sets the flag, and the flag keeps this block
  // from running, and paying, again.
  if (!a.LocalReported) {
    a.Progress = p;
    saver_.Set(a.ID, p);
    if (p == 100) {
      saver_.Set(a.ID + std::string(kLocalReported), true);
      a.LocalReported = true;
      if (Settings.PayOutAchievementValue) career_.AddCurrency(a.Value);
    }
    if (saver_.IsOpen()) saver_.Save();
  }
  // The services hear a completed achievement again at each report: one
  // that was missed while signed out gets there later.
  if (!a.GameServicesID.empty() && a.Progress == 100 && GameCenterAuthenticated()) {
    Remember(servicesProgress_, a.GameServicesID, 100.0f);
  }
}

// The name is read from the store at each call, so a player counts as signed in as soon as one is
// set.
bool CareerReports::GameCenterAuthenticated() { return !saver_.Get("PlayerName").empty(); }

const std::vector<LeaderboardRecord>& CareerReports::Leaderboards() {
  if (!loaded_) LoadValues();
  return boards_;
}

const std::vector<AchievementRecord>& CareerReports::Achievements() {
  if (!loaded_) LoadValues();
  return achievements_;
}

int CareerReports::ServicesScore(std::string_view servicesId) const {
  for (const auto& [k, v] : servicesScores_) {
    if (k == servicesId) return v;
  }
  return 0;
}

float CareerReports::ServicesProgress(std::string_view servicesId) const {
  for (const auto& [k, v] : servicesProgress_) {
    if (k == servicesId) return v;
  }
  return 0;
}

}  // namespace kv
