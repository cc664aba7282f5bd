// The game's screens with the equipment screen built: ShowEquipment is the
// match controller's (Game::ShowEquipment, match/equipment.cpp), every
// other operation goes on to the screens it wraps, so each screen that is
// built wraps the ones still to come.
#pragma once

#include <memory>
#include <utility>

#include "career/menu_screens.h"
#include "match/game.h"
#include "menus/menus.h"

namespace kv {

class EquipmentMenuScreens : public ForwardingMenuScreens {
 public:
  // The match controller is found on the menus' node, through the app's
  // slot, as both are made after the features.
  EquipmentMenuScreens(std::unique_ptr<MenuScreens> rest, const MenusInstance& menus)
      : ForwardingMenuScreens(std::move(rest)), menus_(menus) {}

  void ShowEquipment(int kind) override {
    Menus* m = menus_.menu;
    Game* game = m ? m->GetNode().Get<Game>() : nullptr;
    if (game) {
      game->ShowEquipment(kind);
    } else {
      rest_->ShowEquipment(kind);
    }
  }

 private:
  const MenusInstance& menus_;
};

}  // namespace kv
