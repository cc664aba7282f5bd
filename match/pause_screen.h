// The pause screen: the button "Pause" on the match's HUD (shown in season
// and solo matches), whose press asks whether to quit the match. Its UI is
// assets/ui/pause.json, built under the HUD; its group is "Pause" (exactly).
#pragma once

#include <string_view>

#include "menus/screen_router.h"

namespace kv {

class Engine;
class Game;

class PauseScreen : public Screen {
 public:
  static constexpr std::string_view kUiFile = "ui/pause";

  explicit PauseScreen(Game& game) : game_(game) {}

  // Builds the screen's UI under the HUD ("MatchHud", else "UI") where the
  // pause button belongs (above the bars, below the notices), and gives the
  // screen to the match controller's router.
  static void Add(Engine& engine, Game& game);

  // The quit question; the answer goes to Game::PausedPopup.
  void Pressed(ScreenGroup group, std::string_view name) override;

 private:
  Game& game_;
};

}  // namespace kv
