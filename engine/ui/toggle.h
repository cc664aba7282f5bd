// A toggle: a click flips it on or off; its mark (a graphic on another
// node, usually a child) fades in while it is on.
#pragma once

#include "engine/node.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace kv::ui {

class Toggle : public Selectable, public PointerClickHandler {
 public:
  bool IsOn() const { return on_; }
  // Tells the value-changed listeners when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  UiEvent<bool>& ValueChanged() { return changed_; }
  // The mark's node; its graphic shows at once.
  void SetMark(Node* mark);

  void OnPointerClick(const PointerEvent& e) override;

 private:
  void ShowMark(bool instant);

  bool on_ = false;
  NodeRef mark_;
  UiEvent<bool> changed_;
};

}  // namespace kv::ui
