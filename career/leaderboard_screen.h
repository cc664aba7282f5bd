// The leaderboard and achievement screen of the game's own: the desktop's
// game services are ours, so "LeaderboardsMenu" (assets/ui/leaderboards.json)
// lists the seven boards with their values and the five achievements with
// their progress and trophies. It is opened from the profile's button
// (MenuScreens::ShowLeaderboards) and closed by its own "LeaderboardsClose",
// heard through the framework's leaderboards button group.
//
// Signed out (the player has no name yet), or with no board the services
// know, the button shows the log-in message popup instead.
#pragma once

#include <memory>
#include <string_view>

#include "career/menu_screens.h"
#include "career/score_reports.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "menus/menus.h"

namespace kv {

namespace leaderboards {
inline constexpr std::string_view kMenu = "LeaderboardsMenu";
inline constexpr std::string_view kClose = "LeaderboardsClose";
// "LeaderboardsBoardNames0".."6" with "LeaderboardsBoardValues0".."6".
inline constexpr std::string_view kBoardNames = "LeaderboardsBoardNames";
inline constexpr std::string_view kBoardValues = "LeaderboardsBoardValues";
// "LeaderboardsAchievementNames0".."4" with their descriptions, progress
// texts and trophies.
inline constexpr std::string_view kAchievementNames = "LeaderboardsAchievementNames";
inline constexpr std::string_view kAchievementDescriptions = "LeaderboardsAchievementDescriptions";
inline constexpr std::string_view kAchievementProgress = "LeaderboardsAchievementProgress";
inline constexpr std::string_view kTrophies = "LeaderboardsTrophies";
}  // namespace leaderboards

// Builds the screen's UI under "UI", below the popups: before the menus
// start, so the framework hooks its button and puts its texts in.
void AddLeaderboardScreenUi(Scene& scene);

// The other screens stay `inner`'s; this one takes ShowLeaderboards.
class LeaderboardMenuScreens : public MenuScreens {
 public:
  LeaderboardMenuScreens(std::unique_ptr<MenuScreens> inner, Log& log, CareerReports& reports,
                         const MenusInstance& menus)
      : inner_(std::move(inner)), log_(log), reports_(reports), menus_(menus) {}

  void ShowSeason() override { inner_->ShowSeason(); }
  void ShowOnline() override { inner_->ShowOnline(); }
  void ShowFeature() override { inner_->ShowFeature(); }
  void ShowEquipment(int kind) override { inner_->ShowEquipment(kind); }
  void ShowLeaderboards() override;
  void StartNewSeason(bool yes) override { inner_->StartNewSeason(yes); }
  void MenuTutorial() override { inner_->MenuTutorial(); }
  void Tutorial() override { inner_->Tutorial(); }

 private:
  // The screen's UI (AddLeaderboardScreenUi), with its close button heard.
  Node* Screen(Menus& menus);
  void Fill(Node& screen);

  std::unique_ptr<MenuScreens> inner_;
  LogOnce log_;
  CareerReports& reports_;
  const MenusInstance& menus_;
  NodeRef screen_;
  bool closeHeard_ = false;
};

}  // namespace kv
