#include "match/matchmaking.h"

#include <algorithm>
#include <cstdlib>

#include "engine/random.h"
#include "engine/text.h"
#include "match/menu_state.h"
#include "online/record.h"
#include "online/text_codec.h"

namespace kv {

std::string RandomCharacter(RandomStream& random) {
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

Sequence RetainRandomSeed(MenuState& state) {
  state.RetainingRandomSeed = true;
  co_await Seconds(10);
  state.RetainingRandomSeed = false;
}

std::optional<RetrieveResponse> ParseRetrieveResponse(std::string_view message, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<RetrieveResponse> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (message.empty()) return fail("the response is empty");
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
    if (std::abs(state.RandomSeed) < std::abs(response.seed)) state.RandomSeed = -response.seed;
    start.retainSeed = true;
  }
  start.mode = state.NextMode;
  return start;
}

std::string OwnRecordResponse(int mode, std::string_view playerName, int seed, std::string_view header,
                              std::string_view actionLog) {
  std::string out = FormatInt(std::abs(mode)) + ",0," + NEscapeURL(playerName) + "," + FormatInt(seed);
  out.append(kResponseSeparator).append(header).append(kResponseSeparator).append(actionLog);
  return out;
}

}  // namespace kv
