/*
 * Writes the layout fields for the two common placements and reads back the rectangle and size
 * that layout gives the element. The readers reach the screen through the node's scene and engine.
 */
#include "engine/ui/rect_transform.h"

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"

namespace kv::ui {

void RectTransform::Pin(Vec2 anchor, Vec2 size, Vec2 position) {
  SetAnchors(anchor, anchor);
  SetPivot(anchor);
  SetSizeDelta(size);
  SetAnchoredPosition(position);
}

void RectTransform::Stretch(float inset) {
  SetAnchors({0, 0}, {1, 1});
  SetPivot({0.5f, 0.5f});
  SetAnchoredPosition({});
  // With anchors at opposite corners the delta is the difference from the parent's size: an inset
  // of 10 gives -20 per axis, 10 off each side.
  SetSizeDelta({-2 * inset, -2 * inset});
}

PixelRect RectTransform::ScreenRect() const {
  auto place = GetNode().GetScene().GetEngine().GetUi().Place(GetNode());
  return place ? place->rect : PixelRect{};
}

Vec2 RectTransform::Size() const {
  const Node& node = GetNode();
  const ScreenInfo& screen = node.GetScene().GetEngine().GetInput().Screen();
  if (auto parent = node.Parent() ? Place(*node.Parent(), screen) : std::nullopt) return ChildSize(*parent, this);
  // A root canvas: the screen in canvas units.
  if (auto own = Place(node, screen)) return {own->rect.width / own->scale.x, own->rect.height / own->scale.y};
  // Neither the parent nor the node has a place, so nothing can be measured.
  return sizeDelta_;
}

}  // namespace kv::ui
