// A real kickvale-server for a test: started with its arguments as a list
// (no shell), its {"event":"listening","port":N} line read from standard
// output, its standard error kept in a file, and stopped with SIGTERM
// (SIGKILL only if it is still there when the test ends). Only the process
// this object started is ever signalled, by its pid.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/files.h"

extern char** environ;

namespace kv::testing {

// Runs a program to its end (no shell); its exit status and standard output.
struct CommandRun {
  int status = -1;
  std::string out;
};

inline CommandRun RunCommand(std::vector<std::string> args, const std::filesystem::path& errorsFile = "/dev/null") {
  CommandRun run;
  int out[2];
  if (::pipe(out) != 0) return run;
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  pid_t pid = -1;
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (failed) {
    ::close(out[0]);
    return run;
  }
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) run.out.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class ServerProcess {
 public:
  ServerProcess() = default;
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }

  // Starts `args` (args[0] the program) and waits up to `seconds` for the
  // listening line. False, with the reason in `error`, when it exits or
  // stays silent instead.
  bool Start(std::vector<std::string> args, const std::filesystem::path& errorsFile, std::string* error,
             int seconds = 60) {
    errorsFile_ = errorsFile;
    int out[2];
    if (::pipe(out) != 0) {
      *error = "pipe";
      return false;
    }
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    out_ = out[0];
    if (failed) {
      pid_ = -1;
      *error = "cannot start " + args[0];
      return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::string line;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd wait{out_, POLLIN, 0};
      if (::poll(&wait, 1, 100) <= 0) continue;
      char c;
      ssize_t n = ::read(out_, &c, 1);
      if (n <= 0) break;
      if (c != '\n') {
        line += c;
        continue;
      }
      auto json = nlohmann::json::parse(line, nullptr, false);
      if (json.is_object() && json.value("event", "") == "listening" && json.contains("port")) {
        port_ = json["port"].get<std::uint16_t>();
        return true;
      }
      line.clear();
    }
    *error = "no listening line; standard error: " + Errors();
    return false;
  }

  std::uint16_t Port() const { return port_; }
  pid_t Pid() const { return pid_; }

  // SIGTERM and the exit status (-1: it did not exit by itself).
  int Stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Errors() const { return ReadFile(errorsFile_).value_or(""); }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::uint16_t port_ = 0;
  std::filesystem::path errorsFile_;
};

}  // namespace kv::testing
