// The match controller's place in a menu test: each frame it runs
// CheckButtons first, as the controller does, then counts the touches the
// menus left to the game, and it records every broadcast the menus send to
// the camera node.
#pragma once

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "menus/menus.h"

namespace kv::testing {

class GameStandIn : public Behaviour {
 public:
  explicit GameStandIn(Menus& menus) : menus_(menus) {}

  void OnStart() override {
    Record("ButtonWasPressed", pressed);
    Record("ButtonWasTouched", touched);
    Record("ButtonWasUntouched", untouched);
    Record("SliderChanged", slid);
    Record("InputFieldChanged", typed);
  }
  void OnUpdate() override {
    menus_.CheckButtons();
    for (const CustomTouch& t : menus_.Touches()) {
      if (menus_.Began(t)) ++gameBegan;
      if (menus_.Ended(t)) ++gameEnded;
    }
  }

  std::vector<std::string> pressed, touched, untouched, slid, typed;
  int gameBegan = 0;
  int gameEnded = 0;

 private:
  void Record(const char* name, std::vector<std::string>& into) {
    On(name, [&into](const Message& m) { into.push_back(m.Text()); });
  }

  Menus& menus_;
};

}  // namespace kv::testing
