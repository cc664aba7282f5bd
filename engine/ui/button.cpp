/*
 * Runs the click listeners, with one interactable check for pointer and code alike.
 */
#include "engine/ui/button.h"

namespace kv::ui {

void Button::Click() {
  if (IsInteractable()) clicked_.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

}  // namespace kv::ui
