/*
 * Tests an address against a short list of schemes and, if it passes, starts the opener as a child
 * process. Each child's pid stays in children_ until a waitpid collects it, so finished openers
 * don't pile up as zombies. Open and the destructor collect without blocking; WaitAll blocks.
 */
#include "platform/desktop/desktop_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/log.h"

extern char** environ;

namespace kv {

bool IsOpenableAddress(std::string_view url) {
  if (url.empty() || url.size() > 8192) return false;
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme;
  for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme == "http" || scheme == "https") return url.substr(colon).starts_with("://") && url.size() > colon + 3;
  return scheme == "mailto" || scheme == "sms";
}

DesktopOpener::~DesktopOpener() { Reap(); }

void DesktopOpener::Reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    // 0 means still running and keeps the entry; a collected pid or an error (-1) drops it.
    return ::waitpid(pid, &status, WNOHANG) != 0;
  });
}

void DesktopOpener::WaitAll() {
  for (pid_t pid : children_) {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  children_.clear();
}

bool DesktopOpener::Open(std::string_view url, Log& log) {
  Reap();
  if (!IsOpenableAddress(url)) {
    log.Warning("Not opening the address \"" + std::string(url.substr(0, 200)) +
                "\": only web, e-mail and text-message addresses are opened");
    return false;
  }
  std::string address(url);
  std::vector<char*> argv{program_.data(), address.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, hence strerror(error) and not errno.
  int error = ::posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    log.Error("Couldn't start " + program_ + " to open an address: " + std::strerror(error));
    return false;
  }
  children_.push_back(pid);
  return true;
}

}  // namespace kv
