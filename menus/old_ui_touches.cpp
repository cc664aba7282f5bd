// Old-UI touches: the menus hit-test their own buttons and scroll areas.
// A finger that goes down on a button highlights it and holds the menus
// until it lifts; the press happens only when it lifts inside the zone of
// the button it went down on. A finger on a scroll area drags it and lets
// it coast within its limits.
#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "menus/settings.h"
#include "menus/menus.h"
#include "menus/old_ui.h"
#include "menus/old_ui_space.h"

namespace kv {

namespace {

// The hit interval along one axis, from the pivot, widened at both ends.
bool InZone(float local, float size, float pivot, float factor) {
  const float widen = (factor - 1) * size * 0.5f;
  return local >= -pivot * size - widen && local <= (1 - pivot) * size + widen;
}

ui::Graphic* Label(Node& button) {
  for (std::size_t i = 0; i < button.ChildCount(); ++i) {
    if (button.Child(i).Destroyed()) continue;
    return button.Child(i).Get<ui::Graphic>();
  }
  return nullptr;
}

}  // namespace

// The pivot may sit anywhere in the picture: the zone is the picture's
// rectangle around it, widened or narrowed by the factors about its centre.
bool OldUi::CheckButtonTouch(const Node& target, Vec2 zone, Vec2 position) const {
  auto* rect = target.Get<ui::RectTransform>();
  if (!rect) return false;
  const PixelRect r = rect->ScreenRect();
  const Vec2 pivot = rect->Pivot();
  const float lx = position.x - (r.x + pivot.x * r.width);
  const float ly = position.y - (r.y + pivot.y * r.height);
  return InZone(lx, r.width, pivot.x, zone.x) && InZone(ly, r.height, pivot.y, zone.y);
}

int OldUi::SortingOrder(const Node& element) const {
  for (const Node* n = &element; n; n = n->Parent()) {
    auto* canvas = n->Get<ui::Canvas>();
    if (canvas && (canvas->OverrideSorting() || !n->Parent())) return canvas->SortingOrder();
  }
  return 0;
}

void OldUi::CheckButtons(std::vector<CustomTouch>& touches) {
  for (const CustomTouch& touch : touches) {
    if (touch.phase != TouchPhase::Began) continue;
    if (isPlatformKeyboardOpen && isPlatformKeyboardOpen()) {
      keyboardDirtyTouch_ = touch.fingerId;
      if (closePlatformKeyboard) closePlatformKeyboard();
    }
  }
  // Nothing reaches the menus or the game while the screen fades out.
  if (menus_.IsFadingOut()) {
    touches.clear();
    return;
  }
  menus_.selectedButton_.clear();
  for (std::size_t i = 0; i < touches.size(); ++i) {
    const CustomTouch touch = touches[i];
    if (touch.fingerId < 0) continue;
    if (touch.fingerId == keyboardDirtyTouch_) {
      menus_.RemoveTouch(touch);
      if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) keyboardDirtyTouch_ = -1;
      continue;
    }
    releasedTheButton_ = false;
    // While one finger holds a menu element, the others do not reach the
    // menus (they stay the game's).
    if (touchOnMenuButton_ != -1 && touchOnMenuButton_ != touch.fingerId) continue;
    if (touch.fingerId == touchOnMenuButton_) menus_.RemoveTouch(touch);
    switch (touch.phase) {
      case TouchPhase::Moved:
        if (activeScroll_.Get()) Drag(touch);
        break;
      case TouchPhase::Stationary:
        if (activeScroll_.Get()) inertia_ += inertia_ * menus_.DeltaTime() * -kHoldBrake;
        break;
      case TouchPhase::Began:
        PressDown(touch);
        break;
      default:
        break;
    }
    if (touch.phase == TouchPhase::Ended) Release(touch);
    // A touch the platform takes away presses nothing, but must not keep
    // the menus held for ever.
    if (touch.phase == TouchPhase::Canceled && touch.fingerId == touchOnMenuButton_) ReleaseButton();
  }
}

void OldUi::PressDown(const CustomTouch& touch) {
  struct Candidate {
    Node* element;
    int scroll;  // index in the scroll table, or -1 for a button
  };
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < scrolls_.size(); ++i) {
    Node* n = scrolls_[i].Get();
    if (n && n->ActiveInHierarchy() && CheckButtonTouch(*n, {1, 1}, touch.position)) {
      candidates.push_back({n, static_cast<int>(i)});
      break;
    }
  }
  // At most ten elements lie under one finger; the first ten count.
  for (std::size_t i = 0; i < buttons_.size() && candidates.size() < kMaxCandidates; ++i) {
    Node* n = buttons_[i].Get();
    if (n && n->ActiveInHierarchy() && CheckButtonTouch(*n, buttonsTouchZones_[i], touch.position)) {
      candidates.push_back({n, -1});
    }
  }
  if (candidates.empty()) return;
  const Candidate* winner = &candidates[0];
  for (const Candidate& c : candidates) {
    if (SortingOrder(*c.element) > SortingOrder(*winner->element)) winner = &c;
  }

  touchOnMenuButton_ = touch.fingerId;
  menus_.RemoveTouch(touch);
  if (winner->scroll >= 0) {
    activeScroll_ = winner->element;
    activeScrollLimit_ = scrollsLimitArray_[static_cast<std::size_t>(winner->scroll)];
    currentScrollHorizontal_ = scrollsDirection_[static_cast<std::size_t>(winner->scroll)];
    inertia_ = 0;
    menus_.Stop("ScrollInertia");
    return;
  }

  Node& button = *winner->element;
  highlightedButton_ = &button;
  const std::string name = button.Name();
  if (auto* image = button.Get<ui::Image>()) {
    highlightedButtonOriginalColor_ = image->GetColor();
    highlightedButtonOriginalEnabled_ = image->Enabled();
    Color c = image->GetColor();
    if (name == kOldUiExit) {
      c.a += 0.1f;
    } else if (name != kOldUiDark) {
      c = {0.25f, 0.25f, 0.25f, c.a};
    }
    image->SetColor(c);
    image->SetEnabled(true);
  }
  menus_.GetNode().Send("ButtonWasTouched", name);
  if (ui::Graphic* label = Label(button)) {
    highlightedText_ = &label->GetNode();
    highlightedTextOriginalColor_ = label->GetColor();
    label->SetColor({0.25f, 0.25f, 0.25f, 0.5f});
  }
  SoundSource* effects = menus_.EffectsSource();
  if (menus_.tapSound_ && !menus_.muteSounds_ && effects && name != kOldUiDark) {
    effects->PlayOneShot(menus_.tapSound_, menus_.config_.tapVolume);
  }
}

void OldUi::MoveScroll(Node& scroll, float amount) {
  const float s = GuiScale();
  const ScreenInfo& screen = menus_.GetEngine().GetInput().Screen();
  const float extent = static_cast<float>(currentScrollHorizontal_ ? screen.width : screen.height);
  const float a = activeScrollLimit_.x * s;
  const float b = a + activeScrollLimit_.y * extent * s;
  Vec2 world = GuiPosition(scroll, Gui()) * s;
  float& along = currentScrollHorizontal_ ? world.x : world.y;
  along = std::clamp(along + amount, std::min(a, b), std::max(a, b));
  SetGuiPosition(scroll, Gui(), world * (1 / s));
}

void OldUi::Drag(const CustomTouch& touch) {
  Node* scroll = activeScroll_.Get();
  if (!scroll) return;
  const float s = GuiScale();
  const float moved = currentScrollHorizontal_ ? touch.delta.x : touch.delta.y;
  MoveScroll(*scroll, moved * s);
  inertia_ += moved / menus_.settings_.dpi * 3 / s;
}

void OldUi::Release(const CustomTouch& touch) {
  if (Node* held = highlightedButton_.Get()) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
      Node* n = buttons_[i].Get();
      if (!n || !n->ActiveInHierarchy() || !CheckButtonTouch(*n, buttonsTouchZones_[i], touch.position)) continue;
      if (n == held) {
        menus_.Start("ButtonPress", ButtonPress(NodeRef(n)));
        break;
      }
      menus_.GetNode().Send("ButtonWasUntouched", n->Name());
    }
  }
  if (Node* scroll = activeScroll_.Get()) menus_.Start("ScrollInertia", ScrollInertia(NodeRef(scroll)));
  if (!releasedTheButton_) ReleaseButton();
}

void OldUi::ReleaseButton() {
  touchOnMenuButton_ = -1;
  if (Node* button = highlightedButton_.Get()) {
    if (auto* image = button->Get<ui::Image>()) {
      image->SetColor(highlightedButtonOriginalColor_);
      image->SetEnabled(highlightedButtonOriginalEnabled_);
    }
  }
  highlightedButton_ = NodeRef();
  if (Node* label = highlightedText_.Get()) {
    if (auto* graphic = label->Get<ui::Graphic>()) graphic->SetColor(highlightedTextOriginalColor_);
  }
  highlightedText_ = NodeRef();
  activeScroll_ = NodeRef();
}

Sequence OldUi::ButtonPress(NodeRef ref) {
  Node* button = ref.Get();
  if (!button || !button->ActiveInHierarchy()) co_return;
  const std::string name = button->Name();
  menus_.selectedButton_ = name;
  if (!menus_.PassesTutorialFilter(name)) co_return;
  if (name == kOldUiExit) {
    // The close area shuts its overlay; the frame after, once more, in
    // case something showed it again meanwhile.
    NodeRef overlay(button->Parent());
    if (Node* o = overlay.Get()) o->SetActive(false);
    co_await NextFrame();
    if (Node* o = overlay.Get()) o->SetActive(false);
    co_return;
  }
  releasedTheButton_ = true;
  ReleaseButton();
  menus_.GetNode().Send("ButtonWasPressed", name);
}

Sequence OldUi::ScrollInertia(NodeRef ref) {
  while (std::fabs(inertia_) > kCoastStop) {
    Node* scroll = ref.Get();
    if (!scroll) co_return;
    const float dt = menus_.DeltaTime();
    MoveScroll(*scroll, inertia_ * dt * 30);
    inertia_ += inertia_ * dt * -kCoastBrake;
    co_await NextFrame();
  }
}

}  // namespace kv
