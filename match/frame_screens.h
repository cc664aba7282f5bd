// The menu screens whose frames stand between matches, each with its way in
// and out working now, and the later features' logic behind the seams of
// the match's features (career/menu_screens.h, career/login_prizes.h,
// career/season.h, career/advertising.h, menus/sharing.h,
// match/live_session.h; the search for an opponent is the named message
// "FindMatch" to the camera node, online/matchmaking.h):
//
//   screen class     groups                         UI file
//   StoreScreen      Store                          assets/ui/store.json
//   MoreScreen       MoreBack                       assets/ui/more.json
//   EquipmentScreen  Equipment                      assets/ui/equipment.json
//   SeasonScreens    PlayoffsPlay ChooseSeason      assets/ui/season.json
//                    SeasonMatch
//   OnlineScreens    ChooseOnline Online            assets/ui/online.json
//   FeatureScreen    Feature                        assets/ui/feature.json
//   GameOverScreen   GameOver VideoGold             assets/ui/game_over.json
//
// The frames are built under "UI" before the popups and the loading
// overlay, which draw over them; element names are in match/frame_names.h.
#pragma once

#include <string>
#include <string_view>

#include "menus/screen_router.h"

namespace kv {

class Engine;
class Game;

// Builds every frame's UI and gives each screen its groups in the match
// controller's router (before the first frame: the menus register the tree
// as they start).
void AddMenuFrames(Engine& engine, Game& game);

// The prize screen.
class StoreScreen : public Screen {
 public:
  explicit StoreScreen(Game& game) : game_(game) {}

  // Shows the prize screen and fills its payout list: a line per entry of
  // the login prize table, "+" and the prize for the first
  // "ConsecutiveLogins" entries and "+??" for the rest; each revealed line
  // shows its icon.
  static void ShowStore(Game& game);
  // The payout list's text for a streak of that many claims.
  static std::string PayoutLines(int consecutiveLogins);

  // "StorePrize" claims once the time to the next prize has run out;
  // "StoreBack" closes the screen, refreshing the equipment screen when
  // the prize screen was opened over it.
  void Pressed(ScreenGroup group, std::string_view name) override;

 private:
  Game& game_;
};

// The more list: "MoreBack" goes back to the main menu and its header.
class MoreScreen : public Screen {
 public:
  explicit MoreScreen(Game& game) : game_(game) {}
  void Pressed(ScreenGroup group, std::string_view name) override;

 private:
  Game& game_;
};

// The ball on show in the equipment screen (match/equipment.cpp): a 3D
// ball under the camera, drawn while the screen shows, in the look of the
// ball on show (Game::ShowEquipment).
void AddEquipmentBall(Engine& engine, Game& game);

// The equipment screen: "EquipmentButton" + n shows ball n,
// "EquipmentBack" returns to the main menu.
class EquipmentScreen : public Screen {
 public:
  explicit EquipmentScreen(Game& game) : game_(game) {}
  void Pressed(ScreenGroup group, std::string_view name) override;

 private:
  Game& game_;
};

// The team choice, the standings, the playoff bracket and the coming match.
class SeasonScreens : public Screen {
 public:
  explicit SeasonScreens(Game& game) : game_(game) {}
  void Pressed(ScreenGroup group, std::string_view name) override;

 private:
  Game& game_;
};

// The region choice and the weekly regional board.
class OnlineScreens : public Screen {
 public:
  explicit OnlineScreens(Game& game) : game_(game) {}
  void Pressed(ScreenGroup group, std::string_view name) override;

 private:
  Game& game_;
};

// The featured player of the week.
class FeatureScreen : public Screen {
 public:
  explicit FeatureScreen(Game& game) : game_(game) {}
  void Pressed(ScreenGroup group, std::string_view name) override;

 private:
  Game& game_;
};

// The game-over screen and the double-gold offer after a won match.
class GameOverScreen : public Screen {
 public:
  explicit GameOverScreen(Game& game) : game_(game) {}

  // The offer's title in the language of the texts.
  static std::string VideoGoldTitle(Game& game);

  void Pressed(ScreenGroup group, std::string_view name) override;

 private:
  void OfferVideoGold();
  Game& game_;
};

}  // namespace kv
