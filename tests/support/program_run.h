// Runs the kickvale program as a user would and collects what it printed:
// standard output whole and a line at a time, and standard error when
// asked for (dropped otherwise).
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "platform/temporary_directory.h"

namespace kv::testing {

struct ProgramRun {
  // The exit status; -1 when the program did not exit by itself.
  int status = -1;
  std::string out;
  std::vector<std::string> lines;
  std::string errors;
};

struct RunOptions {
  // Goes before the program on the command line: `env -u DISPLAY `,
  // `setpriv ...`, `timeout 120 `.
  std::string prefix;
  bool keepErrors = false;
};

// `args` goes through the shell: quote anything that could split.
inline ProgramRun RunKickvale(const std::string& args, const RunOptions& options = {}) {
  ProgramRun run;
  TemporaryDirectory scratch;
  const std::string errorsFile = (scratch.Path() / "stderr.txt").string();
  std::string command = options.prefix + std::string(KICKVALE_BINARY) + " " + args + " 2>" +
                        (options.keepErrors ? "'" + errorsFile + "'" : std::string("/dev/null"));
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buf;
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) run.out.append(buf.data(), n);
  int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  if (options.keepErrors) run.errors = ReadFile(errorsFile).value_or("");
  return run;
}

// The lines of standard output that are JSON, parsed.
inline std::vector<nlohmann::json> JsonLines(const ProgramRun& run) {
  std::vector<nlohmann::json> json;
  for (const std::string& line : run.lines) {
    if (nlohmann::json::accept(line)) json.push_back(nlohmann::json::parse(line));
  }
  return json;
}

}  // namespace kv::testing
