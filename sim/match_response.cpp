#include "sim/match_response.h"

#include <cstdlib>

#include "engine/text.h"
#include "sim/record.h"
#include "sim/text_codec.h"

namespace kv {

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
  if (*seed == 0 || *seed < -kSeedLimit || *seed >= kSeedLimit) {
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

std::string OwnRecordResponse(int mode, std::string_view playerName, int seed, std::string_view header,
                              std::string_view actionLog) {
  std::string out = FormatInt(std::abs(mode)) + ",0," + NEscapeURL(playerName) + "," + FormatInt(seed);
  out.append(kResponseSeparator).append(header).append(kResponseSeparator).append(actionLog);
  return out;
}

}  // namespace kv
