// The fade overlay: one full-screen element drawn above every menu that
// covers the screen in a colour and uncovers it again. The game covers the
// screen with it while it switches between the menus and a match.
//
// The overlay is made here, not by the scene: the element "Fade", last
// child of "UI", stretched over it, with a black image (alpha 1: the scene
// starts covered), a button (taps on it go nowhere) and a canvas group that
// decides whether it blocks pointers.
#include <algorithm>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "menus/element_names.h"
#include "menus/menus.h"

namespace kv {

namespace {

ui::Image* FadeImage(const NodeRef& fade) { return fade ? fade->Get<ui::Image>() : nullptr; }

ui::CanvasGroup* FadeGroup(const NodeRef& fade) { return fade ? fade->Get<ui::CanvasGroup>() : nullptr; }

}  // namespace

void Menus::InitializeFade() {
  Node* root = newUi_.Get();
  if (!root) {
    if (mode_ == UiMode::Old) OldUiNotBuilt("The fade overlay");
    return;
  }
  Node& fade = GetNode().GetScene().CreateNode(std::string(names::kFade), root);
  fade.SetLayer(5);
  fade.SetLocalScale({1, 1, 1});
  fade.SetLocalPosition({0, 0, config_.newUiFadeDepth});
  fade.Add<ui::RectTransform>().Stretch();
  fade.Add<ui::Image>().SetColor({0, 0, 0, 1});
  fade.Add<ui::Button>().SetTransition(ui::Transition::None);
  fade.Add<ui::CanvasGroup>();
  fadeMenu_ = &fade;
  FitRootParentsToSafeArea();
}

SequenceHandle Menus::Fade(float targetAlpha, float speed) { return FadeColor(targetAlpha, {0, 0, 0, 1}, speed); }

SequenceHandle Menus::FadeLight(float targetAlpha, float speed) {
  return FadeColor(targetAlpha, {1, 1, 1, 1}, speed);
}

SequenceHandle Menus::FadeColor(float targetAlpha, Color color, float speed) {
  return Start("Fade", FadeTo(color, targetAlpha, speed));
}

// Sets the overlay's colour (keeping its alpha) and speed, then runs the
// fade and waits for it, so a caller waiting on "Fade" waits for the fade.
Sequence Menus::FadeTo(Color rgb, float targetAlpha, float speed) {
  if (auto* image = FadeImage(fadeMenu_)) image->SetColor({rgb.r, rgb.g, rgb.b, image->GetColor().a});
  fadeSpeed_ = speed;
  Stop("FadeInOut");
  co_await FadeInOut(targetAlpha);
}

SequenceHandle Menus::FadeInOut(float targetAlpha) { return Start("FadeInOut", FadeInOutSequence(targetAlpha)); }

// The target and the rate are doubled: the overlay's alpha is the running
// value clamped to 0..1, so a target of 0.5 ends fully covered, and a
// target of 1 holds full cover for as long again before it ends.
Sequence Menus::FadeInOutSequence(float targetAlpha) {
  ui::Image* image = FadeImage(fadeMenu_);
  ui::CanvasGroup* group = FadeGroup(fadeMenu_);
  if (!image) co_return;
  NodeRef fade = fadeMenu_;
  if (group) group->SetBlocksPointers(!firstFade_);
  const float target = 2 * targetAlpha;
  // Kept local: a fade run again without a new speed goes as fast as the
  // last one, not twice as fast.
  const float rate = 2 * fadeSpeed_;
  float a = image->GetColor().a;
  image->SetEnabled(true);
  if (target > a) {
    isFadingOut_ = true;
    if (group) group->SetBlocksPointers(true);
  }
  auto show = [&](float alpha) {
    Color c = image->GetColor();
    image->SetColor({c.r, c.g, c.b, std::clamp(alpha, 0.0f, 1.0f)});
  };
  // A speed of 0 or less would never arrive: such a fade is at once.
  if (rate <= 0) {
    a = target;
    show(a);
  }
  while (target < a) {
    a -= rate * DeltaTime();
    show(a);
    co_await NextFrame();
    if (!fade) co_return;
  }
  while (a < target) {
    a += rate * DeltaTime();
    show(a);
    co_await NextFrame();
    if (!fade) co_return;
  }
  if (target == 0) image->SetEnabled(false);
  isFadingOut_ = false;
  if (group) group->SetBlocksPointers(false);
}

}  // namespace kv
