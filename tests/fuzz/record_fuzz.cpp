// The match record parser on arbitrary bytes: an opponent's header and
// action log, and the answer that carries them, come from the game server or a live peer. Whatever arrives,
// reading it must not crash, and what it lets through must be safe to use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/random.h"
#include "engine/text.h"
#include "sim/match_response.h"
#include "sim/record.h"

namespace {

constexpr int kBalls = 12;
constexpr int kOwnRegion = 1;

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  kv::RandomStream random(size);
  kv::MatchPrefixOpponentInputs inputs;
  inputs.isSim = true;
  inputs.ownRegion = kOwnRegion;
  inputs.ballCount = kBalls;
  inputs.ballWindStat = [](int ball) {
    Check(ball >= 0 && ball < kBalls);
    return ball / static_cast<float>(kBalls);
  };
  auto header = kv::MatchPrefixOpponent(kv::SplitRecord(text, kv::kHeaderSeparator), inputs, random);
  if (header) {
    Check(header->ball >= 0 && header->ball < kBalls);
    Check(header->region >= 0 && header->region <= 3 && header->region != kOwnRegion);
    Check(header->resistance >= 0.3f - 1e-6f && header->resistance <= 1.0f);
  }

  kv::ActionLog log = kv::ParseMatchAction(text);
  Check(log.complete == log.error.empty());
  for (const kv::RecordAction& action : log.actions) {
    Check(action.wait == action.wait);  // never NaN
    if (action.boost) {
      Check(action.boostIndex >= 0 && action.boostIndex < kv::kBoostKinds);
    } else {
      // The payload is what a live opponent would send: two numbers.
      auto parts = kv::SplitRecord(action.kick, ",");
      Check(parts.size() == 2 && kv::ParseFloat(parts[0]) && kv::ParseFloat(parts[1]));
    }
  }

  // A whole answer of the game server (or a recorded-match file).
  if (auto response = kv::ParseRetrieveResponse(text)) {
    Check(response->seed != 0 && response->seed >= -1000 && response->seed < 1000);
    Check(!response->header.empty());
  }
  return 0;
}
