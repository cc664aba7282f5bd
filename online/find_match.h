// The search for a recorded opponent on the game server and the report of
// the player's own record, as plain pieces the Matchmaking behaviour runs:
// the forms the game server reads (GameRetrieve.php, GameReport.php), the
// search's wait, and where the requests go.
//
// The search (Matchmaking::FindMatch): a new seed, the loading overlay
// "Finding match" with its way out, the retrieve form posted, then a wait
// of at least a drawn minimum (0.5 to 5 s, so an answer never flashes the
// overlay by) and at most 20 s of game time for the answer; the overlay's
// EXIT ends it at once and whatever arrives later is dropped. An answer
// that starts a match starts it; anything else (no answer in time, an
// error, an empty body, a body that is no match) shows "MatchmakingFailed"
// / "TryLater", except after EXIT, which shows nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "menus/server_address.h"
#include "platform/web.h"

namespace kv {

// The game's name on the server ("SystemName").
inline constexpr std::string_view kMultiplayerName = "Kickvale";
// A match whose action log is no longer than this is not reported: too
// few kicks to be anyone's opponent.
inline constexpr std::size_t kMinActionForReporting = 100;
// The search: the longest wait for an answer, and the range the minimum
// wait is drawn from, in seconds of game time.
inline constexpr float kSearchLimit = 20;
inline constexpr float kShortestMinimumWait = 0.5f;
inline constexpr float kLongestMinimumWait = 5;
// The button name the loading overlay's way out reports.
inline constexpr std::string_view kExitButton = "EXIT";

// Where the online side's requests go: the web layer (null: every request
// fails at once, as with no server), the server's address and the device
// id the server knows this device by.
struct OnlineLinks {
  Web* web = nullptr;
  ServerAddress address;
  std::function<std::string()> deviceId;
};

// The player as a retrieve describes them.
struct PlayerStanding {
  int level = 1;
  int wins = 0;
  int losses = 0;
};

// GameRetrieve.php's form: a new opponent (`opponentId` 0) or more
// records of the opponent of that record id (a rematch).
WebForm RetrieveForm(std::string_view deviceId, int mode, int opponentId, const PlayerStanding& player);

// What a report carries: the mode is sent as |mode|, the name URL-encoded
// inside the form (space as "+"), as the server reads it.
struct OwnReport {
  int level = 1;
  int mode = 1;
  std::string playerName;
  int seed = 1;
  std::string prefix;
  std::string action;
};
WebForm ReportForm(std::string_view deviceId, const OwnReport& report);

// Whether a match's own action log is long enough to be reported.
bool ShouldReport(std::string_view action);

// The search's wait, frame by frame: it goes on while (no answer yet and
// less than kSearchLimit has passed) or the minimum has not passed; EXIT
// ends it at once, abandoned.
class SearchWait {
 public:
  explicit SearchWait(float minimum) : minimum_(minimum) {}
  // One frame of `dt` seconds; false once the wait is over.
  bool Step(float dt, bool answered, bool exitPressed);
  bool Abandoned() const { return abandoned_; }
  float Waited() const { return waited_; }
  float Minimum() const { return minimum_; }

 private:
  float minimum_;
  float waited_ = 0;
  bool abandoned_ = false;
};

// A request that fails at once (no web layer, no server address).
std::shared_ptr<const WebRequest> FailedRequest(std::string error);

// Posts `form` to the game's folder script, or fails at once without a
// web layer or an address.
std::shared_ptr<const WebRequest> PostToServer(const OnlineLinks& links, std::string_view script, const WebForm& form,
                                               std::size_t maxAnswerBytes);

}  // namespace kv
