// The --online entry of the program against a real game server on
// loopback.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "sim/record.h"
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

TEST(OnlineEntryTest, ThreeFailedSearchesInARowEndTheRunWithStatusOneAndTheReason) {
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

std::vector<nlohmann::json> Lines(const std::string& out, const std::string& kind) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (!nlohmann::json::accept(line)) continue;
    auto e = nlohmann::json::parse(line);
    if (e["event"] == kind) lines.push_back(std::move(e));
  }
  return lines;
}

// The kicks of one side of each match of a run, by the match's seed.
std::map<int, std::set<std::string>> KicksBySeed(const std::string& out, const std::string& side) {
  std::map<int, std::set<std::string>> kicks;
  int seed = 0;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (!nlohmann::json::accept(line)) continue;
    auto e = nlohmann::json::parse(line);
    if (e["event"] == "setup") seed = e["seed"].get<int>();
    if (e["event"] == "kick" && e["side"] == side) {
      kicks[seed].insert(RoundToTenths(e["x"].get<float>()) + "," + RoundToTenths(e["y"].get<float>()));
    }
  }
  return kicks;
}

TEST(OnlineEntryTest, BFindsAsMatchesOnTheServerPlaysThemOnAsSeedsNegatedAndRematches) {
  testing::GameServer server;
  ASSERT_TRUE(server.Start());
  test::ScratchDir dir("kv-online-road");
  const auto errors = dir.Path() / "errors.txt";
  // A: two season matches with a bot, each reported as it is settled.
  testing::CommandRun a = testing::RunCommand({KICKVALE_BINARY, "--headless", "--play", "-1", "--matches", "2",
                                               "--bot", "0.8", "--seed", "3", "--events", "--device-id", "gamea",
                                               "--server", server.Url()},
                                              errors);
  ASSERT_EQ(a.status, 0) << ReadAll(errors);
  std::vector<nlohmann::json> aMatches = Lines(a.out, "match");
  ASSERT_EQ(aMatches.size(), 2u);
  std::set<int> aSeeds{aMatches[0]["seed"].get<int>(), aMatches[1]["seed"].get<int>()};
  ASSERT_EQ(aSeeds.size(), 2u);

  // B: the online road; at the first game-over a rematch.
  testing::CommandRun b = testing::RunCommand({KICKVALE_BINARY, "--headless", "--online", "--rematch", "--matches",
                                               "2", "--bot", "0.8", "--seed", "4", "--events", "--device-id",
                                               "gameb", "--server", server.Url()},
                                              errors);
  ASSERT_EQ(b.status, 0) << ReadAll(errors);
  std::vector<nlohmann::json> setups = Lines(b.out, "setup");
  ASSERT_EQ(setups.size(), 2u);
  std::set<int> played;
  for (const auto& setup : setups) {
    EXPECT_EQ(setup["mode"], 1);
    played.insert(-setup["seed"].get<int>());
  }
  // One of A's matches, then its other one in the rematch.
  EXPECT_EQ(played, aSeeds);
  const auto aKicks = KicksBySeed(a.out, "you");
  const auto bOpp = KicksBySeed(b.out, "opp");
  ASSERT_EQ(bOpp.size(), 2u);
  for (const auto& [seed, kicks] : bOpp) {
    ASSERT_TRUE(aKicks.contains(-seed)) << seed;
    for (const std::string& kick : kicks) EXPECT_TRUE(aKicks.at(-seed).contains(kick)) << kick;
  }
  // B's matches are in the pool too: A, asking now, is given one of them.
  std::set<int> bSeeds;
  for (const auto& m : Lines(b.out, "match")) bSeeds.insert(-m["seed"].get<int>());
  testing::CommandRun again = testing::RunCommand({KICKVALE_BINARY, "--headless", "--online", "--matches", "1",
                                                   "--bot", "0.8", "--seed", "5", "--events", "--device-id",
                                                   "gamea", "--server", server.Url()},
                                                  errors);
  ASSERT_EQ(again.status, 0) << ReadAll(errors);
  ASSERT_EQ(Lines(again.out, "setup").size(), 1u);
  EXPECT_TRUE(bSeeds.contains(Lines(again.out, "setup")[0]["seed"].get<int>()));
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace kv::online_test
