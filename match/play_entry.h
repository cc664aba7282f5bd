// The test and demo entry "--play MODE [--matches N]": after each match
// and the return to the menus it starts the next match of the same mode,
// and quits the program once N have been played (without N: for ever). A
// season match (-1) is the coming week of the season in progress, or the
// first of a new one for the requested team (Game::PlayNext).
// The first match is started by the match controller's scene start.
//
// The game-over screen is left as a player would: once its count-up has
// ended, a popup over it (a season's end) is closed, a rank-up notice is closed, a double-gold offer is turned down and
// "GameOverContinue" (a season match's) or "GameOverQuit" is pressed, each as a tap through the touch input
// (without one, the button's name goes straight to the screens).
#pragma once

#include <string_view>

#include "engine/behaviour.h"
#include "match/game.h"

namespace kv {

class TouchScript;

class PlayEntry : public Behaviour {
 public:
  PlayEntry(Game& game, PlayRequest request, TouchScript* touches = nullptr)
      : game_(game), request_(request), touches_(touches) {}
  void OnUpdate() override;
  int Played() const { return played_; }

 private:
  // Leaves the game-over screen one tap at a time.
  void LeaveGameOver();
  // Taps the element's middle; false when it is not shown.
  bool Tap(std::string_view name);
  // The opponent turned the rematch down (its speech says so).
  bool GaveUp() const;

  Game& game_;
  PlayRequest request_;
  TouchScript* touches_;
  bool inMatch_ = false;
  // Continue (or the offer's no) was pressed: the load to the menus runs.
  bool leaving_ = false;
  int played_ = 0;
  // Matches that reached their end (a rematch is one more without a
  // return to the menus), and whether this one's end was counted.
  int ended_ = 0;
  bool endCounted_ = false;
  bool rematchPressed_ = false;
  // The online road's first search was started.
  bool roadStarted_ = false;
};

}  // namespace kv
