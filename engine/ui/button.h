// A button: its click listeners run when a pointer goes down on it and
// comes up over it again, while it is interactable.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace kv::ui {

class Button : public Selectable, public PointerClickHandler {
 public:
  UiEvent<>& Clicked() { return clicked_; }
  // Clicks it as a pointer would: nothing unless it is interactable.
  void Click();

  void OnPointerClick(const PointerEvent& e) override;

 private:
  UiEvent<> clicked_;
};

}  // namespace kv::ui
