// The game's screens, and the one table that decides which screen hears a
// pressed button.
//
// Every released button's name reaches two receivers, because the framework
// broadcasts "ButtonWasPressed" to the camera node: the framework's own
// (Menus::ButtonWasPressed: popups, keyboard, login, friends, leaderboards,
// rematch) and the match controller's, which hands the name to this router.
// Both see every name: "GameOverQuit" is acted on by the game-over screen
// here and by the rematch in the framework.
//
// The router tries the groups of kDispatchOrder in order; the first whose
// test the name passes is the press's group, and only that group's screen
// acts. The order matters where one prefix starts another ("PlayoffsPlay"
// before the prefix "Play"). A group whose screen is not built yet still
// matches and does nothing, so a later screen takes its group without the
// table's order moving. Names that no group matches are ignored.
//
// A screen is its own class beside the feature it belongs to (the match's in
// match/, the career's in career/, online play's in online/), with its own
// UI file under assets/ui/; it takes one or more groups when it is added.
// Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace kv {

// The button groups of the game's screens, in dispatch order.
enum class ScreenGroup {
  Main,
  Boosts,
  BoostList,
  PlayoffsPlay,
  Play,
  ChooseOnline,
  Online,
  ChooseSeason,
  SeasonMatch,
  GameOver,
  VideoGold,
  Equipment,
  Ticker,
  Feature,
  MoreBack,
  Profile,
  Store,
  Settings,
  Pause,
};
inline constexpr std::size_t kScreenGroupCount = 19;

struct GroupTest {
  enum class Kind {
    // The name is longer than the text and starts with it: "Main" itself
    // is no button of the main menu.
    Prefix,
    // The name is the text.
    Exact,
  };
  ScreenGroup group;
  Kind kind;
  std::string_view text;

  bool Matches(std::string_view name) const;
};

// The dispatch order: the first test a name passes decides its group.
inline constexpr std::array<GroupTest, kScreenGroupCount> kDispatchOrder = {{
    {ScreenGroup::Main, GroupTest::Kind::Prefix, "Main"},
    {ScreenGroup::Boosts, GroupTest::Kind::Prefix, "Boosts"},
    {ScreenGroup::BoostList, GroupTest::Kind::Prefix, "BoostList"},
    {ScreenGroup::PlayoffsPlay, GroupTest::Kind::Exact, "PlayoffsPlay"},
    {ScreenGroup::Play, GroupTest::Kind::Prefix, "Play"},
    {ScreenGroup::ChooseOnline, GroupTest::Kind::Prefix, "ChooseOnline"},
    {ScreenGroup::Online, GroupTest::Kind::Prefix, "Online"},
    {ScreenGroup::ChooseSeason, GroupTest::Kind::Prefix, "ChooseSeason"},
    {ScreenGroup::SeasonMatch, GroupTest::Kind::Prefix, "SeasonMatch"},
    {ScreenGroup::GameOver, GroupTest::Kind::Prefix, "GameOver"},
    {ScreenGroup::VideoGold, GroupTest::Kind::Prefix, "VideoGold"},
    {ScreenGroup::Equipment, GroupTest::Kind::Prefix, "Equipment"},
    {ScreenGroup::Ticker, GroupTest::Kind::Prefix, "Ticker"},
    {ScreenGroup::Feature, GroupTest::Kind::Prefix, "Feature"},
    {ScreenGroup::MoreBack, GroupTest::Kind::Exact, "MoreBack"},
    {ScreenGroup::Profile, GroupTest::Kind::Prefix, "Profile"},
    {ScreenGroup::Store, GroupTest::Kind::Prefix, "Store"},
    {ScreenGroup::Settings, GroupTest::Kind::Prefix, "Settings"},
    {ScreenGroup::Pause, GroupTest::Kind::Exact, "Pause"},
}};

// The entry of kDispatchOrder a name belongs to, or null.
const GroupTest* GroupOf(std::string_view name);
// The group's text in the table ("Main", "PlayoffsPlay").
std::string_view GroupText(ScreenGroup group);

// One screen of the game: shown and hidden as a whole, it acts on the
// presses of the groups it took.
class Screen {
 public:
  virtual ~Screen() = default;
  // A button of one of this screen's groups was pressed; `name` is the
  // button's whole plain name ("Boosts2").
  virtual void Pressed(ScreenGroup group, std::string_view name) = 0;
};

class ScreenRouter {
 public:
  // Keeps the screen and gives it the groups. False, keeping nothing, when
  // a group already has a screen (two screens acting on one press would be
  // a fault of the game's wiring) or none is given.
  bool Add(std::unique_ptr<Screen> screen, std::initializer_list<ScreenGroup> groups);
  // Hands a pressed button's name to the screen of its group (see above).
  void Dispatch(std::string_view name);
  // The screen that took the group, or null.
  Screen* ScreenOf(ScreenGroup group) const;
  // The text of the group the last name went to; "" when it matched none.
  std::string_view LastGroup() const { return last_ ? last_->text : std::string_view(); }

 private:
  std::vector<std::unique_ptr<Screen>> screens_;
  std::array<Screen*, kScreenGroupCount> owners_{};
  const GroupTest* last_ = nullptr;
};

}  // namespace kv
