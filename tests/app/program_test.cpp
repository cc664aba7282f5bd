// The kickvale program as a user runs it: flags, JSON lines on standard
// output, the exit line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ProgramRun {
  int status = -1;
  std::vector<std::string> lines;
};

ProgramRun RunKickvale(const std::string& args) {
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

TEST(ProgramTest, HeadlessRunsTheFramesAndPrintsTheExitLine) {
  ProgramRun run = RunKickvale("--headless --frames 600 --seed 1");
  ASSERT_EQ(run.status, 0);
  ASSERT_FALSE(run.lines.empty());
  for (const std::string& line : run.lines) {
    EXPECT_TRUE(nlohmann::json::accept(line)) << "not a JSON line: " << line;
  }
  auto exit = nlohmann::json::parse(run.lines.back());
  EXPECT_EQ(exit["event"], "exit");
  EXPECT_EQ(exit["frames"], 600);
  EXPECT_NEAR(exit["time"].get<double>(), 10.0, 1e-6);
}

TEST(ProgramTest, BadFlagsAreRefusedWithAnError) {
  EXPECT_NE(RunKickvale("--headless --frames lots").status, 0);
  EXPECT_NE(RunKickvale("--no-such-flag").status, 0);
}

}  // namespace
