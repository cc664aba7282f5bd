/*
 * Turns a server answer or a live opponent's data into a running match, and runs the search that
 * asks for such an answer. FindMatch starts Search, which posts the form, waits frame by frame and
 * passes the text to StartMatch; that parses it, applies it to the shared MenuState and sends
 * messages to the game's node. A failed search ends in SearchFailed, which tells the player or,
 * for the online entry, searches again or quits. ReportYourSimData posts the player's own record,
 * and the wrappers at the end pass calls on to the behaviours on the menus' node.
 */
#include "online/matchmaking.h"

#include <algorithm>
#include <optional>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "match/match_seed.h"
#include "match/saver_ints.h"
#include "menus/loc.h"
#include "platform/device.h"
#include "online/rematch.h"
#include "sim/record.h"
#include "storage/saver.h"
#include "match/game.h"
#include "match/menu_state.h"
#include "menus/menus.h"

namespace kv {

namespace {

// |v| for any int, in a type that holds it (|INT_MIN| does not fit an int).
long long Magnitude(int v) { return v < 0 ? -static_cast<long long>(v) : v; }

}  // namespace

// Two instances would share one flag: one started 4 s before another would clear it 6 s into the
// newer hold, which is why StartMatch stops the old one first.
Sequence RetainRandomSeed(MenuState& state) {
  state.RetainingRandomSeed = true;
  co_await Seconds(10);
  state.RetainingRandomSeed = false;
}

MatchStart ApplyRetrieveResponse(const RetrieveResponse& response, MenuState& state) {
  state.OpponentDatabaseID = response.opponentId;
  if (state.GameMode == 0) state.OpponentName = response.opponentName;
  MatchStart start;
  start.header = response.header;
  if (response.actionLog) {
    state.IsSim = true;
    state.MatchActionOpp = *response.actionLog;
    state.NextMode = response.mode;
    state.RandomSeed = -response.seed;
  } else {
    state.IsSim = false;
    int next = std::clamp(state.NextMode, kMinimumModeForMultiplayerSync, kMaximumMode);
    int theirs = std::clamp(response.mode, kMinimumModeForMultiplayerSync, kMaximumMode);
    // Each side clamps both modes and takes the larger, so two sides that exchange the same values
    // settle on the same mode.
    state.NextMode = std::max(next, theirs);
    // With 500 here and -900 received the seed becomes 900; the other side finds 500 smaller than
    // its 900 and keeps -900, so the signs end up opposite. On equal magnitudes the own seed
    // stays.
    if (Magnitude(state.RandomSeed) < Magnitude(response.seed)) state.RandomSeed = -response.seed;
    start.retainSeed = true;
  }
  start.mode = state.NextMode;
  return start;
}

bool StartMatch(Game& game, std::string_view message) {
  std::string error;
  // Parsed before any state is touched, so an unreadable message leaves the match selection as it
  // was.
  std::optional<RetrieveResponse> response = ParseRetrieveResponse(message, &error);
  if (!response) {
    game.GetLog().Warning("Ignored a match that cannot be read: " + error);
    return false;
  }
  MenuState& state = game.State();
  MatchStart start = ApplyRetrieveResponse(*response, state);
  if (start.retainSeed) {
    game.Links().menus.Stop("RetainRandomSeed");
    game.Links().menus.Start("RetainRandomSeed", RetainRandomSeed(state));
  }
  game.GetNode().Send("MatchPrefixOpponent", start.header);
  game.GetNode().Send("BeginGame", start.mode);
  state.FoundOpponent = true;
  return true;
}

void Matchmaking::OnAwake() {
  On("StartRecordedMatch", [this](const Message& m) {
    if (!StartMatch(game_, m.Text())) GetEngine().Quit();
  });
  On("FindMatch", [this](const Message& m) { FindMatch(m.Int(1)); });
}

void Matchmaking::OnUpdate() {
  // Reports that ended are let go; the rest are kept in flight.
  std::erase_if(reports_, [](const std::shared_ptr<const WebRequest>& r) { return !r || r->done; });
}

std::string Matchmaking::DeviceId() const {
  return links_.deviceId ? links_.deviceId() : game_.Links().device.DeviceId();
}

PlayerStanding Matchmaking::Standing() const {
  Saver& saver = game_.Links().saver;
  SaverInts ints(saver);
  PlayerStanding player;
  player.level = ExperienceLevels(ints, NodeRef()).Level();
  // A negative stored count is sent as 0.
  player.wins = std::max(0, saver.GetInt("totalWins"));
  player.losses = std::max(0, saver.GetInt("totalLosses"));
  return player;
}

std::shared_ptr<const WebRequest> Matchmaking::RetrieveMore(int mode, int opponentId) {
  // Up to three records of the opponent, each at most a record's size.
  return PostToServer(links_, "GameRetrieve.php", RetrieveForm(DeviceId(), mode, opponentId, Standing()),
                      4 * kMaxRecordBytes);
}

void Matchmaking::FindMatch(int mode) {
  ++findMatchCalls_;
  // At most one search runs: a new one stops the last, which then counts as asked for but neither
  // found, failed nor abandoned.
  Stop("FindMatch");
  Start("FindMatch", Search(mode));
}

Sequence Matchmaking::Search(int mode) {
  MenuState& state = game_.State();
  Menus& menus = game_.Links().menus;
  state.NextMode = mode;
  state.IsFriendMatch = false;
  if (auto* rematch = GetNode().Get<Rematch>()) rematch->ClearQueue();
  GenerateRandom(state, GetRandom().Game());
  menus.LoadingExit(game_.Links().loc.L("Finding match"));
  std::shared_ptr<const WebRequest> request = PostToServer(
      links_, "GameRetrieve.php", RetrieveForm(DeviceId(), state.NextMode, 0, Standing()), kMaxRecordBytes);
  lastMinimum_ = GetRandom().Game().Range(kShortestMinimumWait, kLongestMinimumWait);
  SearchWait wait(lastMinimum_);
  // The framework keeps the last pressed name until the next press: a
  // search after one left by EXIT would otherwise end at once.
  menus.SetSelectedButton("");
  for (;;) {
    co_await NextFrame();
    // request can be used without a null check, as PostToServer gives a handle even when nothing
    // was sent.
    if (!wait.Step(DeltaTime(), request->done, menus.SelectedButton() == kExitButton)) break;
  }
  menus.Hid("Loading");
  if (wait.Abandoned()) {
    // Whatever answers now is dropped with the handle.
    ++abandoned_;
    failedInARow_ = 0;
    co_return;
  }
  std::string why;
  // The cases run from no answer to a bad one, and why stays empty only if StartMatch, the last
  // condition, has started the match.
  if (!request->done) {
    why = "no answer in " + FormatInt(static_cast<long long>(kSearchLimit)) + " s";
  } else if (!request->error.empty()) {
    why = request->error;
  } else if (request->text.empty()) {
    why = "the server has no opponent to offer";
  } else if (!StartMatch(game_, request->text)) {
    why = "the server's answer is not a match";
  }
  request.reset();
  if (why.empty()) {
    ++found_;
    failedInARow_ = 0;
    co_return;
  }
  SearchFailed(why);
}

void Matchmaking::SearchFailed(const std::string& why) {
  ++failed_;
  ++failedInARow_;
  GetLog().Info("FindMatch: " + why);
  Menus& menus = game_.Links().menus;
  const Loc& loc = game_.Links().loc;
  if (!onlineEntry_) {
    menus.Popup(loc.L("MatchmakingFailed"), loc.L("TryLater"));
    return;
  }
  // The first and second failures in a row search again; the third quits.
  if (failedInARow_ >= kOnlineEntryFailures) {
    gaveUp_ = FormatInt(failedInARow_) + " searches in a row found no match; the last: " + why;
    GetEngine().Quit();
    return;
  }
  // The entry dismisses the popup as a player would and searches again.
  menus.Popup(loc.L("MatchmakingFailed"), loc.L("TryLater"), [this] { game_.PlayNext(); }, 0);
  // The lambda captures nothing and takes menus as a parameter: the coroutine outlives the lambda
  // object, and captures would die with it, while parameters are kept in the coroutine's frame.
  // The popup may be gone after the second, hence the check.
  Start("DismissPopup", [](Menus& m) -> Sequence {
    co_await Seconds(1);
    if (Node* popup = m.PopupMenu()) {
      if (auto* button = popup->Get<ui::Button>()) button->Click();
    }
  }(menus));
}

void Matchmaking::ReportYourSimData(const MatchSummary& summary) {
  if (!ShouldReport(summary.recordAction)) return;
  OwnReport report;
  report.level = Standing().level;
  report.mode = summary.mode;
  report.playerName = game_.Links().menus.PlayerName();
  report.seed = summary.seed;
  // The header as the match generated it at its end.
  report.prefix = summary.recordHeader;
  report.action = summary.recordAction;
  // Kept in reports_ until OnUpdate sees it done. A post that failed at once is let go there too,
  // yet still counts in reportsSent_.
  reports_.push_back(PostToServer(links_, "GameReport.php", ReportForm(DeviceId(), report), 4096));
  ++reportsSent_;
}

namespace {

// Looked up at each call, since the menus or the behaviour may not exist yet; null sends the
// caller to the object it wraps.
template <class B>
B* OnMenusNode(const MenusInstance& menus) {
  return menus.menu ? menus.menu->GetNode().Get<B>() : nullptr;
}

}  // namespace

void OnlineSettlementSeams::ReportYourSimData(const MatchSummary& summary) {
  if (auto* matchmaking = OnMenusNode<Matchmaking>(menus_)) return matchmaking->ReportYourSimData(summary);
  rest_->ReportYourSimData(summary);
}

void OnlineSettlementSeams::RematchProcessBegan() {
  if (auto* rematch = OnMenusNode<Rematch>(menus_)) return rematch->RematchProcessBegan();
  rest_->RematchProcessBegan();
}

// Either the behaviour or the wrapped session handles the call, not both.
void RematchLiveSession::RematchReset() {
  if (auto* rematch = OnMenusNode<Rematch>(menus_)) return rematch->RematchReset();
  inner_->RematchReset();
}

}  // namespace kv
