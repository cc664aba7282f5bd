// The settlement of a finished match: the career statistics, the season's
// step, the experience and the gold, in the order the game-over screen
// tells them. Everything is stored before GameOver returns, so the player
// may leave the screen at once; the screen's filling and count-up are the
// match's (match/game_over.cpp).
//
// Statistics (int save keys, absent 0): "gamesPlayed", "totalWins",
// "seasonChampionships" through the leaderboard report; "totalLosses",
// "WinStreak", "CoinsWinStreak", "TotalSeasonWins", "HighestScore" here.
//
// Made before the scene exists and bound once the menus are up; until then
// GameOver says so once and settles nothing.
#pragma once

#include <optional>

#include "career/settlement.h"
#include "engine/log.h"

namespace kv {

class CareerProgress;
class Loc;
class Menus;
class Saver;
class ScoreReports;
class Season;

struct CareerSettlementLinks {
  Saver& saver;
  Loc& loc;
  // The season's popups.
  Menus& menus;
  CareerProgress& career;
  ScoreReports& reports;
  Season& season;
  SettlementSeams& seams;
};

class CareerSettlement : public Settlement {
 public:
  // The season final's prize, paid on top and not doubled.
  static constexpr int kSsnPrize = 500;
  // The season's last regular week, and the week after a won final.
  static constexpr int kSsnWeeksReg = 16;
  static constexpr int kSsnWeekChampion = 20;

  explicit CareerSettlement(Log& log) : log_(log) {}

  void Bind(CareerSettlementLinks links) { links_.emplace(links); }

  Settled GameOver(const MatchSummary& summary) override;

 private:
  void SeasonEndCheck(int weekBefore);

  LogOnce log_;
  std::optional<CareerSettlementLinks> links_;
};

}  // namespace kv
