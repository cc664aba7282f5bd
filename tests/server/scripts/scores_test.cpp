// Soards and TopScores: the level board keeps the highest, the counters
// the latest; the per-device rate limit; the read endpoint's form.
#include "server/scripts/admin.h"
#include "tests/server/scripts/scripts_fixture.h"

namespace kv::server::testing {
namespace {

class ScoresTest : public ScriptsTest {};


// The rule follows the board, not the request: level posts on kLevelBoard keep the maximum, and
// posts to board 6 overwrite each other.
TEST_P(ScoresTest, TheLevelBoardKeepsTheHighestAndCountersTheLatest) {
  // The highest comes in the middle, so keeping the first or the latest would show 7 or 8 instead
  // of 9.
  for (std::int64_t level : {7, 9, 8}) ASSERT_EQ(PostScore("device.1", "Kicker+One", kLevelBoard, level).status, 200);
  // The latest, 25, is neither the first nor the highest, so no other rule gives it.
  for (std::int64_t kicks : {12, 30, 25}) ASSERT_EQ(PostScore("device.1", "Kicker+One", 6, kicks).status, 200);
  ASSERT_EQ(PostScore("device.2", "A%2CB%7EC", kLevelBoard, 8).status, 200);
  std::string error;
  EXPECT_EQ(store->ScoreOf("device.1", "Kickvale", kLevelBoard, &error)->score, 9);
  EXPECT_EQ(store->ScoreOf("device.1", "Kickvale", 6, &error)->score, 25);

  Answer top = Get("/System/TopScores.php", {{"game", "Kickvale"}, {"cat", "3"}, {"count", "10"}});
  ASSERT_EQ(top.status, 200);
  // Names URL-encoded, so neither "," nor "~" of a name splits an entry.
  EXPECT_EQ(top.body, "Kicker%20One,9~A%2CB%7EC,8");
  EXPECT_EQ(Get("/System/TopScores.php", {{"game", "Kickvale"}, {"cat", "3"}, {"count", "1"}}).body,
            "Kicker%20One,9");
  // Board 1 exists but nobody has posted to it, so the list is empty.
  EXPECT_EQ(Get("/System/TopScores.php", {{"game", "Kickvale"}, {"cat", "1"}, {"count", "5"}}).body, "");
  // Each pair breaks one bound: boards 0 and 8, counts 0 and 101, and a board that is no number.
  // The first element spells out std::pair because the list's type cannot be deduced from bare
  // braces.
  for (auto [cat, count] : {std::pair{"0", "5"}, {"8", "5"}, {"3", "0"}, {"3", "101"}, {"x", "5"}}) {
    EXPECT_EQ(Get("/System/TopScores.php", {{"game", "Kickvale"}, {"cat", cat}, {"count", count}}).status, 400)
        << cat << " " << count;
  }
}

TEST_P(ScoresTest, PostsBeyondTheRateAreRefusedAndTheWindowPasses) {
  config.scoreRate = {60, 3};
  // The scripts took their settings in SetUp, so a new rate needs new scripts, and a new router
  // without the routes of the old ones.
  scripts.reset();
  router = Router();
  ScriptSettings settings;
  settings.keys = keys;
  settings.config = config;
  scripts = std::make_unique<Scripts>(*store, clock, settings);
  scripts->AddTo(router);
  // The clock stands still here, so all three posts fall in one window and use it up.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(PostScore("device.1", "K", 5, i).status, 200);
  EXPECT_EQ(PostScore("device.1", "K", 5, 4).status, 429);
  EXPECT_EQ(PostScore("device.2", "K", 5, 4).status, 200);  // per device
  std::string error;
  // Still 3: the refused post of 4 was not stored.
  EXPECT_EQ(store->ScoreOf("device.1", "Kickvale", 5, &error)->score, 3);
  clock.Advance(61);
  EXPECT_EQ(PostScore("device.1", "K", 5, 5).status, 200);
}

TEST_P(ScoresTest, AWrongCheckValueOrABannedDevicesPostIsRefused) {
  std::vector<Field> fields = SoardsFieldsOf("device.1", "K", 5, 10);
  fields[4].second = "11";  // the score the check value was not made for
  EXPECT_EQ(Post("/System/Soards.php", fields).status, 403);
  // The next post carries a correct check value, so its 403 comes from the ban.
  ASSERT_EQ(AdminBan(*store, kWednesday, "device.1", true).exitStatus, 0);
  EXPECT_EQ(PostScore("device.1", "K", 5, 10).status, 403);
  EXPECT_EQ(Stats().scores, 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, ScoresTest, AllStoreKinds(), StoreKindName);

}  // namespace
}  // namespace kv::server::testing
