// The test and demo entry: the scene's first load is this mode instead of
// the tutorial or the menus, and each return to the menus starts the next
// match until `matches` have been played (none: for ever).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kv {

struct PlayRequest {
  int mode = -1;
  std::optional<int> matches;
  // A season match (-1) with no season in progress starts one for this team.
  int seasonTeam = 0;
  // Once `matches` have been played the program quits; without, the player
  // stays in the menus (a script that goes on after the matches ends the
  // run itself).
  bool quitAfterMatches = true;
  // A recorded opponent in the retrieve-response shape: each match starts
  // from it, as a match found online does, instead of loading `mode`.
  std::optional<std::string> opponentRecord;
  // Where the player's own record of each match is written when it ends
  // (replacing the file), in the same shape.
  std::optional<std::filesystem::path> recordOut;
  // Each match is found online (--online): the menus' road to a search,
  // as the player's presses would take it; the next search starts when
  // the menus come back.
  bool online = false;
  // At each game-over but the last, rematch (--rematch): the match that
  // follows counts as one more.
  bool rematch = false;
};

}  // namespace kv
