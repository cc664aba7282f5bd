#include "engine/ui/rect_transform.h"

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/ui/ui_system.h"

namespace kv::ui {

void RectTransform::Pin(Vec2 anchor, Vec2 size, Vec2 position) {
  anchorMin_ = anchorMax_ = anchor;
  pivot_ = anchor;
  sizeDelta_ = size;
  anchoredPosition_ = position;
}

void RectTransform::Stretch(float inset) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  pivot_ = {0.5f, 0.5f};
  anchoredPosition_ = {};
  sizeDelta_ = {-2 * inset, -2 * inset};
}

PixelRect RectTransform::ScreenRect() const {
  auto place = GetNode().GetScene().GetEngine().GetUi().Place(GetNode());
  return place ? place->rect : PixelRect{};
}

Vec2 RectTransform::Size() const {
  auto place = GetNode().GetScene().GetEngine().GetUi().Place(GetNode());
  if (!place) return sizeDelta_;
  Vec3 s = GetNode().LocalScale();
  float sx = place->scale.x, sy = place->scale.y;
  // The place's scale includes this node's own scale; the size does not.
  return {sx != 0 && s.x != 0 ? place->rect.width / sx : 0, sy != 0 && s.y != 0 ? place->rect.height / sy : 0};
}

}  // namespace kv::ui
