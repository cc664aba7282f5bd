/*
 * Prints log lines to standard error unless quiet and, with capture on, keeps copies to search.
 * Writing and reading the copies share one mutex.
 */
#include "engine/log.h"

#include <cstdio>

namespace kv {

namespace {
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  if (!quiet_) {
    // The view need not end in a zero byte, so its length is passed.
    std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
  if (capture_) lines_.push_back({level, std::string(text)});
}

void Log::SetCapture(bool on) {
  std::lock_guard lock(mutex_);
  capture_ = on;
}

// Returns a copy, so the caller can walk it while other threads log.
std::vector<LogLine> Log::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool Log::Contains(std::string_view fragment, LogLevel level) const {
  std::lock_guard lock(mutex_);
  for (const LogLine& line : lines_) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void Log::ClearCaptured() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace kv
