// The --online entry of the program against a real game server on
// loopback.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/online/game_server.h"
#include "tests/support/scratch_dir.h"

namespace kv::online_test {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(OnlineProgramTest, ThreeFailedSearchesInARowEndTheRunWithStatusOneAndTheReason) {
  testing::GameServer server;
  ASSERT_TRUE(server.Start());
  test::ScratchDir dir("kv-online-entry");
  const auto errors = dir.Path() / "errors.txt";
  // An empty pool: every search finds nobody.
  testing::CommandRun run = testing::RunCommand(
      {KICKVALE_BINARY, "--headless", "--online", "--matches", "1", "--seed", "3", "--server", server.Url()}, errors);
  EXPECT_EQ(run.status, 1);
  const std::string said = ReadAll(errors);
  EXPECT_NE(said.find("kickvale: 3 searches in a row found no match; the last: the server has no opponent to offer"),
            std::string::npos)
      << said;
  EXPECT_EQ(run.out.find("\"event\":\"match\""), std::string::npos);

  // Without a server the entry says so as well.
  run = testing::RunCommand({KICKVALE_BINARY, "--headless", "--online", "--matches", "1"}, errors);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(ReadAll(errors).find("no game server is set"), std::string::npos);
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace kv::online_test
