// The retrieve-response shape: how a recorded match travels as one text
// (the game server's answer for a recorded opponent, a live opponent's
// opening data, a record file written by --record-out).
//
// A retrieve response is four parts joined by ",,,,":
//   mode,recordId,name,seed ,,,, header ,,,, action log
// e.g. 1,5821,Kicker%20One,-734,,,,3,,,1,,,12,,,7,,,1,,,,2.5,-1.2,612
// Three or more parts: a recorded opponent, replayed; two: a live one.
// The response comes from outside (the game server, a file), so its first
// part is read strictly: a missing or non-numeric field, a mode no match is
// played in, a seed out of range or a response longer than a record may be
// (kMaxRecordBytes) refuses the whole response and nothing changes. What a
// response does to a match is online/matchmaking.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The parts of a retrieve response.
inline constexpr std::string_view kResponseSeparator = ",,,,";
// A match seed is non-zero and lies in [-kSeedLimit, kSeedLimit).
inline constexpr int kSeedLimit = 1000;
// The lowest and highest modes a live match is played in.
inline constexpr int kMinimumModeForMultiplayerSync = 1;
inline constexpr int kMaximumMode = 999;
// The tutorial's mode, as a number: a match of mode 9 or -9 has no clock.
inline constexpr int kNoClockMode = 9;
// The solo match a server may assign.
inline constexpr int kSoloMode = -2;

// Whether a recorded opponent's mode is one a match is played in: 1 to 999
// but not 9 (no clock: the match would never end), or -2. Mode 0 is the
// menus and other negative modes are this device's own matches.
bool IsRecordedMode(int mode);

struct RetrieveResponse {
  int mode = 0;
  int opponentId = 0;
  std::string opponentName;  // decoded
  int seed = 0;
  // The opponent's header split into its fields.
  std::vector<std::string> header;
  // The action log: present for a recorded opponent.
  std::optional<std::string> actionLog;
};

// Null, with the reason in `error`, for an empty response, one longer than
// kMaxRecordBytes, one of fewer than two parts, a first part whose mode, id
// or seed is not an integer, a seed outside [-1000, 1000) or 0, or a mode
// no match is played in: a recorded opponent's that fails IsRecordedMode,
// a live one's that its clamp into [1, 999] makes 9.
std::optional<RetrieveResponse> ParseRetrieveResponse(std::string_view message, std::string* error = nullptr);

// The player's own record in the retrieve-response shape: mode |mode|,
// id 0, the escaped name, the seed; the header; the action log.
std::string OwnRecordResponse(int mode, std::string_view playerName, int seed, std::string_view header,
                              std::string_view actionLog);

}  // namespace kv
