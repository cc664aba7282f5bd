// Opening an address in another program, the desktop way: the desktop's
// opener (xdg-open) is started with the address as its one argument, never
// through a shell, and the game does not wait for it.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace kv {

class Log;

// Whether an address may be handed to the opener: a web, e-mail or
// text-message address (http, https, mailto, sms) with no control
// characters. Anything else (a local file, a program's own scheme, text that
// would read as an option) is refused, because the opener would act on it.
bool IsOpenableAddress(std::string_view url);

class DesktopOpener {
 public:
  // `program`: the opener, found on PATH when it has no slash.
  explicit DesktopOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  ~DesktopOpener();
  DesktopOpener(const DesktopOpener&) = delete;
  DesktopOpener& operator=(const DesktopOpener&) = delete;

  // Starts the opener for `url`; false (and a log line) when the address is
  // refused or the opener cannot be started.
  bool Open(std::string_view url, Log& log);
  // Collects openers that have finished; Open calls it too.
  void Reap();
  // Waits for every opener started (tests).
  void WaitAll();

 private:
  std::string program_;
  std::vector<pid_t> children_;
};

}  // namespace kv
