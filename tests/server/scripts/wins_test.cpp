// AddWins, GetWins and FeaturedPlayer: the rolling secret, the week's
// standings and their roll-over on Sunday, the featured player.
#include "server/scripts/admin.h"
#include "tests/server/scripts/scripts_fixture.h"

namespace kv::server::testing {
namespace {

class WinsTest : public ScriptsTest {
 protected:
  // The device's secret after a check-in.
  std::string Secret(const std::string& device) { return StatusOf(device)[2]; }
};

TEST_P(WinsTest, EachWinRenewsTheSecretAndThePreviousOneStillCounts) {
  std::string first = Secret("device.1");
  Answer win = AddWin("device.1", first, 2);
  ASSERT_EQ(win.status, 200) << win.body;
  std::string second = win.body;
  EXPECT_NE(second, first);
  // A second call sent with the first secret before the answer came back.
  Answer inFlight = AddWin("device.1", first, 2);
  ASSERT_EQ(inFlight.status, 200) << inFlight.body;
  // Older secrets, made-up ones and a wrong proof count nothing.
  EXPECT_EQ(AddWin("device.1", "notasecret123", 2).status, 403);
  std::vector<Field> fields = AddWinsFieldsOf("device.1", inFlight.body, 2);
  fields[3].second = "1";  // the proof was made for region 2
  EXPECT_EQ(Get(Script("AddWins.php"), fields).status, 403);
  EXPECT_EQ(AddWin("device.1", inFlight.body, 4).status, 400);
  EXPECT_EQ(Stats().wins, 2);
}

TEST_P(WinsTest, GetWinsAnswersBothWeeksForAllRegionsAndRollsOverOnSunday) {
  std::string secret = Secret("device.1");
  for (int region : {2, 2, 0}) secret = AddWin("device.1", secret, region).body;
  Answer answer = GetWins("device.1");
  ASSERT_EQ(answer.status, 200);
  std::vector<std::string> f = SplitRecord(answer.body, "~");
  ASSERT_EQ(f.size(), 3u) << answer.body;
  EXPECT_NE(f[0], secret);
  EXPECT_EQ(f[1], "2,2;0,1;1,0;3,0");
  EXPECT_EQ(f[2], "0,0;1,0;2,0;3,0");
  // The secret GetWins gave is the one the next win is sent with.
  secret = f[0];
  EXPECT_EQ(AddWin("device.1", secret, 1).status, 200);

  // Saturday 23:59:59 is still this week; Sunday 00:00 starts the next.
  clock.Set(kItsSunday + kSecondsPerWeek - 1);
  EXPECT_EQ(SplitRecord(GetWins("device.1").body, "~")[1], "2,2;0,1;1,1;3,0");
  clock.Set(kItsSunday + kSecondsPerWeek);
  f = SplitRecord(GetWins("device.1").body, "~");
  EXPECT_EQ(f[1], "0,0;1,0;2,0;3,0");
  EXPECT_EQ(f[2], "2,2;0,1;1,1;3,0");

  EXPECT_EQ(Get(Script("GetWins.php"), {{"UserID", "device.1"}, {"scra", std::string(32, '0')}}).status, 403);
  EXPECT_EQ(GetWins("stranger").status, 403);
}

TEST_P(WinsTest, TheFeaturedPlayerIsLastWeeksTopWinner) {
  EXPECT_EQ(Get(Script("FeaturedPlayer.php"), {}).status, 404);
  std::string top = Secret("top");
  std::string other = Secret("other");
  ASSERT_EQ(Report("top", "Ace+Boot").status, 200);
  ASSERT_EQ(Report("top", "Ace+Boot").status, 200);
  for (int i = 0; i < 3; ++i) top = AddWin("top", top, 1).body;
  other = AddWin("other", other, 3).body;
  // This week's winner is featured next week.
  EXPECT_EQ(Get(Script("FeaturedPlayer.php"), {}).status, 404);
  clock.Advance(kSecondsPerWeek);
  top = AddWin("top", top, 1).body;
  Answer answer = Get(Script("FeaturedPlayer.php"), {});
  ASSERT_EQ(answer.status, 200) << answer.body;
  // Name, level, then: last week's wins, all wins, percent of last week's
  // wins, matches in the pool, players who entered the code.
  EXPECT_EQ(answer.body, "Ace Boot~7~3~4~75~2~0");
}

TEST_P(WinsTest, ABannedDevicesWinsAreRefused) {
  std::string secret = Secret("cheat");
  ASSERT_EQ(AdminBan(*store, kWednesday, "cheat", true).exitStatus, 0);
  EXPECT_EQ(AddWin("cheat", secret, 0).status, 403);
  EXPECT_EQ(Stats().wins, 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, WinsTest, AllStoreKinds(), StoreKindName);

}  // namespace
}  // namespace kv::server::testing
