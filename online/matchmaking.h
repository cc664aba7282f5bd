// Arranging a match against another player: a retrieve response (a recorded
// opponent, see sim/match_response.h) or a live opponent's sync data starts
// the match it describes.
//
// Online is above the match: this calls the match controller directly. The
// match reaches it through named messages to the camera node, which the
// Matchmaking behaviour beside the match controller handles:
// "StartRecordedMatch" (the play entry's recorded opponent) and "FindMatch"
// (the search for an opponent the menus start, with the match's mode).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/sequence.h"
#include "sim/match_response.h"

namespace kv {

class Game;
struct MenuState;

// Holds the seed for 10 seconds. Callers stop a running instance (by its
// name, "RetainRandomSeed") before starting a new one.
Sequence RetainRandomSeed(MenuState& state);

// What StartMatch leaves to its caller: the header to apply and the mode to
// begin, and whether the seed retention is to be restarted (live).
struct MatchStart {
  std::vector<std::string> header;
  int mode = 0;
  bool retainSeed = false;
};

// Applies a response to the match-selection state: a recorded opponent is
// replayed with the recorded seed negated (the player stands on the other
// side); a live opponent shares the seed of larger magnitude with opposite
// signs and plays the larger of the two modes. The opponent's name is taken
// only in the menus.
MatchStart ApplyRetrieveResponse(const RetrieveResponse& response, MenuState& state);

// Starts the match a retrieve response (or a live opponent's sync data)
// describes; false, changing nothing, when it cannot be read.
bool StartMatch(Game& game, std::string_view message);

// Beside the match controller on the camera node: "StartRecordedMatch"
// (text: a retrieve response) starts that match, and a response that
// cannot be read ends the program (the play entry checked it before);
// "FindMatch" (int: the mode) searches the game server for an opponent.
class Matchmaking : public Behaviour {
 public:
  explicit Matchmaking(Game& game) : game_(game) {}
  void OnAwake() override;

  // The search for a recorded opponent: until the server calls are built it
  // says once that it is not there yet, and the player stays in the menus.
  void FindMatch(int mode);
  // How many searches were asked for (tests).
  int FindMatchCalls() const { return findMatchCalls_; }

 private:
  Game& game_;
  int findMatchCalls_ = 0;
  bool toldNotBuilt_ = false;
};

}  // namespace kv
