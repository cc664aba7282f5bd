// The frame's touches as the framework sees them, and which of them the
// menus take before the game reads them.
#include "engine/engine.h"
#include "engine/ui.h"
#include "menus/menus.h"

namespace kv {

void Menus::CheckButtons() {
  if (GetEngine().GetInput().BackPressed()) {
    if (config_.isPublishingProject && config_.publishingCaptureBackButton) {
      GetNode().Send("PublishingBackButton");
    } else {
      GetEngine().Quit();
    }
  }
  CaptureTouches();
  if (mode_ == UiMode::New) {
    CaptureNewUi();
  } else if (mode_ == UiMode::Old) {
    CheckButtonsOldUi();
  }
}

void Menus::CaptureTouches() {
  const double now = Time();
  touches_.clear();
  for (const Touch& t : GetEngine().GetInput().Touches()) {
    CustomTouch& c = touches_.emplace_back();
    c.fingerId = t.fingerId;
    c.position = t.position;
    c.phase = t.phase;
    c.delta = t.delta;
    auto changed = touchChanged_.find(t.fingerId);
    c.time = changed == touchChanged_.end() ? 0.0f : static_cast<float>(now - changed->second);
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) touchChanged_[t.fingerId] = now;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) touchChanged_.erase(t.fingerId);
  }
}

// A touch belongs to the menus when it is over a UI element. A touch that
// ends belongs to them only if it was over one in the frame before: a swipe
// that started on the field and ends on a button stays the game's.
void Menus::CaptureNewUi() {
  const ui::UiSystem& ui = GetEngine().GetUi();
  std::vector<TouchObject> now;
  now.reserve(touches_.size());
  for (const CustomTouch& touch : std::vector<CustomTouch>(touches_)) {
    const int pointer = touch.fingerId == ui::UiSystem::kMouseFingerId ? ui::UiSystem::kMousePointerId : touch.fingerId;
    const bool over = ui.IsPointerOverUi(pointer);
    now.push_back({pointer, over});
    if (touch.phase == TouchPhase::Ended && activeButtonsLastFrame_) {
      for (const TouchObject& before : *activeButtonsLastFrame_) {
        if (before.touchId != pointer) continue;
        if (before.isOverObject) RemoveTouch(touch);
        break;
      }
    } else if (over) {
      RemoveTouch(touch);
    }
  }
  activeButtonsLastFrame_ = std::move(now);
}

bool Menus::RemoveTouch(const CustomTouch& touch) {
  if (touch.fingerId < 0) return false;
  for (CustomTouch& t : touches_) {
    if (t.fingerId == touch.fingerId) {
      t.fingerId = -1;
      return true;
    }
  }
  return false;
}

bool Menus::Began(const CustomTouch& touch) { return touch.phase == TouchPhase::Began && RemoveTouch(touch); }

bool Menus::Moved(const CustomTouch& touch) { return touch.phase == TouchPhase::Moved && RemoveTouch(touch); }

bool Menus::Stationary(const CustomTouch& touch) {
  return touch.phase == TouchPhase::Stationary && RemoveTouch(touch);
}

bool Menus::Ended(const CustomTouch& touch) { return touch.phase == TouchPhase::Ended && RemoveTouch(touch); }

}  // namespace kv
