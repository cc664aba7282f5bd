// The server's own clock. Every script asks it for "now" (claims, the week's
// standings, the time it tells the game), never the client: a device's clock
// is the player's to set. The program uses the system clock; tests use a
// clock they set (SetClock in-process, FileClock for a running program).
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>

namespace kv::server {

inline constexpr std::int64_t kSecondsPerDay = 86400;
inline constexpr std::int64_t kSecondsPerWeek = 7 * kSecondsPerDay;

class ServerClock {
 public:
  virtual ~ServerClock() = default;
  // Whole seconds since 1970-01-01 00:00:00 UTC.
  virtual std::int64_t Now() const = 0;
};

class SystemClock final : public ServerClock {
 public:
  std::int64_t Now() const override;
};

// A clock a test sets; safe to read while another thread sets it.
class SetClock final : public ServerClock {
 public:
  explicit SetClock(std::int64_t now) : now_(now) {}
  std::int64_t Now() const override { return now_.load(); }
  void Set(std::int64_t now) { now_.store(now); }
  void Advance(std::int64_t seconds) { now_.fetch_add(seconds); }

 private:
  std::atomic<std::int64_t> now_;
};

// For tests of the program: the time is the whole number written in the
// file, read at every call, so a test moves a running server's clock by
// rewriting it. When the file is missing or holds no such number the
// system clock answers.
class FileClock final : public ServerClock {
 public:
  explicit FileClock(std::filesystem::path path) : path_(std::move(path)) {}
  std::int64_t Now() const override;

 private:
  std::filesystem::path path_;
  SystemClock fallback_;
};

// The start of the week holding `time`: the Sunday at 00:00 UTC on or
// before it.
std::int64_t WeekStart(std::int64_t time);

}  // namespace kv::server
