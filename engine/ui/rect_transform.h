// The layout rectangle of a UI element: where it sits inside its parent's
// rectangle and how big it is.
//
// Anchors (0..1 of the parent's rectangle, per axis) pin the element's
// corners to the parent: equal minimum and maximum anchors pin a point, and
// the element has the size `sizeDelta` around it; different anchors stretch
// the element with the parent, and `sizeDelta` is then what it has more than
// the anchored area. The pivot (0..1 of the element itself) is the point that
// `anchoredPosition` places, measured from the anchor point, and the point
// the node's local scale scales about. Offsets and sizes are in canvas units
// (pixels of the canvas's reference resolution, see canvas.h).
//
// The node's local scale (x, y) scales the element and everything under it;
// its position and rotation are not used by the UI. A node under a canvas
// with no RectTransform fills its parent.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui_draw.h"

namespace kv::ui {

class RectTransform : public Component {
 public:
  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 AnchoredPosition() const { return anchoredPosition_; }
  Vec2 SizeDelta() const { return sizeDelta_; }

  void SetAnchorMin(Vec2 a) { SetLayoutField(anchorMin_, a); }
  void SetAnchorMax(Vec2 a) { SetLayoutField(anchorMax_, a); }
  void SetAnchors(Vec2 min, Vec2 max) {
    SetLayoutField(anchorMin_, min);
    SetLayoutField(anchorMax_, max);
  }
  void SetPivot(Vec2 p) { SetLayoutField(pivot_, p); }
  void SetAnchoredPosition(Vec2 p) { SetLayoutField(anchoredPosition_, p); }
  void SetSizeDelta(Vec2 s) { SetLayoutField(sizeDelta_, s); }

  // Shorthands for the two common cases.
  // Pinned at `anchor` of the parent with this size, the pivot on the anchor.
  void Pin(Vec2 anchor, Vec2 size, Vec2 position = {});
  // Stretched over the parent, inset by `inset` canvas units on every side.
  void Stretch(float inset = 0);

  // The element's rectangle on the screen now, in pixels with the origin at
  // the bottom-left corner (see UiSystem::Place).
  PixelRect ScreenRect() const;
  // Its size in its own canvas units (before the node's scale).
  Vec2 Size() const;

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100, 100};
};

}  // namespace kv::ui
