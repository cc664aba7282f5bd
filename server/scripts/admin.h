// The operator's commands on the store (kickvale-server admin ...). They
// write to the same store a running server reads at every request, so a
// change is seen by the server's next request.
//
//   grant DEVICE AMOUNT [--currency K]   gold (K 0) or another currency,
//                                        delivered once at the device's next check-in
//   tune NAME VALUE                      the value checkUnlocks answers for a variable
//   ban DEVICE / unban DEVICE            the device is told once (69 / 70)
//   stats                                the store's counts
//
// Each prints one JSON line on success; on failure the reason and a
// non-zero exit status (2 for a value refused, 1 for the store failing).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/scripts/config.h"
#include "server/store/store.h"

namespace kv::server {

struct AdminResult {
  int exitStatus = 0;
  std::string out;    // the JSON line (no newline)
  std::string error;  // the reason, when it failed
};

// Amounts are the game's 32-bit integers.
inline constexpr std::int64_t kMostGrantAmount = 2147483647;

AdminResult AdminGrant(Store& store, std::int64_t now, std::string_view deviceId, std::int64_t amount,
                       int currency);
AdminResult AdminTune(Store& store, const ServerConfig& config, std::string_view name, std::string_view value);
AdminResult AdminBan(Store& store, std::int64_t now, std::string_view deviceId, bool banned);
AdminResult AdminStats(Store& store);

}  // namespace kv::server
