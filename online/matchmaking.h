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

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "career/settlement.h"
#include "engine/sequence.h"
#include "match/live_session.h"
#include "online/find_match.h"
#include "sim/match_response.h"

namespace kv {

class Game;
struct MenuState;
struct MenusInstance;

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
// "FindMatch" (int: the mode) searches the game server for an opponent
// (online/find_match.h). It also sends the player's own record when a
// match has been settled (ReportYourSimData).
class Matchmaking : public Behaviour {
 public:
  // `onlineEntry`: the --online entry, which starts the next search after
  // a failed one and gives up after kOnlineEntryFailures in a row.
  Matchmaking(Game& game, OnlineLinks links, bool onlineEntry = false)
      : game_(game), links_(std::move(links)), onlineEntry_(onlineEntry) {}
  void OnAwake() override;
  void OnUpdate() override;

  // The search for a recorded opponent of that mode.
  void FindMatch(int mode);
  // The player's own record to the pool (every settled match): not when
  // its action log is kMinActionForReporting characters or shorter; the
  // answer is not read and a failure is not retried.
  void ReportYourSimData(const MatchSummary& summary);
  // More records of the opponent of record `opponentId` (the rematch).
  std::shared_ptr<const WebRequest> RetrieveMore(int mode, int opponentId);

  // How many searches were asked for, how they ended (tests, the entry).
  int FindMatchCalls() const { return findMatchCalls_; }
  int SearchesFound() const { return found_; }
  int SearchesFailed() const { return failed_; }
  int SearchesAbandoned() const { return abandoned_; }
  // The minimum wait drawn for the last search.
  float LastMinimumWait() const { return lastMinimum_; }
  int ReportsSent() const { return reportsSent_; }
  // Why the --online entry gave up (empty while it has not).
  const std::string& GaveUp() const { return gaveUp_; }
  static constexpr int kOnlineEntryFailures = 3;

 private:
  Sequence Search(int mode);
  PlayerStanding Standing() const;
  std::string DeviceId() const;
  void SearchFailed(const std::string& why);

  Game& game_;
  OnlineLinks links_;
  bool onlineEntry_;
  int findMatchCalls_ = 0;
  int found_ = 0, failed_ = 0, abandoned_ = 0;
  int failedInARow_ = 0;
  float lastMinimum_ = 0;
  int reportsSent_ = 0;
  std::string gaveUp_;
  // Reports in flight: kept until they end, so none is abandoned.
  std::vector<std::shared_ptr<const WebRequest>> reports_;
};

// The settlement's seams of the online side: the report of the player's
// own record and the rematch; the other operations go to the seams it
// wraps. The behaviours are found on the menus' node once the scene has
// them (before that the wrapped seams answer).
class OnlineSettlementSeams : public ForwardingSettlementSeams {
 public:
  OnlineSettlementSeams(std::unique_ptr<SettlementSeams> inner, const MenusInstance& menus)
      : ForwardingSettlementSeams(std::move(inner)), menus_(menus) {}
  void ReportYourSimData(const MatchSummary& summary) override;
  void RematchProcessBegan() override;

 private:
  const MenusInstance& menus_;
};

// The live session's seam the rematch fills: RematchReset; the rest goes
// to the session it wraps.
class RematchLiveSession : public LiveSession {
 public:
  RematchLiveSession(std::unique_ptr<LiveSession> inner, const MenusInstance& menus)
      : inner_(std::move(inner)), menus_(menus) {}
  void SendLive(std::string_view handler, std::string_view payload) override { inner_->SendLive(handler, payload); }
  void CloseLiveSession() override { inner_->CloseLiveSession(); }
  void StopGameCenterTimeout() override { inner_->StopGameCenterTimeout(); }
  void RematchReset() override;
  void GameCenterInviteFriend(int mode) override { inner_->GameCenterInviteFriend(mode); }
  void FoundMatch(std::string_view serviceId) override { inner_->FoundMatch(serviceId); }

 private:
  std::unique_ptr<LiveSession> inner_;
  const MenusInstance& menus_;
};

}  // namespace kv
