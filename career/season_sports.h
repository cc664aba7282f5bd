// The season on the save store: the player's team, the week, the schedule
// and every team's wins, the league's other results, the standings, the
// playoff draw and the history of finished seasons.
//
// Save keys: "snwe" the week to play (0 no season, 1..19, 20 won), "snmt"
// the team, "snsc" the 19 opponents joined by "," (the playoff weeks 0
// until they are drawn), "twns" the 16 teams' wins joined by ",",
// "snhisma"/"snhismi" the season's makes and misses and "ssnhiscor" its
// best score (each season match counts 1, 1 and 1), "seasonPlf1..3" the
// bracket's names by round, "snckhis" the records of finished seasons,
// "team:[-]lastWeek:makes:misses:best" joined by "," (no "-" for a won
// final).
//
// Random draws (the schedule's, the league's, the playoff path's) are on
// the stream the game hands in: the game's own.
//
// What the store holds is outside input: a week, team or opponent out of
// its range, or a list too short, reads as no season, or as team 0 and
// no wins, so nothing indexes outside the tables.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "career/season.h"

namespace kv {

class RandomStream;
class Saver;

class Sports : public Season {
 public:
  // The gold paid for winning the final.
  static constexpr int kSsnPrize = 500;

  // `random` gives the stream to draw on (the game's), or null while there
  // is none yet: then a stream of the season's own is drawn on.
  Sports(Saver& saver, std::function<RandomStream*()> random);
  ~Sports() override;

  void Ssn_New(int team) override;
  void Ssn_Load() override;
  void Ssn_Save();
  void Ssn_Reset() override;
  bool Ssn_InProgress() override;
  // The share of the season played: "snwe" / 19.
  float Ssn_Progress();
  int Ssn_CurWeek() override;
  int Ssn_YourTeam() override;
  int Ssn_CurOpponent() override;
  // Always false: every season match is played as an away match.
  bool Ssn_CurWeekIsHome() { return false; }
  int Ssn_WinsForTeam(int team) override;
  static int Ssn_DivisionForTeam(int team) { return team / kSsnTeamsPerDiv; }
  std::array<int, 4> Ssn_OrderedDivision(int division) override;
  float Ssn_CurDifficulty() override;
  // A season match's result with score, makes and misses all 1.
  void Ssn_GameFinished(bool won) override;
  void Ssn_GameFinished(bool won, int score, int makes, int misses);
  std::string Ssn_PlayoffNames(int week) override;
  std::string LastHistory() override { return lastHistory_; }

  // Sorts team numbers by wins, most first; equal wins keep their order.
  void Ssn_SortDivision(std::array<int, 4>& division) const;
  // A schedule for team t, as "snsc" holds it.
  std::string Ssn_SchedForTeam(int team);
  // The playoff bracket's positions 0..7: W1, N2, N1, W2, E1, S2, S1, E2.
  std::array<int, 8> PlayoffBracket();

  const std::array<int, kSsnWeeks>& Schedule() { return Loaded().sched_; }

 private:
  Sports& Loaded();
  RandomStream& Draws();
  // One uniform integer in 0..n-1.
  int Draw(int n);
  // The other teams of the league play: seven of the fourteen that are
  // neither the player's team nor its opponent win.
  void Ssn_AddWins(int team, int opponent);
  void DrawPlayoffs();
  // The finished season's record: a "-" before the last week unless the
  // final was won.
  void AppendHistory(int lastWeek, bool champion = false);

  Saver& saver_;
  std::function<RandomStream*()> random_;
  std::unique_ptr<RandomStream> ownDraws_;
  bool loaded_ = false;
  int myTeam_ = 0;
  int curWeek_ = 0;
  std::array<int, kSsnWeeks> sched_{};
  std::array<int, kSsnTeams> teamWins_{};
  int myMakes_ = 0, myMisses_ = 0;
  std::string lastHistory_;
};

}  // namespace kv
