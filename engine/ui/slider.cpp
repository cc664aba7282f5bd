/*
 * Keeps a value within a range and mirrors it in the anchors of a fill and a handle node. Value
 * changes from code, from range changes and from touches all end in Set, which conforms the value,
 * moves the visuals and then tells the listeners. Touches are first turned into a fraction of the
 * track's length.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace kv::ui {

float Slider::Conform(float v) const {
  if (!std::isfinite(v)) v = min_;
  // std::clamp needs its low bound not above its high one, so the two are sorted; a range given
  // backwards still works.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  v = Conform(v);
  if (v == value_) {
    // The same value may need a new picture: 5 in 0..10 fills half, but after SetRange(0, 20) only
    // a quarter. Listeners are not told, as the value did not change.
    UpdateVisuals();
    return;
  }
  value_ = v;
  // The visuals move before the listeners run, so a listener sees the slider already up to date.
  UpdateVisuals();
  if (notify) changed_.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetRange(float min, float max) {
  min_ = min;
  max_ = max;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  Set(value_, true);
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero.
  if (max_ == min_) return 0;
  return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(min_, max_, Clamp01(t))); }

void Slider::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFill(Node* fill) {
  fill_ = fill;
  UpdateVisuals();
}

void Slider::SetHandle(Node* handle) {
  handle_ = handle;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float t = NormalizedValue();
  int axis = Vertical() ? 1 : 0;
  auto set = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  if (Node* n = fill_.Get()) {
    if (auto* r = n->Get<RectTransform>()) {
      Vec2 lo = r->AnchorMin(), hi = r->AnchorMax();
      set(lo, Reversed() ? 1 - t : 0);
      set(hi, Reversed() ? 1 : t);
      // Only the slider's axis was changed; the other keeps the anchors it had. At 0.3 the fill
      // spans 0 to 0.3, or 0.7 to 1 when reversed.
      r->SetAnchors(lo, hi);
    }
  }
  if (Node* n = handle_.Get()) {
    if (auto* r = n->Get<RectTransform>()) {
      Vec2 lo = r->AnchorMin(), hi = r->AnchorMax();
      float at = Reversed() ? 1 - t : t;
      set(lo, at);
      set(hi, at);
      r->SetAnchors(lo, hi);
    }
  }
}

void Slider::SetFromPointer(Vec2 position) {
  // The handle moves within its parent; without one the fill's parent, and
  // without either the slider itself, is the track.
  Node* track = nullptr;
  if (Node* h = handle_.Get()) track = h->Parent();
  if (!track) {
    if (Node* f = fill_.Get()) track = f->Parent();
  }
  if (!track) track = &GetNode();
  auto place = GetNode().GetScene().GetEngine().GetUi().Place(*track);
  if (!place) return;
  PixelRect r = place->rect;
  float length = Vertical() ? r.height : r.width;
  // A track with no length has no fraction to give, so the value stays.
  if (length <= 0) return;
  float t = Vertical() ? (position.y - r.y) / length : (position.x - r.x) / length;
  t = Clamp01(t);
  // Undoes the mirroring in UpdateVisuals: right to left, a touch at 0.2 of the width means 0.8.
  SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  // The base handler counts the press, without which the slider would not show as pressed.
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace kv::ui
