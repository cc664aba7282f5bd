/*
 * Attaches a behaviour to the menus' node that, on its start, uncovers the screen, opens one popup
 * and reports what it shows. The report is read back from the popup's nodes, so it follows the
 * display and not the requested texts. The answer comes later through a callback and becomes a
 * second event.
 */
#include "apps/kickvale/popup_entry.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/engine.h"
#include "engine/ui.h"
#include "startup/game_app.h"
#include "menus/loc.h"
#include "menus/menus.h"

namespace kv {

namespace {

// Gives an empty string for a null root, a missing node or a node without text, so the event keeps
// all its fields.
std::string TextOf(Node* root, std::string_view name) {
  Node* n = root ? root->Find(name) : nullptr;
  auto* text = n ? n->Get<ui::Text>() : nullptr;
  return text ? text->Content() : std::string();
}

// Runs its start right after the framework's (it is added after it).
class PopupAtStart : public Behaviour {
 public:
  PopupAtStart(Menus& menus, const Loc& loc, std::string name) : menus_(menus), loc_(loc), name_(std::move(name)) {}

  void OnStart() override {
    menus_.Fade(0, kUncoverAtOnce);
    // Holds `this` and reads name_ only when the answer comes, so the behaviour has to live until
    // then.
    auto answered = [this](bool yes) {
      GetEngine().GetEvents().Emit({{"event", "popupAnswer"}, {"name", name_}, {"yes", yes}});
    };
    if (name_ == "QuitWarning") {
      menus_.WarningPopup(loc_.L("QuitWarning"), loc_.L("Quit"), loc_.L("Resume"), answered);
    } else {
      menus_.Popup(loc_.L(name_), answered);
    }
    // The calls above give no result to test here, so the popup's own node tells whether it
    // opened.
    Node* popup = menus_.PopupMenu();
    if (!popup || !popup->ActiveSelf()) {
      GetLog().Error("The popup " + name_ + " could not be shown: the scene has no popup");
      return;
    }
    GetEngine().GetEvents().Emit({{"event", "popup"},
                                  {"name", name_},
                                  {"head", TextOf(popup, "PopupHeadText")},
                                  {"text", TextOf(popup, "PopupText")},
                                  {"buttons", {TextOf(popup, "PopupButton1Text"), TextOf(popup, "PopupButton2Text")}}});
  }

 private:
  // Fast enough to clear the screen in one frame.
  static constexpr float kUncoverAtOnce = 1000;

  Menus& menus_;
  const Loc& loc_;
  std::string name_;
};

}  // namespace

bool OpenPopupAtStart(GameApp& app, std::string name) {
  Menus* menus = app.GetMenus();
  if (!menus) {
    app.GetEngine().GetLog().Error("No menus to show the popup " + name + " on");
    return false;
  }
  menus->GetNode().Add<PopupAtStart>(*menus, app.GetLoc(), std::move(name));
  return true;
}

}  // namespace kv
