// The replay of a recorded opponent: feeds an action log back into the
// match, each entry after its recorded wait.
//
//   Start("SimMatch", ReplayMatchAction(ParseMatchAction(MatchActionOpp),
//                                       {ReceiveKickOpp, ReceiveBoostOpp}, GetLog()));
//
// After the last entry the log is played again from its second entry, pass
// after pass with one frame between them, for as long as the sequence runs:
// the first entry's wait counts from the clock start and belongs to the first
// pass only. A log that could not be read to its end is played up to the
// entry that could not be read, and the replay ends there with a warning.
#pragma once

#include <functional>
#include <string>

#include "engine/sequence.h"
#include "sim/record.h"

namespace kv {

class Log;

// Seam SimMatch: the opponent's side of the match that replayed entries
// reach, the same handlers a live opponent's messages reach.
struct ReplayTarget {
  std::function<void(const std::string& payload)> receiveKickOpp;  // "x,y"
  std::function<void(int boost)> receiveBoostOpp;
};

Sequence ReplayMatchAction(ActionLog log, ReplayTarget target, Log& logLines);

}  // namespace kv
