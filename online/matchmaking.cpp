#include "online/matchmaking.h"

#include <algorithm>
#include <optional>

#include "engine/engine.h"
#include "engine/log.h"
#include "match/game.h"
#include "match/menu_state.h"
#include "menus/menus.h"

namespace kv {

namespace {

// |v| for any int, in a type that holds it (|INT_MIN| does not fit an int).
long long Magnitude(int v) { return v < 0 ? -static_cast<long long>(v) : v; }

}  // namespace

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
    state.NextMode = std::max(next, theirs);
    if (Magnitude(state.RandomSeed) < Magnitude(response.seed)) state.RandomSeed = -response.seed;
    start.retainSeed = true;
  }
  start.mode = state.NextMode;
  return start;
}

bool StartMatch(Game& game, std::string_view message) {
  std::string error;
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

void Matchmaking::FindMatch(int) {
  ++findMatchCalls_;
  if (!toldNotBuilt_) GetLog().Info("FindMatch: not built yet");
  toldNotBuilt_ = true;
}

}  // namespace kv
