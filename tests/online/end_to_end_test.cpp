// One game server, two games: A's bot plays and its matches enter the
// pool; B finds one through the menus' search and plays against it, A's
// kicks replayed on A's seed negated; B's rematch plays A's other match;
// B's own matches enter the pool.
#include <gtest/gtest.h>

#include <set>

#include "online/matchmaking.h"
#include "server/http/router.h"
#include "server/scripts/clock.h"
#include "server/scripts/scripts.h"
#include "sim/match_response.h"
#include "sim/record.h"
#include "tests/match/match_fixture.h"
#include "tests/online/test_web.h"
#include "tests/server/store/store_fixture.h"

namespace kv::online_test {
namespace {

using match_test::MatchGame;
using match_test::MatchOptions;

constexpr std::string_view kServer = "http://kickvale.test";

TEST(EndToEndTest, BPlaysAsRecordedMatchesFoundOnTheServerAndItsRematchPlaysAsNext) {
  std::string error;
  bool unavailable = false;
  auto home = server::testing::TestStoreHome::Create("sqlite", &error, &unavailable);
  ASSERT_TRUE(home) << error;
  auto store = home->Open(&error);
  ASSERT_TRUE(store) << error;
  server::SetClock clock(1736337600);
  server::Scripts scripts(*store, clock, server::ScriptSettings{});
  server::Router router;
  scripts.AddTo(router);

  // A: two season matches, each reported as it is settled.
  RouterWeb webA(router, std::string(kServer), "device_a");
  {
    MatchOptions o;
    o.mode = -1;
    o.bot = 0.8f;
    o.seed = 3;
    o.matches = 2;
    o.ownSettlement = true;
    o.web = &webA;
    o.serverUrl = std::string(kServer);
    MatchGame a(o);
    ASSERT_TRUE(a.RunUntil([&] { return a.App().QuitRequested(); }, 30000));
  }
  auto latest = store->LatestRecordOfDevice("device_a", &error);
  ASSERT_TRUE(latest) << error;
  auto other = store->MoreRecordsOfPlayer(latest->id, 3, &error);
  ASSERT_TRUE(other && other->size() == 1u) << error;
  const server::Record records[] = {*latest, other->front()};

  // B: the online road, a rematch after the first match.
  RouterWeb webB(router, std::string(kServer), "device_b");
  MatchOptions o;
  o.mode = std::nullopt;
  o.online = true;
  o.rematch = true;
  o.matches = 2;
  o.bot = 0.8f;
  o.seed = 4;
  o.ownSettlement = true;
  o.ownLive = true;
  o.web = &webB;
  o.serverUrl = std::string(kServer);
  MatchGame b(o);
  ASSERT_TRUE(b.RunUntil([&] { return b.App().QuitRequested(); }, 40000));

  std::vector<nlohmann::json> setups = b.EventsOf("setup");
  ASSERT_EQ(setups.size(), 2u);
  // Which of A's matches came first; the rematch is the other.
  const int first = setups[0]["seed"] == -records[0].seed ? 0 : 1;
  ASSERT_EQ(setups[0]["seed"], -records[first].seed);
  EXPECT_EQ(setups[1]["seed"], -records[1 - first].seed);
  for (const auto& setup : setups) EXPECT_EQ(setup["mode"], 1);
  EXPECT_EQ(b.EventsOf("match").size(), 2u);
  // One search: the second match came from the rematch, not the menus.
  auto* matchmaking = b.App().Camera()->Get<Matchmaking>();
  EXPECT_EQ(matchmaking->FindMatchCalls(), 1);
  EXPECT_EQ(matchmaking->SearchesFound(), 1);

  // The opponent's kicks of each match are A's vectors of that match.
  std::set<std::string> kicks[2];
  for (int m = 0; m < 2; ++m) {
    for (const RecordAction& a : ParseMatchAction(records[m == 0 ? first : 1 - first].action).actions) {
      if (!a.boost) kicks[m].insert(a.kick);
    }
  }
  int match = -1, oppKicks = 0;
  for (const auto& e : b.Events().Captured()) {
    if (e["event"] == "setup") ++match;
    if (e["event"] != "kick" || e["side"] != "opp" || match < 0) continue;
    ++oppKicks;
    const std::string kick = RoundToTenths(e["x"].get<float>()) + "," + RoundToTenths(e["y"].get<float>());
    EXPECT_TRUE(kicks[match].contains(kick)) << kick << " in match " << match;
  }
  EXPECT_GE(oppKicks, 10);

  // B's matches entered the pool for others.
  EXPECT_EQ(store->CountRecordsOfDevice("device_b", &error), 2);
}

}  // namespace
}  // namespace kv::online_test
