// The menus between matches that the main menu leads to: the header strip,
// the main menu over the stadium (with the football turning in front of
// the menu camera), the play choice, the profile, the settings, the boost
// list before a match and the rank-up notice. Each is a UI file of its own
// (assets/ui/ticker.json, main_menu.json, play.json, profile.json,
// settings.json, boost_list.json, ranked_up.json), built under "UI" below
// the popups, all hidden until the match controller's ReturnToMain shows
// the main menu and the header.
//
// Their buttons reach them through the match controller's router
// (menus/screen_router.h), one screen per group: Main and Ticker (the main
// menu and the header), Play, BoostList, Profile, Settings. The rank-up
// notice's close button is its own (career/career_header.h).
#pragma once

#include "engine/math.h"

namespace kv {

class Engine;
class Game;

// Builds the screens' UI and the menu ball and gives the screens to the
// match controller's router; before the first frame, so the framework
// registers them with the rest of the tree.
void AddMainMenus(Engine& engine, Game& game);

// Hides the main menu and shows the play choice.
void ShowPlay(Game& game);
// Hides the main menu and shows the profile, filled from the save store.
void ShowProfile(Game& game);
// Hides the main menu and shows the settings: the vibration switch (when
// the device can vibrate) with its state.
void ShowSettings(Game& game);
// Shows the boost list with the counts (UpdateBoostListTotals).
void ShowBoostList(Game& game);
// The counts "Boosts" + k in BoostListValues k: the palette's "Timer"
// colour above 0, its "Level" colour (red) at 0 and below.
void UpdateBoostListTotals(Game& game);

// Where the football of the main menu floats, in the camera's space.
inline constexpr Vec3 kMainMenuBallAt{-1.55f, -0.35f, 2.4f};

}  // namespace kv
