/*
 * Reports screen changes by comparison: each late update asks Shown for the active screens and
 * emits when the list differs from the last one sent. Cached node references spare a steady scene
 * the tree search.
 */
#include "startup/screen_events.h"

#include "engine/engine.h"
#include "engine/scene.h"
#include "menus/element_names.h"
#include "menus/screen_names.h"

namespace kv {

ScreenEvents& ScreenEvents::Add(Engine& engine) { return engine.GetScene().CreateNode("ScreenEvents").Add<ScreenEvents>(); }

std::vector<std::string> ScreenEvents::Shown() {
  Scene& scene = GetEngine().GetScene();
  found_.resize(screens::kScreens.size());
  // A missing screen is searched for only on the first call or after the layout version moves.
  bool lookAgain = !lookedOnce_ || scene.LayoutVersion() != lookedAtVersion_;
  Node* ui = nullptr;
  std::vector<std::string> shown;
  for (std::size_t i = 0; i < screens::kScreens.size(); ++i) {
    Node* n = found_[i].Get();
    if (!n && lookAgain) {
      if (!ui) ui = scene.Find(names::kUi);
      n = ui ? ui->Find(screens::kScreens[i]) : nullptr;
      found_[i] = n;
    }
    if (n && n->ActiveInHierarchy()) shown.emplace_back(screens::kScreens[i]);
  }
  lookedOnce_ = true;
  lookedAtVersion_ = scene.LayoutVersion();
  return shown;
}

void ScreenEvents::OnLateUpdate() {
  std::vector<std::string> shown = Shown();
  // emitted_ lets the first list out even when it is empty and so equals last_.
  if (emitted_ && shown == last_) return;
  emitted_ = true;
  last_ = shown;
  GetEngine().GetEvents().Emit({{"event", "screen"}, {"shown", shown}, {"time", GetEngine().GetClock().Time()}});
}

}  // namespace kv
