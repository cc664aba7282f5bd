// The live session as the match sees it: the named messages it sends to a
// live peer, closing the session, its time limit and the rematch offer's
// screen. The session itself lives above the match (online/); the match
// reaches it only through this.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace kv {

class LiveSession {
 public:
  virtual ~LiveSession() = default;

  // The named message `handler` with its text to the peer's "Camera".
  virtual void SendLive(std::string_view handler, std::string_view payload) = 0;
  // Leaves the session (every set-up after a match).
  virtual void CloseLiveSession() = 0;
  // Stops the session's time limit (back to the menus).
  virtual void StopGameCenterTimeout() = 0;
  // Puts the game-over screen's rematch offer back for the next match.
  virtual void RematchReset() = 0;
  // Opens the invitation of a friend to a live match of that mode.
  virtual void GameCenterInviteFriend(int mode) = 0;
  // A partner was found (`serviceId`; empty: the same peer again, the
  // live rematch): new sync data, and the match starts.
  virtual void FoundMatch(std::string_view serviceId) = 0;
};

// Until the live session is built: each operation says once that it is not
// there yet and does nothing (no message leaves the device).
class NullLiveSession : public LiveSession {
 public:
  explicit NullLiveSession(Log& log) : log_(log) {}

  void SendLive(std::string_view, std::string_view) override { log_.Info("SendLive: not built yet"); }
  void CloseLiveSession() override { log_.Info("CloseLiveSession: not built yet"); }
  void StopGameCenterTimeout() override { log_.Info("StopGameCenterTimeout: not built yet"); }
  void RematchReset() override { log_.Info("RematchReset: not built yet"); }
  void GameCenterInviteFriend(int) override { log_.Info("GameCenterInviteFriend: not built yet"); }
  void FoundMatch(std::string_view) override { log_.Info("FoundMatch: not built yet"); }

 private:
  LogOnce log_;
};

}  // namespace kv
