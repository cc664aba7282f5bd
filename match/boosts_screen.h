// The boosts screen: one button per boost kind on the match's HUD
// ("Boosts0".."Boosts2", group "Boosts"); a press uses that kind when the
// boost rules allow it (Game::PressBoost). Its UI is assets/ui/boosts.json,
// built under the HUD with the boosts' art (match/boost_scene.h).
#pragma once

#include <string_view>

#include "menus/screen_router.h"

namespace kv {

class Engine;
class Game;

class BoostsScreen : public Screen {
 public:
  explicit BoostsScreen(Game& game) : game_(game) {}

  // Gives the screen to the match controller's router.
  static void Add(Engine& engine, Game& game);

  // The kind is the number the button's name ends with.
  void Pressed(ScreenGroup group, std::string_view name) override;

 private:
  Game& game_;
};

}  // namespace kv
