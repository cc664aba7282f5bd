// The game server's check of a reported match before it enters the pool of
// opponents: the record must be one the game could have written.
//
// The header and the action log are read with the game's own parsers
// (record.h) and must read whole; header fields in their ranges; kick
// vectors finite and within what the launch rule can make of a swipe;
// every wait non-negative and the whole log at most kMaxReportedSeconds;
// at most one boost entry; both parts within kMaxRecordBytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv {

inline constexpr double kMaxReportedSeconds = 600;

// Null when the record may enter the pool; otherwise why not, in a few
// words fit for a log line.
std::optional<std::string> CheckReportedRecord(std::string_view matchPrefix,
                                               std::string_view matchAction);

}  // namespace kv
