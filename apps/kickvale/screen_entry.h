// `kickvale --screen NAME[,NAME...]`: goes to the menus at once and shows
// those menu screens (their elements, "StoreMenu", "SeasonRMenu" ...) in
// the main menu's place (the match's end without the header) as
// soon as the menus are up, so a picture can be taken of them:
//
//   kickvale --screenshot store.png --at 3 --size 2340x1080 --language Chinese --screen StoreMenu
//
// The prize screen is opened as its buttons open it (its payout list
// filled); any other name is shown as it is. A name that is not in the
// tree is a log line, and the rest are shown.
#pragma once

#include <string>

namespace kv {

class GameApp;

// False (with a log line) when the game scene has no match controller.
bool ShowScreensAtStart(GameApp& app, const std::string& names);

}  // namespace kv
