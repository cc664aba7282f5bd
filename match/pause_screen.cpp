#include "match/pause_screen.h"

#include <memory>

#include "content/ui_file.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "match/game.h"
#include "match/hud_names.h"
#include "menus/element_names.h"
#include "menus/loc.h"
#include "menus/menus.h"

namespace kv {

void PauseScreen::Add(Engine& engine, Game& game) {
  Scene& scene = engine.GetScene();
  Node* hud = scene.Find(hud::kMatchHud);
  if (!hud) hud = scene.Find(names::kUi);
  // The notices that come after it in the HUD draw over the button.
  Node* above = hud ? hud->FindChild(hud::kWaitPopupMenu) : nullptr;
  LoadedUi ui = LoadUiFile(scene, engine.GetResources(), engine.GetLog(), kUiFile);
  for (const NodeRef& root : ui.roots) {
    Node* n = root.Get();
    if (!n || !hud) continue;
    n->SetParent(hud, false);
    if (above) n->SetSiblingIndex(above->SiblingIndex());
  }
  if (!game.Screens().Add(std::make_unique<PauseScreen>(game), {ScreenGroup::Pause})) {
    engine.GetLog().Error("PauseScreen: the group \"Pause\" already has a screen");
  }
}

void PauseScreen::Pressed(ScreenGroup, std::string_view) {
  Loc& loc = game_.Links().loc;
  // Quitting ends the match: it is drawn as the answer that ends
  // something, and Resume as the safe one.
  game_.Links().menus.WarningPopup(loc.L("QuitWarning"), loc.L("Quit"), loc.L("Resume"),
                                   Menus::PopupAnswer([this](bool yes) { game_.PausedPopup(yes); }));
}

}  // namespace kv
