// Every field of every script, replaced by text that is not what the field
// holds (SQL-looking text, non-numbers, numbers out of range, nothing):
// each request is refused with a 4xx whose body the game reads as a
// failure, and the store is left as it was.
#include <set>

#include "tests/server/scripts/scripts_fixture.h"

namespace kv::server::testing {
namespace {

class RefusalsTest : public ScriptsTest {};

bool SameStats(const StoreStats& a, const StoreStats& b) {
  return a.devices == b.devices && a.bannedDevices == b.bannedDevices && a.records == b.records &&
         a.pendingGrants == b.pendingGrants && a.deliveredGrants == b.deliveredGrants &&
         a.friendLinks == b.friendLinks && a.tunes == b.tunes && a.scores == b.scores && a.wins == b.wins;
}

TEST_P(RefusalsTest, EveryFieldOfEveryScriptIsReadStrictly) {
  std::vector<std::string> status = StatusOf("device.1");
  const std::string secret = status[2];
  ASSERT_EQ(Report("device.2").status, 200);
  struct Call {
    std::string name;
    bool post;
    std::string path;
    std::vector<Field> fields;
  };
  const std::vector<Call> calls = {
      {"checkUnlocks", false, Script("checkUnlocks.php"), {{"tag", "device.1"}, {"DeviceID", "device.1"}}},
      {"GameReport", true, Script("GameReport.php"), ReportFieldsOf("device.1")},
      {"GameRetrieve", true, Script("GameRetrieve.php"), RetrieveFieldsOf("device.1")},
      {"claiming", false, Script("claiming.php"), ClaimFieldsOf("device.1")},
      {"friends", false, Script("friends.php"), FriendFieldsOf("device.1", "ABCDEF")},
      {"AddWins", false, Script("AddWins.php"), AddWinsFieldsOf("device.1", secret, 1)},
      {"GetWins", false, Script("GetWins.php"), {{"UserID", "device.1"}, {"scra", GetWinsScra(keys, "device.1")}}},
      {"Soards", true, "/System/Soards.php", SoardsFieldsOf("device.1", "Kicker", 5, 12)},
      {"TopScores", false, "/System/TopScores.php", {{"game", "Kickvale"}, {"cat", "5"}, {"count", "3"}}},
  };
  // Not what any field holds; and for the number fields, what is not a
  // number in range.
  const std::vector<std::string> hostile = {"1' OR '1'='1", "'; DROP TABLE devices; --", "1; DELETE FROM records",
                                            "",  "+1", " 1", "-0x10", std::string(300, '7'),
                                            std::string("a\0b", 3)};
  const std::vector<std::string> notNumbers = {"12abc", "1e3", "99999999999999999999999", "1.0", "0x10"};
  const std::set<std::string> numberFields = {"Advantage", "Level", "GameMode", "RandomSeed", "OpponentDatabaseID",
                                              "Wins", "Losses", "vcode", "Group", "cat", "score", "count"};
  const StoreStats before = Stats();
  for (const Call& script : calls) {
    for (std::size_t field = 0; field < script.fields.size(); ++field) {
      // A player's name is text of the player's: stored as written (see
      // the pool's test), not refused.
      if (script.fields[field].first == "PlayerName") continue;
      std::vector<std::string> values = hostile;
      if (numberFields.contains(script.fields[field].first)) {
        values.insert(values.end(), notNumbers.begin(), notNumbers.end());
      }
      for (const std::string& value : values) {
        std::vector<Field> fields = script.fields;
        fields[field].second = value;
        Answer answer = script.post ? Post(script.path, fields) : Get(script.path, fields);
        EXPECT_GE(answer.status, 400) << script.name << " " << fields[field].first << "=" << value << ": "
                                      << answer.body;
        EXPECT_LT(answer.status, 500) << script.name << " " << fields[field].first << "=" << value;
        EXPECT_EQ(answer.body.substr(0, 1), "0") << script.name << " " << fields[field].first << "=" << value;
      }
      // And without the field at all.
      std::vector<Field> fields = script.fields;
      fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(field));
      Answer answer = script.post ? Post(script.path, fields) : Get(script.path, fields);
      EXPECT_GE(answer.status, 400) << script.name << " without " << script.fields[field].first;
    }
  }
  EXPECT_TRUE(SameStats(before, Stats()));
}

TEST_P(RefusalsTest, WrongMethodsAndUnknownScriptsAreNotAnswered) {
  EXPECT_EQ(Get(Script("GameReport.php"), ReportFieldsOf("device.1")).status, 405);
  EXPECT_EQ(Post(Script("checkUnlocks.php"), {{"DeviceID", "device.1"}}).status, 405);
  EXPECT_EQ(Get(Script("nothing.php"), {}).status, 404);
  EXPECT_EQ(Stats().records, 0);
  EXPECT_EQ(Stats().devices, 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, RefusalsTest, AllStoreKinds(), StoreKindName);

}  // namespace
}  // namespace kv::server::testing
