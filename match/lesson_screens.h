// The game's screens with the lessons built: MenuTutorial and Tutorial are
// the match controller's (match/tutorial.h), every other operation goes on
// to the screens it wraps.
#pragma once

#include <memory>
#include <utility>

#include "career/menu_screens.h"
#include "match/game.h"
#include "menus/menus.h"

namespace kv {

class LessonMenuScreens : public ForwardingMenuScreens {
 public:
  // The match controller is found on the menus' node, through the app's
  // slot, as both are made after the features.
  LessonMenuScreens(std::unique_ptr<MenuScreens> rest, const MenusInstance& menus)
      : ForwardingMenuScreens(std::move(rest)), menus_(menus) {}

  void MenuTutorial() override {
    if (Game* game = FindGame()) {
      game->StartMenuTutorial();
    } else {
      rest_->MenuTutorial();
    }
  }
  void Tutorial() override {
    if (Game* game = FindGame()) {
      game->StartTutorial();
    } else {
      rest_->Tutorial();
    }
  }

 private:
  Game* FindGame() const {
    Menus* m = menus_.menu;
    return m ? m->GetNode().Get<Game>() : nullptr;
  }

  const MenusInstance& menus_;
};

}  // namespace kv
