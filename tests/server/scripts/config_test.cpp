// The server's configuration file, its listen address, the week's start,
// and the admin command's refusals and effects on a running server.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "server/scripts/admin.h"
#include "server/scripts/clock.h"
#include "server/scripts/config.h"
#include "tests/server/scripts/scripts_fixture.h"

namespace kv::server::testing {
namespace {

// Checks the configuration reader, the listen address parser and the week arithmetic as plain
// functions, then the admin commands against a store. Reading lays a JSON text over a base
// configuration and gives either a full result or nothing with a reason in the error string. The
// admin tests run once per store kind and tell success from refusal by exit status, 0 or 2. They
// then look through the scripts' answers and the store's counts to see what really changed.
TEST(ServerConfigTest, TheShippedFileIsTheDefaults) {
  auto text = ReadFile(std::string(KICKVALE_CONFIG_DIR) + "/server/kickvale-server.json");
  ASSERT_TRUE(text);
  std::string error;
  ServerConfig defaults;
  // Laid over the built-in defaults, so a value in the shipped file that differs from them shows
  // up in the comparisons below.
  auto read = ReadServerConfig(*text, ServerConfig{}, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->listen, defaults.listen);
  EXPECT_EQ(read->store, defaults.store);
  EXPECT_EQ(read->threads, defaults.threads);
  EXPECT_EQ(read->limits.maxBodyBytes, defaults.limits.maxBodyBytes);
  EXPECT_EQ(read->limits.maxFields, defaults.limits.maxFields);
  EXPECT_EQ(read->prizeIntervalSeconds, defaults.prizeIntervalSeconds);
  EXPECT_EQ(read->scoreRate.maxPosts, defaults.scoreRate.maxPosts);
  ASSERT_EQ(read->tunes.size(), 1u);
  EXPECT_EQ(read->tunes[0].name, "TuneWind");
  EXPECT_EQ(read->tunes[0].defaultValue, "0.7");
}

TEST(ServerConfigTest, KeysOverTheBaseAndTheGamesVariablesInOrder) {
  std::string error;
  auto read = ReadServerConfig(
      R"({"prizeIntervalSeconds": 60, "tunes": [{"name": "TuneWind", "default": 0.5},
          {"name": "Motd", "default": "hello"}], "limits": {"maxBodyBytes": 2048}})",
      ServerConfig{}, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->prizeIntervalSeconds, 60);
  EXPECT_EQ(read->limits.maxBodyBytes, 2048u);
  // Nested objects are merged key by key: setting maxBodyBytes alone leaves maxFields at its
  // default.
  EXPECT_EQ(read->limits.maxFields, HttpLimits{}.maxFields);
  ASSERT_EQ(read->tunes.size(), 2u);
  // A default given as a JSON number is kept as text, 0.5 becoming "0.5", and isText remembers
  // which of the two forms it had.
  EXPECT_EQ(read->tunes[0].defaultValue, "0.5");
  EXPECT_FALSE(read->tunes[0].isText);
  EXPECT_TRUE(read->tunes[1].isText);
}

TEST(ServerConfigTest, WhatCannotBeServedIsRefused) {
  // Each text has one thing wrong: a misspelt key is an error, not ignored; port 70000 is past
  // 65535; "4" in quotes is not a number. A tuning text may not hold a colon, since the colon
  // parts the fields of a status answer.
  const char* refused[] = {
      "[]",
      "{",
      R"({"listn": "127.0.0.1:1"})",
      R"({"listen": "nowhere"})",
      R"({"listen": "127.0.0.1:70000"})",
      R"({"store": "mysql"})",
      R"({"threads": 0})",
      R"({"threads": "4"})",
      R"({"prizeIntervalSeconds": -1})",
      R"({"limits": {"maxBodyBytes": 1}})",
      R"({"limits": {"maxBodies": 4096}})",
      R"({"scoreRate": {"maxPosts": 0}})",
      R"({"tunes": [{"name": "Tune Wind", "default": 1}]})",
      R"({"tunes": [{"name": "TuneWind"}]})",
      R"({"tunes": [{"name": "Motd", "default": "a:b"}]})",
      R"({"tunes": [{"name": "TuneWind", "default": 1}, {"name": "TuneWind", "default": 2}]})",
  };
  for (const char* text : refused) {
    // Fresh for each text, so a reason left by the one before cannot pass for this one's.
    std::string error;
    EXPECT_FALSE(ReadServerConfig(text, ServerConfig{}, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(ServerConfigTest, ListenAddresses) {
  auto v4 = ParseListen("127.0.0.1:0");
  ASSERT_TRUE(v4);
  EXPECT_EQ(v4->host, "127.0.0.1");
  // Port 0 is accepted; by socket convention it lets the system pick a free port.
  EXPECT_EQ(v4->port, 0);
  auto v6 = ParseListen("[::1]:8443");
  ASSERT_TRUE(v6);
  // The brackets only keep the address apart from the port and are not part of the host.
  EXPECT_EQ(v6->host, "::1");
  EXPECT_EQ(v6->port, 8443);
  // An IPv6 address without brackets is refused because its last colon could belong to either
  // part. Signs are refused even where the number would fit, and 65536 is one past the highest
  // port.
  for (const char* bad : {"", ":80", "host", "host:", "host:-1", "host:+80", "::1:80", "host:65536"}) {
    EXPECT_FALSE(ParseListen(bad)) << bad;
  }
}

TEST(ServerClockTest, WeeksStartOnSundayAtMidnightUtc) {
  EXPECT_EQ(WeekStart(kWednesday), kItsSunday);
  EXPECT_EQ(WeekStart(kItsSunday), kItsSunday);
  // The week includes its first second and ends just before the next Sunday: one second earlier
  // already belongs to the week before.
  EXPECT_EQ(WeekStart(kItsSunday - 1), kItsSunday - kSecondsPerWeek);
  EXPECT_EQ(WeekStart(kItsSunday + kSecondsPerWeek - 1), kItsSunday);
  // Times before 1970 must round down, not towards zero: the result is -345600, Sunday 28 December
  // 1969.
  EXPECT_EQ(WeekStart(0), -4 * kSecondsPerDay);  // 1970-01-01 was a Thursday
}

class AdminTest : public ScriptsTest {};

// The admin command opens its own store on the same data, as it does
// beside a running server; the server sees the change at its next request.
TEST_P(AdminTest, ChangesAreSeenByARunningServer) {
  std::string error;
  // The fixture's own store stays open and keeps serving the scripts, while the admin calls here
  // go through this second one.
  auto adminStore = home->Open(&error);
  ASSERT_TRUE(adminStore) << error;
  ASSERT_EQ(Report("device.1").status, 200);
  EXPECT_EQ(StatusOf("device.1").back(), "0.7");

  EXPECT_EQ(AdminTune(*adminStore, config, "TuneWind", "1.25").exitStatus, 0);
  EXPECT_EQ(AdminGrant(*adminStore, kWednesday, "device.1", 100, kGold).exitStatus, 0);
  // The grant is answered before any status, so the new tuning value is only seen in the next
  // call.
  EXPECT_EQ(CheckIn("device.1").body, "6:100");
  EXPECT_EQ(StatusOf("device.1").back(), "1.25");
  EXPECT_EQ(AdminBan(*adminStore, kWednesday, "device.1", true).exitStatus, 0);
  EXPECT_EQ(Report("device.1").status, 403);
  EXPECT_EQ(AdminBan(*adminStore, kWednesday, "device.1", false).exitStatus, 0);
  EXPECT_EQ(Report("device.1").status, 200);

  AdminResult stats = AdminStats(*adminStore);
  ASSERT_EQ(stats.exitStatus, 0) << stats.error;
  auto json = nlohmann::json::parse(stats.out);
  // Of the three reports, the one refused with 403 during the ban left no record.
  EXPECT_EQ(json["records"], 2);
  EXPECT_EQ(json["deliveredGrants"], 1);
  EXPECT_EQ(json["tunes"], 1);
}

TEST_P(AdminTest, RefusesWhatTheGameCannotTake) {
  EXPECT_EQ(AdminGrant(*store, kWednesday, "device 1", 10, kGold).exitStatus, 2);
  EXPECT_EQ(AdminGrant(*store, kWednesday, "device.1", 0, kGold).exitStatus, 2);
  EXPECT_EQ(AdminGrant(*store, kWednesday, "device.1", kMostGrantAmount + 1, kGold).exitStatus, 2);
  EXPECT_EQ(AdminGrant(*store, kWednesday, "device.1", 10, 10).exitStatus, 2);
  // The colon would add a field to every status answer, and "inf" is refused although number
  // parsers commonly accept it.
  EXPECT_EQ(AdminTune(*store, config, "TuneWind", "0.7:1").exitStatus, 2);
  EXPECT_EQ(AdminTune(*store, config, "TuneWind", "inf").exitStatus, 2);
  EXPECT_EQ(AdminBan(*store, kWednesday, "'; DROP TABLE devices; --", true).exitStatus, 2);
  // Refusal comes before any write: no grant, no tuning value, and no device row for the ids that
  // were turned away.
  EXPECT_EQ(Stats().pendingGrants, 0);
  EXPECT_EQ(Stats().tunes, 0);
  EXPECT_EQ(Stats().devices, 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, AdminTest, AllStoreKinds(), StoreKindName);

}  // namespace
}  // namespace kv::server::testing
