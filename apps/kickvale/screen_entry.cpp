#include "apps/kickvale/screen_entry.h"

#include <string_view>
#include <utility>
#include <vector>

#include "career/leaderboard_screen.h"
#include "engine/engine.h"
#include "match/frame_names.h"
#include "match/frame_screens.h"
#include "match/game.h"
#include "match/menu_state.h"
#include "menus/menus.h"
#include "startup/game_app.h"

namespace kv {

namespace {

// Loads the menus at its first frame (whatever the first scene was), and
// shows the screens once that load has set them up.
class ScreensAtStart : public Behaviour {
 public:
  ScreensAtStart(Game& game, std::vector<std::string> names) : game_(game), names_(std::move(names)) {}

  void OnUpdate() override {
    if (shown_) return;
    if (!loaded_) {
      game_.LoadGame(0);
      loaded_ = true;
      return;
    }
    const MenuState& state = game_.State();
    if (state.LoadingGame || state.GameMode != 0) return;
    // As the game opens them: every screen but the prize screen takes the
    // main menu's place, and the match's end is shown without the header.
    Menus& menus = game_.Links().menus;
    for (const std::string& name : names_) {
      if (name != frame::kStoreMenu) menus.Hid(frame::kMainMenu);
      if (name == frame::kGameOverMenu || name == frame::kVideoGoldMenu) menus.Hid(frame::kTickerMenu);
    }
    for (const std::string& name : names_) {
      if (name == frame::kStoreMenu) {
        StoreScreen::ShowStore(game_);
      } else if (name == leaderboards::kMenu) {
        game_.Links().screens.ShowLeaderboards();  // built when it first opens
      } else if (name == frame::kEquipmentMenu) {
        game_.ResetCurrent();
        game_.Links().screens.ShowEquipment(game_.EquipmentKind);
      } else {
        menus.Sho(name);
      }
    }
    shown_ = true;
  }

 private:
  Game& game_;
  std::vector<std::string> names_;
  bool loaded_ = false;
  bool shown_ = false;
};

}  // namespace

bool ShowScreensAtStart(GameApp& app, const std::string& names) {
  MatchScene* match = app.GetMatch();
  if (!match) {
    app.GetEngine().GetLog().Error("No menus to show the screens " + names + " on");
    return false;
  }
  std::vector<std::string> list;
  std::string_view rest = names;
  while (!rest.empty()) {
    std::size_t comma = rest.find(',');
    std::string_view one = rest.substr(0, comma);
    if (!one.empty()) list.emplace_back(one);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  Game& game = match->GetGame();
  game.GetNode().Add<ScreensAtStart>(game, std::move(list));
  return true;
}

}  // namespace kv
