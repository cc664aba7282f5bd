// Where an old-UI element sits: its "GUI position", the sum of its own and
// its ancestors' positions from the centre of the "GUI" root, in the root's
// canvas units (old-UI elements are pinned at their parent's centre and
// not scaled).
#pragma once

#include "engine/math.h"
#include "engine/node.h"
#include "engine/ui.h"

namespace kv {

inline Vec2 GuiPosition(const Node& element, const Node& gui) {
  Vec2 at;
  for (const Node* n = &element; n && n != &gui; n = n->Parent()) {
    if (auto* rect = n->Get<ui::RectTransform>()) at = at + rect->AnchoredPosition();
  }
  return at;
}

// Places the element at `at` from the root's centre, whatever its parents'
// positions.
inline void SetGuiPosition(Node& element, const Node& gui, Vec2 at) {
  auto* rect = element.Get<ui::RectTransform>();
  if (!rect) return;
  Vec2 parent = element.Parent() ? GuiPosition(*element.Parent(), gui) : Vec2{};
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetAnchoredPosition(at - parent);
}

}  // namespace kv
