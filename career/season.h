// The season: sixteen teams in four divisions, a sixteen-week schedule
// against the player's team, the rest of the league's results, the
// standings, the three playoff rounds and the history of finished seasons
// (career/season_sports.h builds it on the save store). The match asks it
// for the week's opponent and strength and hands it each season match's
// result: a finished one through the settlement, one given up through the
// pause.
#pragma once

#include <array>
#include <string>

#include "engine/log.h"

namespace kv {

class Season {
 public:
  // Weeks: 16 regular, then three playoff rounds (17, 18, 19); week 20 is
  // a season won, week 0 no season.
  static constexpr int kSsnTeams = 16;
  static constexpr int kSsnTeamsPerDiv = 4;
  static constexpr int kSsnWeeks = 19;
  static constexpr int kSsnWeeksReg = 16;
  static constexpr int kSsnPlfRounds = 3;
  static constexpr int kSsnWeekChampion = kSsnWeeks + 1;

  virtual ~Season() = default;

  // The season match just played is over: won or lost.
  virtual void Ssn_GameFinished(bool won) = 0;
  // A new season for the chosen team (0..15), from its first week.
  virtual void Ssn_New(int team) = 0;
  // The season's current week (1..16 regular, then the playoff rounds).
  virtual int Ssn_CurWeek() = 0;
  // Whether the player is still in the season.
  virtual bool Ssn_InProgress() = 0;
  // The player's team index in the season.
  virtual int Ssn_YourTeam() = 0;

  // Reads the season back from the save store.
  virtual void Ssn_Load() = 0;
  // Abandons the season.
  virtual void Ssn_Reset() = 0;
  // The current week's opponent (0 with no season).
  virtual int Ssn_CurOpponent() = 0;
  // A team's wins this season.
  virtual int Ssn_WinsForTeam(int team) = 0;
  // A division's four teams, most wins first (ties in team order).
  virtual std::array<int, 4> Ssn_OrderedDivision(int division) = 0;
  // The strength of the current week's opponent (the simulated kicker's skill).
  virtual float Ssn_CurDifficulty() = 0;
  // The bracket's names of a playoff week (17..19), one a line; "" before.
  virtual std::string Ssn_PlayoffNames(int week) = 0;
  // The record of the last season that ended ("" before any).
  virtual std::string LastHistory() = 0;
};

// Until the season is built: each operation says once that it is not there
// yet; the answers are those of a player who has no season (week 0, not in
// progress, team 0).
class NullSeason : public Season {
 public:
  explicit NullSeason(Log& log) : log_(log) {}

  void Ssn_GameFinished(bool) override { log_.Info("Ssn_GameFinished: not built yet"); }
  void Ssn_New(int) override { log_.Info("Ssn_New: not built yet"); }
  int Ssn_CurWeek() override {
    log_.Info("Ssn_CurWeek: not built yet");
    return 0;
  }
  bool Ssn_InProgress() override {
    log_.Info("Ssn_InProgress: not built yet");
    return false;
  }
  int Ssn_YourTeam() override {
    log_.Info("Ssn_YourTeam: not built yet");
    return 0;
  }
  void Ssn_Load() override { log_.Info("Ssn_Load: not built yet"); }
  void Ssn_Reset() override { log_.Info("Ssn_Reset: not built yet"); }
  int Ssn_CurOpponent() override {
    log_.Info("Ssn_CurOpponent: not built yet");
    return 0;
  }
  int Ssn_WinsForTeam(int) override {
    log_.Info("Ssn_WinsForTeam: not built yet");
    return 0;
  }
  std::array<int, 4> Ssn_OrderedDivision(int division) override {
    log_.Info("Ssn_OrderedDivision: not built yet");
    const int first = division * kSsnTeamsPerDiv;
    return {first, first + 1, first + 2, first + 3};
  }
  float Ssn_CurDifficulty() override {
    log_.Info("Ssn_CurDifficulty: not built yet");
    return 0;
  }
  std::string Ssn_PlayoffNames(int) override {
    log_.Info("Ssn_PlayoffNames: not built yet");
    return "";
  }
  std::string LastHistory() override {
    log_.Info("LastHistory: not built yet");
    return "";
  }

 private:
  LogOnce log_;
};

}  // namespace kv
