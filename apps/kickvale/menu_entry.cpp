#include "apps/kickvale/menu_entry.h"

#include <algorithm>

#include "career/career_progress.h"
#include "career/experience.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "match/game.h"
#include "match/main_menus.h"
#include "match/menu_names.h"
#include "match/saver_ints.h"
#include "menus/menus.h"
#include "startup/game_app.h"

namespace kv {

namespace {

// Loads the menus at its first frame (a first launch's scene is the
// tutorial match), waits for the main menu (the menus' set-up shows it),
// then opens the screen once.
class MenuAtStart : public Behaviour {
 public:
  MenuAtStart(Game& game, std::string name) : game_(game), name_(std::move(name)) {}

  void OnUpdate() override {
    if (done_) return;
    if (!loaded_) {
      game_.LoadGame(0);
      loaded_ = true;
      return;
    }
    if (game_.State().LoadingGame) return;
    Menus& menus = game_.Links().menus;
    Node* main = Menus::FindActiveOrInactive(menus.NewUi(), menu::kMainMenu);
    if (!main || !main->ActiveSelf() || game_.State().GameMode != 0) return;
    done_ = true;
    if (name_ == "Play") {
      ShowPlay(game_);
    } else if (name_ == "Profile") {
      ShowProfile(game_);
    } else if (name_ == "Settings") {
      ShowSettings(game_);
    } else if (name_ == "BoostList") {
      // Its way in is the online or season screen, which it replaces.
      menus.Hid(menu::kMainMenu);
      ShowBoostList(game_);
    } else if (name_ == "RankedUp") {
      SaverInts ints(game_.Links().saver);
      game_.Links().career.RankedUp(ExperienceLevels(ints, NodeRef()).Level());
    }
  }

 private:
  Game& game_;
  std::string name_;
  bool loaded_ = false;
  bool done_ = false;
};

}  // namespace

bool OpenMenuAtStart(GameApp& app, const std::string& name) {
  if (std::find(kMenuEntryNames.begin(), kMenuEntryNames.end(), name) == kMenuEntryNames.end()) {
    app.GetEngine().GetLog().Error("--menu: " + name + " is no menu (Main, Play, Profile, Settings, BoostList, RankedUp)");
    return false;
  }
  MatchScene* match = app.GetMatch();
  if (!match) {
    app.GetEngine().GetLog().Error("--menu: no game scene to show " + name + " in");
    return false;
  }
  app.GetEngine().GetScene().CreateNode("MenuAtStart").Add<MenuAtStart>(match->GetGame(), name);
  return true;
}

}  // namespace kv
