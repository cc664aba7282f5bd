// The platform's game services and the game server's score board as the
// match reports to them: achievements, and the mirrors of the statistics
// (career/statistics.h keeps the counters themselves in the save store).
//
// CareerReports is the game's own: the leaderboards' and achievements'
// tables with their values in the save store (each board's id an int key;
// each achievement's id its float progress and id + "LocalReported" its
// completion), the server board's post through ServerBoard, and the game
// services of this desktop, which are ours: the player is signed in once
// they have a name, and the boards and achievements are shown on a screen
// of the game's own (career/leaderboard_screen.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace kv {

class CareerProgress;
class Loc;
class Saver;

class ScoreReports {
 public:
  virtual ~ScoreReports() = default;

  // An achievement's progress, 0 to 100.
  virtual void Achievement(std::string_view id, float progress) = 0;
  // The server board's post of a statistic's new value (board = its number).
  virtual void PostScore(std::string_view id, int board, int score) = 0;
  // The game services' leaderboard of the same value.
  virtual void ReportGameServicesScore(std::string_view id, int score) = 0;
};

// Until the reports are built: each operation says once that it is not
// there yet and does nothing.
class NullScoreReports : public ScoreReports {
 public:
  explicit NullScoreReports(Log& log) : log_(log) {}

  void Achievement(std::string_view, float) override { log_.Info("Achievement: not built yet"); }
  void PostScore(std::string_view, int, int) override { log_.Info("PostScore: not built yet"); }
  void ReportGameServicesScore(std::string_view, int) override {
    log_.Info("ReportGameServicesScore: not built yet");
  }

 private:
  LogOnce log_;
};

struct LeaderboardRecord {
  // A text key until the tables are initialized, then its text.
  std::string Name;
  // The save key and the report id.
  std::string ID;
  std::string GameServicesID;
  bool GameCenterOnly = false;
  bool Invisible = false;
  int Score = 0;
};

struct AchievementRecord {
  std::string Name;
  std::string Description;
  std::string ID;
  std::string GameServicesID;
  // The gold paid on completion when the payout is on.
  int Value = 0;
  int TrophyImage = 0;
  bool GameCenterOnly = false;
  float Progress = 0;
  // Completed on this device.
  bool LocalReported = false;
};

// The seven boards in board-number order (number = position + 1) and the
// five achievements, as the app configures them (values not yet loaded).
std::vector<LeaderboardRecord> MakeLeaderboards();
std::vector<AchievementRecord> MakeAchievements();

// The game server's score board: a post of a board's value under the
// player's name, which the post form-encodes with its other fields
// (sim/text_codec.h). The answer is not read.
class ServerBoard {
 public:
  virtual ~ServerBoard() = default;
  virtual void PostScore(std::string_view name, int board, int score) = 0;
};

// Until the server calls are built: says once that it is not there yet.
class NullServerBoard : public ServerBoard {
 public:
  explicit NullServerBoard(Log& log) : log_(log) {}
  void PostScore(std::string_view, int, int) override { log_.Info("PostScore to the server board: not built yet"); }

 private:
  LogOnce log_;
};

struct ReportSettings {
  // Also post every board's value to the game server's board.
  bool UseTovaluneLeaderboards = true;
  // Pay an achievement's Value in gold when it completes.
  bool PayOutAchievementValue = false;
};

class CareerReports : public ScoreReports {
 public:
  // `career` pays the achievements' gold; `board` is the server board (a
  // NullServerBoard when none is given).
  CareerReports(Log& log, Saver& saver, CareerProgress& career, std::unique_ptr<ServerBoard> board = nullptr);

  ReportSettings Settings;

  // When the framework starts: the stored values and the localized texts
  // (without `loc` the names stay text keys).
  void InitializeAchievements(const Loc* loc);
  void InitializeLeaderboards(const Loc* loc);

  // Menus.Score, HighScore and ReportScore: counting mode adds, high-score
  // mode keeps the higher value; ids that are no board change nothing.
  // Each change is posted and reported. Returns whether the value changed.
  bool Score(std::string_view id, int score = 1) { return ReportScore(id, score, false); }
  bool HighScore(std::string_view id, int score) { return ReportScore(id, score, true); }
  bool ReportScore(std::string_view id, int score, bool highScoreMode);

  // Clamped to 0..100; a completed achievement keeps 100 whatever comes.
  void Achievement(std::string_view id, float progress) override;
  // A board's new value: kept in the table and, when the setting is on,
  // posted to the server board under the player's name.
  void PostScore(std::string_view id, int board, int score) override;
  // The game services' copy of a board's value, when signed in.
  void ReportGameServicesScore(std::string_view id, int score) override;

  // Signed in to this desktop's game services: the player has a name.
  bool GameCenterAuthenticated();

  const std::vector<LeaderboardRecord>& Leaderboards();
  const std::vector<AchievementRecord>& Achievements();
  // What the game services last received: each board's value and each
  // achievement's progress, by game-services id.
  int ServicesScore(std::string_view servicesId) const;
  float ServicesProgress(std::string_view servicesId) const;
  // The texts the tables were initialized with (null before).
  const Loc* Texts() const { return loc_; }

 private:
  void LoadValues();
  LeaderboardRecord* Board(std::string_view id);

  Log& log_;
  Saver& saver_;
  CareerProgress& career_;
  std::unique_ptr<ServerBoard> board_;
  std::vector<LeaderboardRecord> boards_;
  std::vector<AchievementRecord> achievements_;
  bool loaded_ = false;
  const Loc* loc_ = nullptr;
  std::vector<std::pair<std::string, int>> servicesScores_;
  std::vector<std::pair<std::string, float>> servicesProgress_;
};

}  // namespace kv
