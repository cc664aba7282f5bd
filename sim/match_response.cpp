#include "sim/match_response.h"

#include <algorithm>

#include "engine/text.h"
#include "sim/record.h"
#include "sim/text_codec.h"

namespace kv {

namespace {

// |v| for any int, in a type that holds it (|INT_MIN| does not fit an int).
long long Magnitude(int v) { return v < 0 ? -static_cast<long long>(v) : v; }

}  // namespace

bool IsRecordedMode(int mode) {
  return (mode >= 1 && mode <= kMaximumMode && mode != kNoClockMode) || mode == kSoloMode;
}

std::optional<RetrieveResponse> ParseRetrieveResponse(std::string_view message, std::string* error) {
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
  if (*seed == 0 || *seed < -kSeedLimit || *seed >= kSeedLimit) {
    return fail("the response's seed is out of range: " + first[3]);
  }
  // A mode with no clock, the menus' 0 or another device's own negative
  // modes would start a match that never ends, or none at all.
  bool recorded = parts.size() >= 3;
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

std::string OwnRecordResponse(int mode, std::string_view playerName, int seed, std::string_view header,
                              std::string_view actionLog) {
  std::string out = FormatInt(Magnitude(mode)) + ",0," + NEscapeURL(playerName) + "," + FormatInt(seed);
  out.append(kResponseSeparator).append(header).append(kResponseSeparator).append(actionLog);
  return out;
}

}  // namespace kv
