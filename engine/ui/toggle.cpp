/*
 * Flips an on/off value on a click or a setter call, and starts fading the mark's graphic to match
 * before any listener hears of it.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace kv::ui {

namespace {
constexpr float kMarkFade = 0.1f;
}

// An unchanged value returns early, so a listener that sets the same value again does not recurse.
void Toggle::SetIsOn(bool on) {
  if (on == on_) return;
  on_ = on;
  ShowMark(false);
  changed_.Invoke(on_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  if (on == on_) return;
  on_ = on;
  ShowMark(false);
}

void Toggle::SetMark(Node* mark) {
  mark_ = mark;
  ShowMark(true);
}

void Toggle::ShowMark(bool instant) {
  Node* mark = mark_.Get();
  Graphic* g = mark ? mark->Get<Graphic>() : nullptr;
  if (g) g->CrossFadeAlpha(on_ ? 1.0f : 0.0f, instant ? 0 : kMarkFade, true);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!on_);
}

}  // namespace kv::ui
