// The engine's log: information, warning and error lines.
//
// Lines go to standard error (standard output is reserved for the JSON event
// lines of the program). A test can keep the lines it cares about by turning
// on capture; nothing here is global, each Engine owns one Log.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
  void Write(LogLevel level, std::string_view text);

  // Keeps every line from now on in Lines(); off by default.
  void SetCapture(bool on);
  // Stops copying lines to standard error (tests that expect errors).
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  std::vector<LogLine> Lines() const;
  // Whether a captured line of that level contains `fragment`.
  bool Contains(std::string_view fragment, LogLevel level) const;
  void ClearCaptured();

 private:
  // Logging is the one engine facility a background thread (an advertising
  // callback, a web completion) may touch, so it is locked.
  mutable std::mutex mutex_;
  bool capture_ = false;
  bool quiet_ = false;
  std::vector<LogLine> lines_;
};

// Writes each distinct information line once: for the stand-ins of features
// not built yet, which say so the first time they are asked and then keep
// quiet however often the match asks again.
class LogOnce {
 public:
  explicit LogOnce(Log& log) : log_(log) {}

  void Info(std::string_view text) {
    if (written_.emplace(text).second) log_.Info(text);
  }

 private:
  Log& log_;
  std::set<std::string, std::less<>> written_;
};

}  // namespace kv
