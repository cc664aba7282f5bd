/*
 * Swaps the scene's UI tree for the demo screen, then hangs a behaviour on the menus' node. The
 * tree has to be replaced before the menus start, since the behaviour's start already asks them
 * for the old UI. From then on button presses leave as event lines.
 */
#include "apps/kickvale/old_ui_demo_entry.h"

#include "content/ui_file.h"
#include "engine/engine.h"
#include "startup/game_app.h"
#include "menus/menus.h"
#include "menus/old_ui.h"

namespace kv {

namespace {

constexpr std::string_view kDemoUi = "ui/old_ui_demo";

// Runs its start right after the framework's (it is added after it).
class OldUiDemo : public Behaviour {
 public:
  explicit OldUiDemo(Menus& menus) : menus_(menus) {}

  void OnStart() override {
    OldUi* old = menus_.GetOldUi();
    if (!old) {
      GetLog().Error("The old-UI demo screen was not registered in old-UI mode");
      return;
    }
    // Started through the menus, not on this behaviour, and only once the old UI is known to
    // exist.
    menus_.Start("DetectResolutionChanges", old->DetectResolutionChanges());
    On("ButtonWasPressed", [this](const Message& m) {
      GetEngine().GetEvents().Emit({{"event", "oldUiPressed"}, {"name", m.Text()}});
    });
  }

 private:
  Menus& menus_;
};

}  // namespace

bool ShowOldUiDemo(GameApp& app) {
  Menus* menus = app.GetMenus();
  Engine& engine = app.GetEngine();
  if (!menus) {
    engine.GetLog().Error("No menus to show the old-UI demo with");
    return false;
  }
  Scene& scene = engine.GetScene();
  if (Node* newUi = scene.Find("UI")) scene.Destroy(*newUi);
  LoadedUi demo = LoadUiFile(scene, engine.GetResources(), engine.GetLog(), kDemoUi);
  if (!demo.ok) return false;
  menus->GetNode().Add<OldUiDemo>(*menus);
  return true;
}

}  // namespace kv
