#include "sim/report_check.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math.h"
#include "engine/text.h"
#include "sim/launch.h"

namespace kv {

namespace {

// Where a kick is taken from: the kicker stands this far beside the centre
// line (or on it, in the solo match), on a tee no nearer the goal than the
// first one, and the camera looks from there at the aim point. Scores only
// move a kicker back, so the first tee turns the heading the most.
constexpr float kKickerSideways = 0.3f;
constexpr float kFirstTeeZ = 25.46f;
constexpr float kAimZ = 48;
// The sideways part of a swipe: its offset in points, doubled, plus the aim
// error, ±(1 − accuracy)·25, whose factor stays within 1 for accuracies of
// 0 to 2 (the best ball at its third upgrade is below 2).
constexpr float kSwipeFactor = 2;
constexpr float kMaxAimError = 25;
// The record writes coordinates at tenths (0.05 either way); the rest is
// room for single-precision sums.
constexpr float kRoundingMargin = 0.1f;

KickBounds ComputeKickBounds() {
  float maxSideways = kMaxSwipePoints * kSwipeFactor + kMaxAimError;
  float maxYaw = std::atan2(kKickerSideways, kAimZ - kFirstTeeZ) / kDegToRad;
  KickBounds b{1e9f, -1e9f, 1e9f, -1e9f};
  // X and Y are linear in the power and the sideways part, so their ends
  // lie at the ends of those ranges; over the heading they are not (Y peaks
  // at a straight heading), so the headings are walked in fine steps, the
  // ends included.
  constexpr int kYawSteps = 400;
  for (int i = 0; i <= kYawSteps; ++i) {
    float yaw = -maxYaw + 2 * maxYaw * static_cast<float>(i) / kYawSteps;
    for (float forward : {ForwardPower(0, 1, false), ForwardPower(1, 1, false)}) {
      for (float sideways : {-maxSideways, 0.0f, maxSideways}) {
        KickVector kick = HeadingKick(forward, sideways, yaw);
        b.minX = std::min(b.minX, kick.x);
        b.maxX = std::max(b.maxX, kick.x);
        b.minY = std::min(b.minY, kick.y);
        b.maxY = std::max(b.maxY, kick.y);
      }
    }
  }
  b.minX -= kRoundingMargin;
  b.maxX += kRoundingMargin;
  b.minY -= kRoundingMargin;
  b.maxY += kRoundingMargin;
  return b;
}

std::string EntryName(std::size_t index) { return "entry " + FormatInt(static_cast<long long>(index + 1)); }

}  // namespace

KickBounds ReportedKickBounds() {
  static const KickBounds bounds = ComputeKickBounds();
  return bounds;
}

std::optional<std::string> CheckReportedRecord(std::string_view matchPrefix, std::string_view matchAction) {
  if (matchPrefix.size() > kMaxRecordBytes) return "the header is longer than a record may be";
  if (matchAction.size() > kMaxRecordBytes) return "the log is longer than a record may be";

  std::vector<std::string> fields = SplitRecord(matchPrefix, kHeaderSeparator);
  // The parser reads the first five fields and passes over any more; a
  // record the game wrote has exactly five.
  if (fields.size() != 5) return "the header has " + FormatInt(static_cast<long long>(fields.size())) + " fields, not 5";
  std::string error;
  std::optional<RecordHeader> header = ParseMatchPrefix(fields, &error);
  if (!header) return error;
  if (header->ball >= kReportedBallItems) return "the header's ball " + FormatInt(header->ball) + " is not an item";
  if (header->popularity < 0 || header->popularity > kMaxReportedPopularity) {
    return "the header's popularity " + FormatInt(header->popularity) + " is not 0 to 100";
  }
  if (header->level < 1 || header->level > kMaxReportedLevel) {
    return "the header's level " + FormatInt(header->level) + " is not 1 to 100";
  }
  if (fields[4] != "0" && fields[4] != "1") return "the header's diamond flag is not 0 or 1";

  ActionLog log = ParseMatchAction(matchAction);
  if (!log.complete) return log.error;
  // The parser reads three fields of an entry; the game writes no more.
  std::vector<std::string> entries = SplitRecord(matchAction, kEntrySeparator);
  if (!matchAction.empty()) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (std::count(entries[i].begin(), entries[i].end(), ',') != 2) return EntryName(i) + " has more than three fields";
    }
  }

  const KickBounds bounds = ReportedKickBounds();
  double seconds = 0;
  int boosts = 0;
  for (std::size_t i = 0; i < log.actions.size(); ++i) {
    const RecordAction& action = log.actions[i];
    if (!(action.wait >= 0)) return EntryName(i) + " waits a negative time";
    seconds += action.wait;
    if (seconds > kMaxReportedSeconds) return "the log lasts longer than " + FormatInt(static_cast<long long>(kMaxReportedSeconds)) + " s";
    if (action.boost) {
      if (++boosts > 1) return EntryName(i) + " is a second boost";
      continue;
    }
    // The parser has read both as finite numbers.
    std::size_t comma = action.kick.find(',');
    std::optional<float> x = ParseFloat(std::string_view(action.kick).substr(0, comma));
    std::optional<float> y = ParseFloat(std::string_view(action.kick).substr(comma + 1));
    if (!x || !y) return EntryName(i) + " has a kick that is not two numbers";
    if (*x < bounds.minX || *x > bounds.maxX || *y < bounds.minY || *y > bounds.maxY) {
      std::string shown = action.kick.size() > 40 ? action.kick.substr(0, 40) + "..." : action.kick;
      return EntryName(i) + " has a kick (" + shown + ") no swipe makes";
    }
  }
  return std::nullopt;
}

}  // namespace kv
