// The game's screens and lessons whose logic comes with the features they
// belong to: the screen the player came from when a match ends, the season,
// online, featured-player, equipment and leaderboard screens the menus open,
// the question of a new season, the lesson of the menus after the first
// real match, and the lesson inside the first-launch match.
#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "engine/log.h"
#include "menus/menus.h"
#include "storage/saver.h"

namespace kv {

class MenuScreens {
 public:
  virtual ~MenuScreens() = default;

  // The season screen: the team choice, or the coming match with the
  // standings or the playoff bracket (also back from a season match).
  virtual void ShowSeason() = 0;
  // The region choice or the online screen (also back from an online match).
  virtual void ShowOnline() = 0;
  // The featured player of the week (the main menu's star).
  virtual void ShowFeature() = 0;
  // The equipment screen for an equipment kind (0, the ball).
  virtual void ShowEquipment(int kind) = 0;
  // The leaderboard screen (the profile's button).
  virtual void ShowLeaderboards() = 0;
  // The answer to "start a new season?": yes abandons the season.
  virtual void StartNewSeason(bool yes) = 0;
  // The menus' lesson, once, after the first real match.
  virtual void MenuTutorial() = 0;
  // The lesson of the first-launch match (mode -9), as it begins.
  virtual void Tutorial() = 0;
};

// A screen that is built wraps the screens still to come: it overrides its
// own operations, and every other goes on to the ones it wraps.
class ForwardingMenuScreens : public MenuScreens {
 public:
  explicit ForwardingMenuScreens(std::unique_ptr<MenuScreens> rest) : rest_(std::move(rest)) {}

  void ShowSeason() override { rest_->ShowSeason(); }
  void ShowOnline() override { rest_->ShowOnline(); }
  void ShowFeature() override { rest_->ShowFeature(); }
  void ShowEquipment(int kind) override { rest_->ShowEquipment(kind); }
  void ShowLeaderboards() override { rest_->ShowLeaderboards(); }
  void StartNewSeason(bool yes) override { rest_->StartNewSeason(yes); }
  void MenuTutorial() override { rest_->MenuTutorial(); }
  void Tutorial() override { rest_->Tutorial(); }

 protected:
  std::unique_ptr<MenuScreens> rest_;
};

// Until those screens are built: each operation says once that it is not
// there yet. The ones that open a screen show its frame, so the player can
// go into each screen and back out of it: the season opens on the team
// choice (no season is ever in progress), online play on the region choice
// until a region is stored ("OnlineTeam" -1) and then on the board, the
// star on the featured player, the main menu's equipment on the equipment
// screen. The leaderboards and the lessons leave the player where they are.
class NullMenuScreens : public MenuScreens {
 public:
  // The menus are found through the app's slot, as they are made after
  // the features.
  NullMenuScreens(Log& log, Saver& saver, const MenusInstance& menus) : log_(log), saver_(saver), menus_(menus) {}

  void ShowSeason() override {
    log_.Info("ShowSeason: not built yet");
    if (Menus* m = menus_.menu) {
      m->RestartMenus();
      m->Sho("TickerMenu");
      m->Sho("ChooseSeasonMenu");
    }
  }
  void ShowOnline() override {
    log_.Info("ShowOnline: not built yet");
    Menus* m = menus_.menu;
    if (!m) return;
    m->Hid("MainMenu");
    m->Hid("PlayMenu");
    const bool chosen = saver_.GetInt("OnlineTeam") != -1;
    if (chosen) {
      m->Hid("ChooseOnlineMenu");
      m->Sho("OnlineMenu");
    } else {
      m->Sho("ChooseOnlineMenu");
    }
  }
  void ShowFeature() override {
    log_.Info("ShowFeature: not built yet");
    if (Menus* m = menus_.menu) {
      m->Hid("MainMenu");
      m->Hid("TickerMenu");
      m->Sho("FeatureMenu");
    }
  }
  void ShowEquipment(int) override {
    log_.Info("ShowEquipment: not built yet");
    if (Menus* m = menus_.menu) {
      m->Hid("MainMenu");
      m->Sho("EquipmentMenu");
    }
  }
  void ShowLeaderboards() override { log_.Info("ShowLeaderboards: not built yet"); }
  void StartNewSeason(bool yes) override {
    log_.Info("StartNewSeason: not built yet");
    if (yes) ShowSeason();
  }
  void MenuTutorial() override { log_.Info("MenuTutorial: not built yet"); }
  void Tutorial() override { log_.Info("Tutorial: not built yet"); }

 private:
  LogOnce log_;
  Saver& saver_;
  const MenusInstance& menus_;
};

}  // namespace kv
