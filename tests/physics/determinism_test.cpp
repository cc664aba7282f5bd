// The same inputs give the same trajectory, to the bit, in separate
// processes: what replays and a server's check of a match rely on.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/physics/scene.h"

extern char** environ;

namespace kv {
namespace {

// Runs the helper program (no shell) and returns its standard output.
std::string RunHelper() {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char path[] = KICKVALE_FLIGHT_HELPER;
  char* argv[] = {path, nullptr};
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  if (spawned != 0) return {};
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : std::string{};
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(DeterminismTest, AScriptedFlightIsBitIdenticalInSeparateProcesses) {
  std::string first = RunHelper();
  std::string second = RunHelper();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, Joined(physics_test::RunScriptedFlight()));  // and here too

  // The script really moves things: both balls fly, the net billows.
  std::istringstream lines(first);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  ASSERT_EQ(all.size(), 180u);
  ASSERT_EQ(all.front().size(), 80u);  // three times "x y z", 26 characters, apart by spaces
  EXPECT_NE(all.front().substr(0, 26), all.back().substr(0, 26));
  EXPECT_NE(all.front().substr(27, 26), all.back().substr(27, 26));
  EXPECT_NE(all[30].substr(54), all.back().substr(54));
}

}  // namespace
}  // namespace kv
