/*
 * Plays a parsed action log into the target's callbacks, then loops over it without its first
 * entry.
 */
#include "match/replay.h"

#include "engine/log.h"

namespace kv {

namespace {

// An empty callback is skipped, so a target may take only one kind of action.
void Play(const RecordAction& action, const ReplayTarget& target) {
  if (action.boost) {
    if (target.receiveBoostOpp) target.receiveBoostOpp(action.boostIndex);
  } else if (target.receiveKickOpp) {
    target.receiveKickOpp(action.kick);
  }
}

}  // namespace

Sequence ReplayMatchAction(ActionLog log, ReplayTarget target, Log& logLines) {
  for (const RecordAction& action : log.actions) {
    co_await Seconds(action.wait);
    Play(action, target);
  }
  if (!log.complete) {
    logLines.Warning("Opponent record: the replay ends at " + log.error);
    co_return;
  }
  // Nothing after the first entry: the repeated pass would be empty.
  if (log.actions.size() < 2) co_return;
  while (true) {
    // Gives up a frame on each pass, so a log whose waits are all zero cannot hold the loop here.
    co_await NextFrame();
    for (std::size_t i = 1; i < log.actions.size(); ++i) {
      co_await Seconds(log.actions[i].wait);
      Play(log.actions[i], target);
    }
  }
}

}  // namespace kv
