/*
 * Works out which state a selectable is in and shows it on its target graphic. Pointer handlers
 * only keep two counters; RefreshState, called with the frame number, evaluates the counters, the
 * focus and interactability, and starts a transition when the result differs from the stored
 * state. Pointer changes therefore become visible at the next refresh, not inside the handler.
 */
#include "engine/ui/selectable.h"

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace kv::ui {

Color ColorBlock::For(SelectionState state) const {
  switch (state) {
    case SelectionState::Highlighted:
      return highlighted;
    case SelectionState::Pressed:
      return pressed;
    case SelectionState::Selected:
      return selected;
    case SelectionState::Disabled:
      return disabled;
    case SelectionState::Normal:
      break;
  }
  return normal;
}

bool Selectable::IsInteractable() const {
  if (!interactable_ || !IsActiveAndEnabled()) return false;
  for (const Node* n = &GetNode(); n; n = n->Parent()) {
    if (auto* group = n->Get<CanvasGroup>(); group && group->Enabled()) {
      if (!group->Interactable()) return false;
      // The group that ignores its parents has itself been checked by now; only those above it are
      // left out.
      if (group->IgnoreParentGroups()) break;
    }
  }
  return true;
}

Graphic* Selectable::TargetGraphic() const {
  Node* node = target_ ? target_.Get() : &GetNode();
  return node ? node->Get<Graphic>() : nullptr;
}

bool Selectable::IsSelected() const { return GetNode().GetScene().GetEngine().GetUi().Selected() == this; }

void Selectable::Select() { GetNode().GetScene().GetEngine().GetUi().SetSelected(this); }

SelectionState Selectable::Evaluate() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  // The order sets the priority: a held pointer over the element also meets the highlight test,
  // and a focused element under a pointer shows the pointer's state.
  if (IsPointerDown() && IsPointerInside()) return SelectionState::Pressed;
  if (IsPointerInside()) return SelectionState::Highlighted;
  if (IsSelected()) return SelectionState::Selected;
  return SelectionState::Normal;
}

void Selectable::RefreshState(std::uint64_t frame) {
  // A second call in the same frame must not count as a new refresh.
  if (refreshed_ && lastRefresh_ == frame) return;
  // Not drawn last frame: it has just appeared and takes its state at once.
  // One that was hidden forgets what pointers did to it before.
  bool hidden = refreshed_ && lastRefresh_ + 1 < frame;
  bool appeared = !refreshed_ || hidden;
  // Refreshed in frame 10 and next in 12 means frame 11 was missed, so the counts are stale; 10
  // then 11 is continuous.
  if (hidden) inside_ = down_ = 0;
  refreshed_ = true;
  lastRefresh_ = frame;
  SelectionState now = Evaluate();
  if (appeared || now != state_) {
    state_ = now;
    DoStateTransition(now, appeared);
  }
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (!IsActiveAndEnabled()) return;
  Graphic* target = TargetGraphic();
  if (!target) return;
  switch (transition_) {
    case Transition::ColorTint: {
      Color c = colors_.For(state);
      float k = colors_.colorMultiplier;
      target->CrossFadeColor({c.r * k, c.g * k, c.b * k, c.a * k}, instant ? 0 : colors_.fadeDuration, true, true);
      break;
    }
    case Transition::SpriteSwap: {
      auto* image = dynamic_cast<Image*>(target);
      if (!image) break;
      std::shared_ptr<const kv::Image> t;
      if (state == SelectionState::Highlighted) t = sprites_.highlighted;
      if (state == SelectionState::Pressed) t = sprites_.pressed;
      if (state == SelectionState::Selected) t = sprites_.selected;
      if (state == SelectionState::Disabled) t = sprites_.disabled;
      // In the normal state t is still null, which puts the image's own texture back.
      image->SetOverrideTexture(std::move(t));
      break;
    }
    case Transition::None:
      break;
  }
}

void Selectable::OnPointerDown(const PointerEvent&) {
  // Counted, not flagged, so that with two fingers down lifting one leaves it pressed.
  if (IsInteractable()) ++down_;
}

void Selectable::OnPointerUp(const PointerEvent&) {
  // A press that was refused, or forgotten while hidden, still gets its release, so the count must
  // stop at zero.
  if (down_ > 0) --down_;
}

void Selectable::OnPointerEnter(const PointerEvent&) { ++inside_; }

void Selectable::OnPointerExit(const PointerEvent&) {
  // The same holds for an exit whose enter was cleared in RefreshState.
  if (inside_ > 0) --inside_;
}

}  // namespace kv::ui
