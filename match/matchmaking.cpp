/*
 * Settles the mode and seed two sides play a match with. GenerateRandom draws this device's
 * values, ParseRetrieveResponse checks the other side's text, and ApplyRetrieveResponse writes the
 * result into the shared MenuState and returns how to start. A response with an action log is
 * played against as a recording; one without is a live match, which asks for its seed to be
 * retained.
 */
#include "match/matchmaking.h"

#include <algorithm>

#include "engine/random.h"
#include "engine/text.h"
#include "match/menu_state.h"
#include "online/record.h"
#include "online/text_codec.h"

namespace kv {

std::string RandomCharacter(RandomStream& random) {
  // The range leaves out its upper end, so the size itself is never drawn as an index.
  int i = random.Range(0, static_cast<int>(kKeyCharacters.size()));
  return std::string(1, kKeyCharacters[static_cast<std::size_t>(i)]);
}

void GenerateRandom(MenuState& state, RandomStream& random) {
  if (state.RetainingRandomSeed) return;
  state.MyKey = RandomCharacter(random) + RandomCharacter(random) + RandomCharacter(random);
  do {
    state.RandomSeed = random.Range(-MenuState::kRandomLimit, MenuState::kRandomLimit);
  } while (state.RandomSeed == 0);
}

// GenerateRandom returns early while the flag is set, so a set-up within these ten seconds keeps
// the agreed seed and the key.
Sequence RetainRandomSeed(MenuState& state) {
  state.RetainingRandomSeed = true;
  co_await Seconds(10);
  state.RetainingRandomSeed = false;
}

namespace {

// |v| for any int, in a type that holds it (|INT_MIN| does not fit an int).
long long Magnitude(int v) { return v < 0 ? -static_cast<long long>(v) : v; }

}  // namespace

bool IsRecordedMode(int mode) {
  return (mode >= 1 && mode <= kMaximumMode && mode != kNoClockMode) || mode == kSoloMode;
}

std::optional<RetrieveResponse> ParseRetrieveResponse(std::string_view message, std::string* error) {
  // Every refusal returns through here; `error` may be null when the caller does not want the
  // reason.
  auto fail = [&](std::string why) -> std::optional<RetrieveResponse> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (message.empty()) return fail("the response is empty");
  if (message.size() > kMaxRecordBytes) {
    return fail("the response is " + FormatInt(static_cast<long long>(message.size())) +
                " bytes, more than the " + FormatInt(static_cast<long long>(kMaxRecordBytes)) +
                " a match record may hold");
  }
  std::vector<std::string> parts = SplitRecord(message, kResponseSeparator);
  if (parts.size() < 2) return fail("the response has no header");
  std::vector<std::string> first = SplitRecord(parts[0], ",");
  if (first.size() < 4) return fail("the response's first part has fewer than four fields");
  std::optional<int> mode = ParseInt(first[0]);
  std::optional<int> id = ParseInt(first[1]);
  std::optional<int> seed = ParseInt(first[3]);
  if (!mode || !id || !seed) return fail("the response's mode, id or seed is not a number: " + parts[0]);
  // A seed is never 0 and lies in [-1000, 1000): anything else would put
  // the match outside what its wind and weather are drawn for.
  if (*seed == 0 || *seed < -MenuState::kRandomLimit || *seed >= MenuState::kRandomLimit) {
    return fail("the response's seed is out of range: " + first[3]);
  }
  // A mode with no clock, the menus' 0 or another device's own negative
  // modes would start a match that never ends, or none at all.
  bool recorded = parts.size() >= 3;
  // A recorded mode is used exactly as sent, so it must be a playable one. A live mode gets the
  // clamp ApplyRetrieveResponse will give it, so a value outside the range counts as the nearest
  // end.
  if (recorded ? !IsRecordedMode(*mode)
               : std::clamp(*mode, kMinimumModeForMultiplayerSync, kMaximumMode) == kNoClockMode) {
    return fail("the response's mode " + first[0] + " is not one a match is played in (" +
                (recorded ? "1 to 999 but not 9, or -2" : "not 9") + ")");
  }
  RetrieveResponse r;
  r.mode = *mode;
  r.opponentId = *id;
  r.opponentName = NUnEscapeURL(first[2]);
  r.seed = *seed;
  r.header = SplitRecord(parts[1], kHeaderSeparator);
  if (parts.size() >= 3) r.actionLog = parts[2];
  return r;
}

MatchStart ApplyRetrieveResponse(const RetrieveResponse& response, MenuState& state) {
  state.OpponentDatabaseID = response.opponentId;
  // Outside the menus the name already in place stays.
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
    // The seed of larger magnitude wins and the two devices hold it with opposite signs. With 300
    // here and -700 there, this side takes 700, while the other compares 700 with 300 and keeps
    // -700. On equal magnitudes each keeps its own.
    if (Magnitude(state.RandomSeed) < Magnitude(response.seed)) state.RandomSeed = -response.seed;
    start.retainSeed = true;
  }
  start.mode = state.NextMode;
  return start;
}

std::string OwnRecordResponse(int mode, std::string_view playerName, int seed, std::string_view header,
                              std::string_view actionLog) {
  // The sign of the mode is dropped, so -2 is written as 2. The name is escaped because
  // ParseRetrieveResponse unescapes it.
  std::string out = FormatInt(Magnitude(mode)) + ",0," + NEscapeURL(playerName) + "," + FormatInt(seed);
  out.append(kResponseSeparator).append(header).append(kResponseSeparator).append(actionLog);
  return out;
}

}  // namespace kv
