// The season's screens: the team choice, the coming match with the
// standings of the four divisions or the playoff bracket, and the question
// of a new season. SeasonMenuScreens takes ShowSeason and StartNewSeason
// from the screens it wraps (as EquipmentMenuScreens takes the equipment
// screen) and hands every other operation on.
//
// The season itself is the match's Season (career/season_sports.h); the
// buttons are SeasonScreens' (match/frame_screens.h).
#pragma once

#include <memory>
#include <string>

#include "career/menu_screens.h"
#include "menus/menus.h"

namespace kv {

class Game;

// The season screen: the team choice with no season or a season won,
// otherwise the coming match (its opponent's ball and strength drawn for
// it) over the standings in a regular week or the bracket in a playoff week.
void ShowSeason(Game& game);
// "Start a new season?": yes abandons the season and opens the team choice.
void StartNewSeason(Game& game, bool yes);
// What the coming season match is played with: the opponent's ball, drawn
// from the balls of the week's round, and the opponent's strength.
void PrepareSeasonMatch(Game& game);
// The play entry's season match (--play -1): the coming week of the season
// in progress, or of a new one for `team` when none is (or it was won).
void PrepareSeasonPlay(Game& game, int team);
// The week a season match is played in and its opponent, noted before the
// match is recorded.
struct SeasonWeek {
  int week = 0;
  int opponent = 0;
};
SeasonWeek NoteSeasonWeek(Game& game);
// The event lines of a recorded season match, and of the season's end when
// it ended with it.
void ReportSeasonMatch(Game& game, SeasonWeek played, bool won);
// The standings' lists of a division, one team a line, most wins first, the
// player's team in green; and their records ("wins-losses").
std::string StandingsTeams(Game& game, int division);
std::string StandingsRecords(Game& game, int division);

class SeasonMenuScreens : public ForwardingMenuScreens {
 public:
  // The match controller is found on the menus' node, through the app's
  // slot, as both are made after the features.
  SeasonMenuScreens(std::unique_ptr<MenuScreens> rest, const MenusInstance& menus)
      : ForwardingMenuScreens(std::move(rest)), menus_(menus) {}

  void ShowSeason() override;
  void StartNewSeason(bool yes) override;

 private:
  Game* FindGame() const;

  const MenusInstance& menus_;
};

}  // namespace kv
