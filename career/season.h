// What the match asks of the season: the player's team for the own record's
// header, and the result of a season match given up through the pause
// (a finished one reaches the season through the settlement).
#pragma once

#include "engine/log.h"

namespace kv {

class Season {
 public:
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

 private:
  LogOnce log_;
};

}  // namespace kv
