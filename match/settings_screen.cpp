// The settings: vibration on or off (where the device can vibrate), a new
// name, and the privacy policy in the system browser.
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "match/game.h"
#include "match/main_menus.h"
#include "match/menu_names.h"
#include "match/menu_seams.h"
#include "match/menu_ui.h"
#include "menus/loc.h"
#include "menus/menus.h"
#include "menus/utf8.h"
#include "platform/device.h"
#include "storage/saver.h"

namespace kv {

namespace {

// The game's web page: the site's address (configuration) and the game's
// folder on it.
constexpr const char* kWebSite = "https://www.kickvale.example/";
constexpr const char* kWebName = "kickvale";
constexpr const char* kPrivacyPolicy = "AppPrivacyPolicy.pdf";

// Keeps no state beyond the game reference: the vibration flag is read from the saver at each
// press, so the saved value and the screen have one source.
class SettingsScreen : public Screen {
 public:
  explicit SettingsScreen(Game& game) : game_(game) {}

  // The group goes unnamed because AddSettingsScreen registers this screen for Settings alone; a
  // name that matches no branch does nothing.
  void Pressed(ScreenGroup, std::string_view name) override {
    Menus& menus = game_.Links().menus;
    Saver& saver = game_.Links().saver;
    if (name == menu::kSettingsVibration) {
      saver.Set("VibrationAllowed", !saver.GetBoolean("VibrationAllowed"));
      saver.Save();
      // Runs after the flag is flipped, since the label is built from the saved value: true
      // becomes false, and "Vibration" gives way to "NoVibration".
      ShowSettings(game_);
    } else if (name == menu::kSettingsChangeName) {
      menu_seams::Login(game_);
    } else if (name == menu::kSettingsPrivacy) {
      // The site's address already ends in a slash and the folder does not, so one is added only
      // after the folder.
      game_.Links().device.OpenUrl(std::string(kWebSite) + kWebName + "/" + kPrivacyPolicy);
    } else if (name == menu::kSettingsBack) {
      menus.Hid(menu::kSettingsMenu);
      game_.ReturnToMain();
    }
  }

 private:
  // Not owned: the game must outlive this screen.
  Game& game_;
};

}  // namespace

void AddSettingsScreen(Engine& engine, Game& game) {
  if (!game.Screens().Add(std::make_unique<SettingsScreen>(game), {ScreenGroup::Settings})) {
    engine.GetLog().Error("SettingsScreen: the group \"Settings\" already has a screen");
  }
}

// Serves both to open the menu and to redraw it after a toggle, so every step must bear repeating.
void ShowSettings(Game& game) {
  Menus& menus = game.Links().menus;
  Saver& saver = game.Links().saver;
  menus.Hid(menu::kMainMenu);
  menus.Sho(menu::kSettingsMenu);
  if (game.Links().device.CanVibrate()) {
    menus.Sho(menu::kSettingsVibration);
  } else {
    menus.Hid(menu::kSettingsVibration);
  }
  Loc& loc = game.Links().loc;
  // The label names the current setting, not what a press would do.
  std::string text = saver.GetBoolean("VibrationAllowed") ? loc.L("Vibration") : loc.L("NoVibration");
  if (ui::Text* t = menu_ui::TextOf(game, menu::kSettingsVibrationText)) t->SetContent(ToUpper(text));
}

}  // namespace kv
