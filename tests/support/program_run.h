// Runs the kickvale program as a user would and collects what it printed on
// standard output, a line at a time (standard error is dropped).
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace kv::testing {

struct ProgramRun {
  int status = -1;
  std::vector<std::string> lines;
};

// `args` goes through the shell: quote anything that could split.
inline ProgramRun RunKickvale(const std::string& args) {
  ProgramRun run;
  std::string command = std::string(KICKVALE_BINARY) + " " + args + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string out;
  std::array<char, 4096> buf;
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

}  // namespace kv::testing
