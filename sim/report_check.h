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

#include "sim/record.h"

namespace kv {

inline constexpr double kMaxReportedSeconds = 600;

// The header's ranges. The balls are items 0 to 10 of the equipment, the
// diamond ball the last; popularity runs 0 to 100; levels 1 to 100, the top
// of the experience curve.
inline constexpr int kReportedBallItems = kDiamondBall + 1;
inline constexpr int kMaxReportedPopularity = 100;
inline constexpr int kMaxReportedLevel = 100;

// The kick vectors a swipe can make, as the record writes them.
struct KickBounds {
  float minX = 0, maxX = 0;
  float minY = 0, maxY = 0;
};

// From the launch rule: forward power 500 to 700; a sideways part of twice
// the swipe's offset in 163-dpi points, at most kMaxSwipePoints, plus an aim
// error of up to 25; turned by the camera's heading, which from a kicking
// position (0.3 beside the centre line, the first tee the nearest to the
// goal) looks at the goal at most atan(0.3 / 22.54) off straight. A margin
// of a tenth covers the record's rounding.
KickBounds ReportedKickBounds();
// Wider than any phone or tablet held sideways (2048 points at 163 dpi is
// 12.6 inches) and than a desktop window as the desktop counts its points.
inline constexpr float kMaxSwipePoints = 2048;

// Null when the record may enter the pool; otherwise why not, in a few
// words fit for a log line. The header must have exactly five fields and
// every log entry exactly three: nothing the parsers would pass over.
std::optional<std::string> CheckReportedRecord(std::string_view matchPrefix,
                                               std::string_view matchAction);

}  // namespace kv
