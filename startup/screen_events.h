// The screen events of `--events`: {"event":"screen","shown":[...]} each
// time the set of the game's screens that are shown changes (the screens
// of menus/screen_names.h, in that order; shown is active with every
// ancestor). The first line comes with the first frame.
#pragma once

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/node.h"

namespace kv {

class Engine;

class ScreenEvents : public Behaviour {
 public:
  // Adds the watch on a node of its own; it looks after every frame's
  // updates (OnLateUpdate).
  static ScreenEvents& Add(Engine& engine);

  void OnLateUpdate() override;

  // The screens shown now, in the list's order.
  std::vector<std::string> Shown();

 private:
  // Found once; looked for again when a node is gone, and the missing
  // ones when the tree has changed.
  std::vector<NodeRef> found_;
  std::uint64_t lookedAtVersion_ = 0;
  bool lookedOnce_ = false;
  std::vector<std::string> last_;
  bool emitted_ = false;
};

}  // namespace kv
