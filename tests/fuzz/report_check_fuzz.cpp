// The game server's check of a reported match on arbitrary bytes: the
// header and the log come from any client. The input is the header, a
// newline, then the log. Whatever arrives, the check must not crash or
// hang, and what it lets into the pool must be a record a device can
// replay: a whole header in its ranges, and a log of at most one boost and
// of kicks the launch rule could make, within the longest match.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/text.h"
#include "sim/record.h"
#include "sim/report_check.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t newline = text.find('\n');
  std::string_view prefix = text.substr(0, newline);
  std::string_view action = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);

  std::optional<std::string> refusal = kv::CheckReportedRecord(prefix, action);
  if (refusal) {
    Check(!refusal->empty());
    return 0;
  }

  // Accepted: read it again as a device that replays it would.
  Check(prefix.size() <= kv::kMaxRecordBytes && action.size() <= kv::kMaxRecordBytes);
  auto fields = kv::SplitRecord(prefix, kv::kHeaderSeparator);
  Check(fields.size() == 5);
  auto header = kv::ParseMatchPrefix(fields);
  Check(header.has_value());
  Check(header->ball >= 0 && header->ball < kv::kReportedBallItems);
  Check(header->region >= 0 && header->region <= 3);
  Check(header->popularity >= 0 && header->popularity <= kv::kMaxReportedPopularity);
  Check(header->level >= 1 && header->level <= kv::kMaxReportedLevel);

  kv::ActionLog log = kv::ParseMatchAction(action);
  Check(log.complete);
  const kv::KickBounds bounds = kv::ReportedKickBounds();
  double seconds = 0;
  int boosts = 0;
  for (const kv::RecordAction& entry : log.actions) {
    Check(std::isfinite(entry.wait) && entry.wait >= 0);
    seconds += entry.wait;
    if (entry.boost) {
      ++boosts;
      Check(entry.boostIndex >= 0 && entry.boostIndex < kv::kBoostKinds);
      continue;
    }
    auto parts = kv::SplitRecord(entry.kick, ",");
    Check(parts.size() == 2);
    auto x = kv::ParseFloat(parts[0]);
    auto y = kv::ParseFloat(parts[1]);
    Check(x && y);
    Check(*x >= bounds.minX && *x <= bounds.maxX && *y >= bounds.minY && *y <= bounds.maxY);
  }
  Check(seconds <= kv::kMaxReportedSeconds);
  Check(boosts <= 1);
  return 0;
}
