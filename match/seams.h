// Seams: the operations of the game's mechanisms that are not built yet.
// Each is named after the operation it stands for, logs once that it is not
// there yet, and does nothing else; the mechanism that builds it replaces it.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace kv {

class Log;

class MatchSeams {
 public:
  explicit MatchSeams(Log& log) : log_(log) {}

  // The header strip: gold, experience and the name text.
  void AddCurrency(int amount);
  void AddXP(int amount);
  void TickerName(std::string_view name);
  // The login prizes table and the daily-prize counter.
  void PrizeTable();
  void PrizeCounter();
  // The menu screens and lessons.
  void MenuTutorial();
  void ShowSeason();
  void ShowOnline();
  void RateApp();
  void Tutorial();
  // The level-up's reports (the "level" board, the level achievements) and
  // its rank-up screen; its boosts are the match's.
  void RankedUp(int level);
  // The settlement after a match.
  void GameOver();
  // The season.
  void Ssn_GameFinished(bool won);
  int Ssn_CurWeek();
  bool Ssn_InProgress();
  // The player's season team index (in a season match).
  int Ssn_YourTeam();
  // The live session: messages to the peer, closing it, its timeout.
  void SendLive(std::string_view handler, std::string_view payload);
  void CloseLiveSession();
  void StopGameCenterTimeout();
  void RematchReset();
  // Achievements and the mirrors of the statistics.
  void Achievement(std::string_view id, float progress);
  void PostScore(std::string_view id, int board, int score);
  void ReportGameServicesScore(std::string_view id, int score);

  // Operations called so far (tests).
  const std::set<std::string, std::less<>>& Called() const { return called_; }
  bool WasCalled(std::string_view operation) const { return called_.contains(operation); }

 private:
  void Seam(std::string_view operation);

  Log& log_;
  std::set<std::string, std::less<>> called_;
};

}  // namespace kv
