// The scripts on a fresh store of each kind, reached through the router as
// the transport reaches them, with a clock the test sets.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/files.h"
#include "server/http/router.h"
#include "server/scripts/clock.h"
#include "server/scripts/config.h"
#include "server/scripts/scripts.h"
#include "sim/check_values.h"
#include "sim/record.h"
#include "sim/text_codec.h"
#include "tests/server/store/store_fixture.h"

namespace kv::server::testing {

// Wednesday 8 January 2025, 12:00 UTC; its week began on Sunday the 5th.
inline constexpr std::int64_t kWednesday = 1736337600;
// 302400 seconds, three and a half days, before kWednesday: midnight UTC, where the week's wins
// roll over.
inline constexpr std::int64_t kItsSunday = 1736035200;

// A match the game's bot played (the game's --record-out).
inline constexpr std::string_view kPrefix = "0,,,0,,,0,,,1,,,1";
inline constexpr std::string_view kAction =
    ".63,12.2,656.6,,2.18,35.8,700.3,,2.27,41.9,613.5,,2.37,86.2,700.8,,2.38,64,700.5,,2.48,2,699.9,,2.42,26.9,"
    "700.2,,2.48,22.4,700.1,,2.6,-20.3,656.3,,2.78,-54.7,656.1,,2.83,-54,699.5,,2.97,77.4,700.5,,2.95,110.2,"
    "700.8,,2.78,73.2,657,,3.12,50.1,700.3";

// A file that cannot be read or parsed gives default keys and no error here. The scripts and the
// request builders share whatever set comes back.
inline CheckKeys DevelopmentKeys() {
  auto text = ReadFile(DevelopmentCheckKeysPath());
  auto keys = text ? ReadCheckKeys(*text) : std::nullopt;
  return keys.value_or(CheckKeys{});
}

// Requests go straight into the router, with no socket between. The request builders sign with the
// same `keys` the scripts were given, so an unaltered request passes its check and a test spoils
// one field to see it refused.
class ScriptsTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // A skip or fatal failure in StoreTest::SetUp returns from that function only. Without this
    // check the lines below would run on and dereference a null store.
    if (IsSkipped() || HasFatalFailure() || !store) return;
    keys = DevelopmentKeys();
    ScriptSettings settings;
    settings.keys = keys;
    settings.config = config;
    // A store error during any request fails the test, even where the answer's status is the one
    // the test expects.
    settings.log = [](const std::string& line) { ADD_FAILURE() << "the store failed: " << line; };
    // The scripts work on the fixture's own store and clock, so a test can move `clock` or change
    // the store between requests and the next request sees it.
    scripts = std::make_unique<Scripts>(*store, clock, std::move(settings));
    scripts->AddTo(router);
  }

  // The fields arrive already split, as after parsing. `rawQuery` is passed on separately, and
  // nothing here makes the two agree.
  Answer Get(const std::string& path, std::vector<Field> fields, std::string rawQuery = {}) const {
    Request request;
    request.method = "GET";
    request.path = path;
    request.query = std::move(rawQuery);
    request.queryFields = std::move(fields);
    return router.Route(request);
  }
  // The fields go into the form, not the query, so a script that reads the other one finds
  // nothing.
  Answer Post(const std::string& path, std::vector<Field> fields) const {
    Request request;
    request.method = "POST";
    request.path = path;
    request.formFields = std::move(fields);
    return router.Route(request);
  }
  static std::string Script(std::string_view name) { return std::string(kFolder) + std::string(name); }

  // ---- the requests as the game makes them ----

  Answer CheckIn(const std::string& device) const {
    return Get(Script("checkUnlocks.php"), {{"tag", device}, {"DeviceID", device}});
  }
  // The fields of a check-in's status answer, split at ":".
  std::vector<std::string> StatusOf(const std::string& device) const {
    Answer answer = CheckIn(device);
    EXPECT_EQ(answer.status, 200) << answer.body;
    return SplitRecord(answer.body, ":");
  }
  // The name is passed as the caller encoded it; nothing is encoded here.
  std::vector<Field> ReportFieldsOf(const std::string& device, std::string encodedName = "Kicker+One",
                                    std::string seed = "-734") const {
    return {{"SystemName", "Kickvale"}, {"DeviceID", device},      {"Advantage", "0"},
            {"Level", "7"},             {"GameMode", "1"},         {"PlayerName", std::move(encodedName)},
            {"RandomSeed", std::move(seed)}, {"MatchPrefix", std::string(kPrefix)},
            {"MatchAction", std::string(kAction)}};
  }
  Answer Report(const std::string& device, std::string encodedName = "Kicker+One") const {
    return Post(Script("GameReport.php"), ReportFieldsOf(device, std::move(encodedName)));
  }
  std::vector<Field> RetrieveFieldsOf(const std::string& device, std::string opponentId = "0") const {
    return {{"SystemName", "Kickvale"}, {"DeviceID", device}, {"GameMode", "1"}, {"OpponentDatabaseID", opponentId},
            {"Advantage", "0"},         {"Level", "7"},       {"Wins", "3"},     {"Losses", "2"}};
  }
  Answer Retrieve(const std::string& device, std::string opponentId = "0") const {
    return Post(Script("GameRetrieve.php"), RetrieveFieldsOf(device, std::move(opponentId)));
  }
  // The check value is made over the form-encoded id, while `tag` carries the id as it is.
  // FriendFieldsOf signs the plain id instead.
  std::vector<Field> ClaimFieldsOf(const std::string& device) const {
    return {{"tag", device}, {"vcode", std::to_string(ClaimingVcode(keys, FormEncode(device)))}};
  }
  Answer Claim(const std::string& device) const { return Get(Script("claiming.php"), ClaimFieldsOf(device)); }
  // The code is part of the check value, so a request with another code needs fields built anew.
  std::vector<Field> FriendFieldsOf(const std::string& device, const std::string& code) const {
    return {{"tag", device}, {"code", code}, {"vcode", std::to_string(FriendsVcode(keys, device, code))}};
  }
  Answer Befriend(const std::string& device, const std::string& code) const {
    return Get(Script("friends.php"), FriendFieldsOf(device, code));
  }
  // The proof covers the device, region and secret together. Tests change the region through its
  // position, index 3, so the order of the fields matters.
  std::vector<Field> AddWinsFieldsOf(const std::string& device, const std::string& secret, int region) const {
    return {{"UserID", device},
            {"scra", AddWinsScra(keys, device, region, secret)},
            {"Secret", secret},
            {"Group", std::to_string(region)}};
  }
  Answer AddWin(const std::string& device, const std::string& secret, int region) const {
    return Get(Script("AddWins.php"), AddWinsFieldsOf(device, secret, region));
  }
  Answer GetWins(const std::string& device) const {
    return Get(Script("GetWins.php"), {{"UserID", device}, {"scra", GetWinsScra(keys, device)}});
  }
  // The check value is made over the name in its encoded form. Tests change the score through its
  // position, index 4, so keep the order.
  std::vector<Field> SoardsFieldsOf(const std::string& device, const std::string& encodedName, int board,
                                    std::int64_t score) const {
    return {{"uID", device},
            {"tag", encodedName},
            {"game", "Kickvale"},
            {"cat", std::to_string(board)},
            {"score", std::to_string(score)},
            {"vcode", std::to_string(SoardsVcode(keys, encodedName, "Kickvale", board, score))}};
  }
  Answer PostScore(const std::string& device, const std::string& encodedName, int board, std::int64_t score) const {
    return Post("/System/Soards.php", SoardsFieldsOf(device, encodedName, board, score));
  }

  // A failed read is reported and gives all-default counts, so the caller can go on comparing.
  StoreStats Stats() const {
    std::string error;
    auto stats = store->Stats(&error);
    EXPECT_TRUE(stats) << error;
    return stats.value_or(StoreStats{});
  }

  SetClock clock{kWednesday};
  // Read once, in SetUp. A test that changes it later must build `scripts` and `router` again.
  ServerConfig config;
  CheckKeys keys;
  std::unique_ptr<Scripts> scripts;
  Router router;
};

}  // namespace kv::server::testing
