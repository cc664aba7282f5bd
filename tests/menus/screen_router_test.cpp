// The screen router: which group a pressed button's name belongs to, and
// that only that group's screen hears it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menus/screen_router.h"

namespace kv::test {
namespace {

struct Press {
  ScreenGroup group;
  std::string name;
  bool operator==(const Press&) const = default;
};

class Recorder : public Screen {
 public:
  explicit Recorder(std::vector<Press>& presses) : presses_(presses) {}
  void Pressed(ScreenGroup group, std::string_view name) override { presses_.push_back({group, std::string(name)}); }

 private:
  std::vector<Press>& presses_;
};

// No group hides a later one: a button of each group's own shape reaches
// that group (an earlier prefix that started a later one would take it).
TEST(ScreenRouterTest, EveryGroupIsReachedByItsOwnButtons) {
  for (const GroupTest& test : kDispatchOrder) {
    const std::string name = test.kind == GroupTest::Kind::Exact ? std::string(test.text) : std::string(test.text) + "Back";
    const GroupTest* found = GroupOf(name);
    ASSERT_NE(found, nullptr) << name;
    EXPECT_EQ(found->group, test.group) << name;
    EXPECT_EQ(GroupText(test.group), test.text);
  }
}

TEST(ScreenRouterTest, TheFirstMatchingGroupActsAndOnlyItsScreenHearsIt) {
  std::vector<Press> play, boosts;
  ScreenRouter router;
  ASSERT_TRUE(router.Add(std::make_unique<Recorder>(play), {ScreenGroup::Play}));
  ASSERT_TRUE(router.Add(std::make_unique<Recorder>(boosts), {ScreenGroup::Boosts, ScreenGroup::Pause}));
  struct Case {
    const char* name;
    const char* group;  // "" for none
  } cases[] = {
      {"PlaySingle", "Play"},
      // Exactly "PlayoffsPlay" is the play-offs' group, screen or none: the
      // play menu never hears it.
      {"PlayoffsPlay", "PlayoffsPlay"},
      {"PlayoffsPlayNow", "Play"},
      // A name equal to a prefix is no button of that group.
      {"Play", ""},
      {"Main", ""},
      {"Boosts2", "Boosts"},
      {"BoostListPlay", "BoostList"},
      {"Pause", "Pause"},
      {"PauseMenu", ""},
      {"MoreBack", "MoreBack"},
      {"MoreBackX", ""},
      {"GameOverQuit", "GameOver"},
      {"", ""},
  };
  for (const Case& c : cases) {
    router.Dispatch(c.name);
    EXPECT_EQ(router.LastGroup(), c.group) << c.name;
  }
  EXPECT_EQ(play, (std::vector<Press>{{ScreenGroup::Play, "PlaySingle"}, {ScreenGroup::Play, "PlayoffsPlayNow"}}));
  EXPECT_EQ(boosts, (std::vector<Press>{{ScreenGroup::Boosts, "Boosts2"}, {ScreenGroup::Pause, "Pause"}}));
}

TEST(ScreenRouterTest, AGroupHasOneScreen) {
  std::vector<Press> presses;
  ScreenRouter router;
  ASSERT_TRUE(router.Add(std::make_unique<Recorder>(presses), {ScreenGroup::Store}));
  Screen* store = router.ScreenOf(ScreenGroup::Store);
  // Refused whole: the free group is not taken either.
  EXPECT_FALSE(router.Add(std::make_unique<Recorder>(presses), {ScreenGroup::Profile, ScreenGroup::Store}));
  EXPECT_EQ(router.ScreenOf(ScreenGroup::Profile), nullptr);
  EXPECT_EQ(router.ScreenOf(ScreenGroup::Store), store);
  EXPECT_FALSE(router.Add(nullptr, {ScreenGroup::Profile}));
  EXPECT_FALSE(router.Add(std::make_unique<Recorder>(presses), {}));
}

}  // namespace
}  // namespace kv::test
