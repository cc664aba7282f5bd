// `kickvale --menu NAME`: once the menus are up, opens one of the menu
// screens between matches as its button would, so a picture can be taken
// of it (`kickvale --screenshot profile.png --at 3 --menu Profile`).
//
//   Main        the main menu and the header (what the menus open on)
//   Play        the play choice
//   Profile     the profile
//   Settings    the settings
//   BoostList   the boost list before a match
//   RankedUp    the rank-up notice of the player's level
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kv {

class GameApp;

inline constexpr std::array<std::string_view, 6> kMenuEntryNames = {"Main",     "Play",      "Profile",
                                                                    "Settings", "BoostList", "RankedUp"};

// False (with a log line) when the name is none of the above or the app has
// no match scene.
bool OpenMenuAtStart(GameApp& app, const std::string& name);

}  // namespace kv
