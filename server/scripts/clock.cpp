#include "server/scripts/clock.h"

#include <chrono>

#include "engine/files.h"
#include "engine/text.h"

namespace kv::server {

std::int64_t SystemClock::Now() const {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t FileClock::Now() const {
  // A clock file is a number and a line break; anything longer is not one.
  FileText file = ReadFileUpTo(path_, 64);
  if (file.text) {
    std::string& text = *file.text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (auto value = ParseLong(text); value && *value >= 0) return *value;
  }
  return fallback_.Now();
}

std::int64_t WeekStart(std::int64_t time) {
  // Day 0 (1970-01-01) was a Thursday: four days after a Sunday.
  std::int64_t day = time / kSecondsPerDay;
  if (time % kSecondsPerDay < 0) --day;
  std::int64_t sinceSunday = ((day + 4) % 7 + 7) % 7;
  return (day - sinceSunday) * kSecondsPerDay;
}

}  // namespace kv::server
