// The test and demo entry "--play MODE [--matches N]": after each match
// and the return to the menus it starts the next match of the same mode,
// and quits the program once N have been played (without N: for ever).
// The first match is started by the match controller's scene start.
#pragma once

#include "engine/behaviour.h"
#include "match/game.h"

namespace kv {

class PlayEntry : public Behaviour {
 public:
  PlayEntry(Game& game, PlayRequest request) : game_(game), request_(request) {}
  void OnUpdate() override;
  int Played() const { return played_; }

 private:
  Game& game_;
  PlayRequest request_;
  bool inMatch_ = false;
  int played_ = 0;
};

}  // namespace kv
