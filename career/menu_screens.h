// The game's screens and lessons the match opens: the screen the player
// came from when a match ends, the lesson of the menus after the first real
// match, and the lesson inside the first-launch match.
#pragma once

#include "engine/log.h"

namespace kv {

class MenuScreens {
 public:
  virtual ~MenuScreens() = default;

  // The season screen (back from a season match).
  virtual void ShowSeason() = 0;
  // The region choice or the online screen (back from an online match).
  virtual void ShowOnline() = 0;
  // The menus' lesson, once, after the first real match.
  virtual void MenuTutorial() = 0;
  // The lesson of the first-launch match (mode -9), as it begins.
  virtual void Tutorial() = 0;
};

// Until those screens are built: each operation says once that it is not
// there yet and does nothing (the player stays on the main menu).
class NullMenuScreens : public MenuScreens {
 public:
  explicit NullMenuScreens(Log& log) : log_(log) {}

  void ShowSeason() override { log_.Info("ShowSeason: not built yet"); }
  void ShowOnline() override { log_.Info("ShowOnline: not built yet"); }
  void MenuTutorial() override { log_.Info("MenuTutorial: not built yet"); }
  void Tutorial() override { log_.Info("Tutorial: not built yet"); }

 private:
  LogOnce log_;
};

}  // namespace kv
