// A slider: a value between a minimum and a maximum, set by touching or
// dragging along the slider. The fill (a node whose layout rectangle is
// stretched from the start to the value) and the handle (a node pinned at
// the value) follow the value.
#pragma once

#include "engine/node.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace kv::ui {

class Slider : public Selectable, public DragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float Value() const { return value_; }
  // Clamped to the range (and rounded with whole numbers); tells the
  // value-changed listeners when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  void SetRange(float min, float max);
  bool WholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool on);
  // 0 at the minimum, 1 at the maximum.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);
  Direction GetDirection() const { return direction_; }
  void SetDirection(Direction d);
  void SetFill(Node* fill);
  void SetHandle(Node* handle);
  UiEvent<float>& ValueChanged() { return changed_; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  bool DragsAtOnce() const override { return true; }

 private:
  float Conform(float v) const;
  void Set(float v, bool notify);
  void SetFromPointer(Vec2 position);
  void UpdateVisuals();
  bool Vertical() const { return direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom; }
  bool Reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

  float value_ = 0;
  float min_ = 0;
  float max_ = 1;
  bool whole_ = false;
  Direction direction_ = Direction::LeftToRight;
  NodeRef fill_;
  NodeRef handle_;
  UiEvent<float> changed_;
};

}  // namespace kv::ui
