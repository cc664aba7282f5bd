// `kickvale --old-ui-demo`: the game scene's own UI is swapped for the
// old-UI ("GUI") screen of assets/ui/old_ui_demo.json before the menus
// start, so the framework registers it in old-UI mode: laid out for the
// screen (its corner elements at their corners), its buttons and list
// touched by the framework itself. A press goes out as the event line
// {"event":"oldUiPressed","name":…}; a change of the window's size lays it
// out again.
#pragma once

namespace kv {

class GameApp;

// False (with a log line) when the demo screen cannot be built.
bool ShowOldUiDemo(GameApp& app);

}  // namespace kv
