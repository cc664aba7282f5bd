// GameReport and GameRetrieve: what enters the pool, and who it is given to.
#include <set>

#include "server/scripts/admin.h"
#include "sim/match_response.h"
#include "tests/server/scripts/scripts_fixture.h"

namespace kv::server::testing {
namespace {

// Sends matches in through GameReport and looks at which ones GameRetrieve hands out again, and to
// whom. A report is checked, stored as a record and later given to other devices in a form the
// game's own ParseRetrieveResponse must be able to read. The pick among suitable records varies,
// so tests about who may be met ask many times and compare the names collected. Where level and
// ball must be exact, records are put straight into the store instead of being reported.
class PoolTest : public ScriptsTest {};

TEST_P(PoolTest, AReportedMatchIsGivenToOthersInTheRetrieveForm) {
  Answer report = Report("reporter", "Kicker+One");
  ASSERT_EQ(report.status, 200) << report.body;
  EXPECT_EQ(report.body, "1");
  EXPECT_EQ(Stats().records, 1);

  Answer answer = Retrieve("asker");
  ASSERT_EQ(answer.status, 200);
  // Four commas part the record into its head, the prefix and the action log. The prefix uses runs
  // of three inside, so it stays whole.
  std::vector<std::string> parts = SplitRecord(answer.body, ",,,,");
  ASSERT_EQ(parts.size(), 3u) << answer.body;
  std::vector<std::string> first = SplitRecord(parts[0], ",");
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[0], "1");
  // The plus sign was form encoding for a space; the name is stored decoded and encoded anew, as
  // %20, on the way out.
  EXPECT_EQ(first[2], "Kicker%20One");
  EXPECT_EQ(first[3], "-734");
  EXPECT_EQ(parts[1], kPrefix);
  EXPECT_EQ(parts[2], kAction);
  // The game reads it as a recorded opponent.
  auto response = ParseRetrieveResponse(answer.body);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->opponentName, "Kicker One");
  EXPECT_TRUE(response->actionLog);
}

TEST_P(PoolTest, TheAskersOwnAndBannedDevicesRecordsAreNeverGiven) {
  ASSERT_EQ(Report("me").status, 200);
  // Asked repeatedly, because a single empty answer would say little about a pick that varies.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Retrieve("me").body, "");
  ASSERT_EQ(Report("cheat").status, 200);
  ASSERT_EQ(AdminBan(*store, kWednesday, "cheat", true).exitStatus, 0);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Retrieve("me").body, "");
  // Nor more of a player through an id: the asker's own id gives nothing.
  EXPECT_EQ(Retrieve("me", "1").body, "");
}

TEST_P(PoolTest, WithAnIdUpToThreeMoreRecordsOfThatPlayer) {
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Report("rival", "Rival").status, 200);
  ASSERT_EQ(Report("other").status, 200);
  std::string error;
  auto any = store->LatestRecordOfDevice("rival", &error);
  ASSERT_TRUE(any) << error;
  Answer answer = Retrieve("asker", std::to_string(any->id));
  ASSERT_EQ(answer.status, 200);
  // Eight commas part whole records, twice the four used within one, so the split leaves each
  // record readable by itself.
  std::vector<std::string> records = SplitRecord(answer.body, ",,,,,,,,");
  // The rival has five records; the one named by the id is left out and the other four are cut to
  // three.
  ASSERT_EQ(records.size(), 3u) << answer.body;
  for (const std::string& record : records) {
    auto response = ParseRetrieveResponse(record);
    ASSERT_TRUE(response) << record;
    EXPECT_EQ(response->opponentName, "Rival");
    EXPECT_NE(response->opponentId, any->id);
  }
  EXPECT_EQ(Retrieve("asker", "999999").body, "");
}

TEST_P(PoolTest, ANewMatchIsPairedNearTheAskersLevelAndBallWideningWhenNoneIsNear) {
  std::string error;
  // Ball is the first field of the prefix and level the fourth, and level is also stored by
  // itself. The lambda returns nothing because ASSERT_TRUE needs that; a failure ends only this
  // call, not the test.
  auto add = [&](const char* device, int level, int ball) {
    Record record;
    record.deviceId = device;
    record.name = device;
    record.level = level;
    record.mode = 1;
    record.seed = -734;
    record.prefix = std::to_string(ball) + ",,,0,,,0,,," + std::to_string(level) + ",,,1";
    record.action = std::string(kAction);
    record.time = kWednesday;
    ASSERT_TRUE(store->AddRecord(record, &error)) << error;
  };
  add("low", 2, 0);
  add("near", 8, 5);
  add("nearsame", 9, 1);
  add("far", 40, 2);
  // Gathers the names met by a device over 60 requests that claim the given level. An empty answer
  // does not parse and adds no name.
  auto opponents = [&](const std::string& device, int level) {
    std::set<std::string> names;
    for (int i = 0; i < 60; ++i) {
      std::vector<Field> fields = RetrieveFieldsOf(device);
      for (Field& f : fields) {
        if (f.first == "Level") f.second = std::to_string(level);
      }
      Answer answer = Post(Script("GameRetrieve.php"), fields);
      EXPECT_EQ(answer.status, 200) << answer.body;
      auto response = ParseRetrieveResponse(answer.body);
      if (response) names.insert(response->opponentName);
    }
    return names;
  };
  using Names = std::set<std::string>;
  // No record of the asker yet: by level alone, the nearest band that holds any.
  EXPECT_EQ(opponents("fresh", 8), (Names{"near", "nearsame"}));
  // "low" is 2 levels away and "near" 4, so the narrowest band takes the first and leaves out the
  // second.
  EXPECT_EQ(opponents("fresh", 4), (Names{"low"}));
  // "far" is 4 levels away, found only after widening, since the narrowest band is empty here.
  EXPECT_EQ(opponents("fresh", 36), (Names{"far"}));
  // The asker's latest record has ball 3 (the first group): in the band,
  // that group first, any other ball only when none has it.
  add("asker", 8, 3);
  EXPECT_EQ(opponents("asker", 8), (Names{"nearsame"}));
  // All records carry the same time, so the latest is the one added last. Ball 6 shares a group
  // with the 5 of "near" and not with the 1 of "nearsame".
  add("asker", 8, 6);
  EXPECT_EQ(opponents("asker", 8), (Names{"near"}));
  add("asker", 8, 10);
  EXPECT_EQ(opponents("asker", 8), (Names{"near", "nearsame"}));
  // The widest band, and past it any record at all.
  EXPECT_EQ(opponents("asker", 60), (Names{"far"}));
  // The closest record is 60 levels off, outside every band, so all four may come; the asker's own
  // records still do not.
  EXPECT_EQ(opponents("asker", 100), (Names{"low", "near", "nearsame", "far"}));
}

TEST_P(PoolTest, AnEmptyPoolGivesAnEmptyBody) {
  Answer answer = Retrieve("asker");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "");
}

TEST_P(PoolTest, RecordsTheGameCouldNotHaveWrittenAreRefused) {
  // Only the prefix and the action log differ from a good report, so the refusal must come from
  // them. The swipe, wait and 600 second limits are each broken by a single entry, such as a wait
  // of 700.
  struct Case {
    const char* what;
    std::string prefix, action;
  } cases[] = {
      {"an empty log", std::string(kPrefix), ""},
      {"a header of four fields", "0,,,0,,,0,,,1", std::string(kAction)},
      {"a non-numeric header", "0,,,0,,,x,,,1,,,1", std::string(kAction)},
      {"a kick no swipe makes", std::string(kPrefix), "2.5,9000,9000"},
      {"a kick that is not a number", std::string(kPrefix), "2.5,nan,612"},
      {"a negative wait", std::string(kPrefix), "-2.5,1.2,612"},
      {"a log over 600 seconds", std::string(kPrefix), "700,1.2,612"},
      {"two boosts", std::string(kPrefix), "1,Boost,1,,1,Boost,2,,1,1.2,612"},
      {"a log too large", std::string(kPrefix), std::string(70000, '1')},
  };
  for (const Case& c : cases) {
    std::vector<Field> fields = ReportFieldsOf("reporter");
    // Fields 7 and 8 of the fixture's report are the prefix and the action log; reordering them
    // there would break this test.
    fields[7].second = c.prefix;
    fields[8].second = c.action;
    Answer answer = Post(Script("GameReport.php"), fields);
    EXPECT_EQ(answer.status, 400) << c.what << ": " << answer.body;
    EXPECT_EQ(answer.body.substr(0, 2), "0:") << c.what;
  }
  EXPECT_EQ(Stats().records, 0);
}

TEST_P(PoolTest, ABannedDevicesReportIsRefused) {
  ASSERT_EQ(AdminBan(*store, kWednesday, "cheat", true).exitStatus, 0);
  EXPECT_EQ(Report("cheat").status, 403);
  EXPECT_EQ(Stats().records, 0);
}

TEST_P(PoolTest, ANameIsStoredAsWrittenWhateverItLooksLike) {
  const std::string name = "Bobby'); DROP TABLE records;--";
  // Report takes the name already form-encoded, so it is encoded here and must come back unchanged
  // from both the store and the answer.
  ASSERT_EQ(Report("reporter", FormEncode(name)).status, 200);
  std::string error;
  auto record = store->LatestRecordOfDevice("reporter", &error);
  ASSERT_TRUE(record) << error;
  EXPECT_EQ(record->name, name);
  auto response = ParseRetrieveResponse(Retrieve("asker").body);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->opponentName, name);
}

INSTANTIATE_TEST_SUITE_P(Stores, PoolTest, AllStoreKinds(), StoreKindName);

}  // namespace
}  // namespace kv::server::testing
