// The platform's game services and the game server's score board as the
// match reports to them: achievements, and the mirrors of the statistics
// (career/statistics.h keeps the counters themselves in the save store).
#pragma once

#include <string_view>

#include "engine/log.h"

namespace kv {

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

}  // namespace kv
