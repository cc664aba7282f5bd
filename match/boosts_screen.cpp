/*
 * Turns a press in the Boosts group into a kind number taken from the pressed name and hands it to
 * Game::PressBoost, which ignores unknown kinds.
 */
#include "match/boosts_screen.h"

#include <memory>

#include "engine/engine.h"
#include "engine/log.h"
#include "match/game.h"
#include "menus/text_helpers.h"

namespace kv {

void BoostsScreen::Add(Engine& engine, Game& game) {
  if (!game.Screens().Add(std::make_unique<BoostsScreen>(game), {ScreenGroup::Boosts})) {
    engine.GetLog().Error("BoostsScreen: the group \"Boosts\" already has a screen");
  }
}

void BoostsScreen::Pressed(ScreenGroup, std::string_view name) { game_.PressBoost(Trim(name)); }

}  // namespace kv
