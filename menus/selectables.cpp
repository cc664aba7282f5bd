/*
 * Replaces the toolkit's colour transition, which concerns one graphic, by one that fades a whole
 * list of them. A state change picks a colour, ColorTween asks for the two lists, and the first
 * such request fills them. The lists hold raw pointers next to node references, so every use goes
 * through LiveOnes, which drops what has gone since. The factories at the end decide per element
 * whether the tinting or the plain type is added.
 */
#include "menus/selectables.h"

namespace kv {

// The flag is set even when nothing is found, so an element without children is not searched
// again.
template <class Base>
void MultiChild<Base>::Build() {
  if (built_) return;
  built_ = true;
  Node& node = this->GetNode();
  if (auto* own = node.template Get<ui::Graphic>()) graphics_.push_back({NodeRef(&node), own});
  for (std::size_t i = 0; i < node.ChildCount(); ++i) {
    Node& child = node.Child(i);
    if (child.Destroyed()) continue;
    if (auto* g = child.template Get<ui::Graphic>()) graphics_.push_back({NodeRef(&child), g});
    if (auto* t = child.template Get<ui::Text>()) texts_.push_back({NodeRef(&child), t});
  }
}

// Entries whose graphic is still on its node.
template <class Base>
template <class T>
std::vector<T*> MultiChild<Base>::LiveOnes(const std::vector<Entry>& entries) {
  std::vector<T*> out;
  for (const Entry& e : entries) {
    Node* n = e.node.Get();
    if (!n) continue;
    for (ui::Graphic* g : n->template GetAll<ui::Graphic>()) {
      // The stored pointer may be stale, so it is only compared with the graphics now on the node
      // and never followed. The cast to Text holds because texts_ is filled from Text components
      // alone.
      if (g == e.graphic) out.push_back(static_cast<T*>(g));
    }
  }
  return out;
}

template <class Base>
std::vector<ui::Graphic*> MultiChild<Base>::Graphics() {
  Build();
  return LiveOnes<ui::Graphic>(graphics_);
}

template <class Base>
std::vector<ui::Text*> MultiChild<Base>::Texts() {
  Build();
  return LiveOnes<ui::Text>(texts_);
}

template <class Base>
void MultiChild<Base>::DoStateTransition(ui::SelectionState state, bool instant) {
  const ui::ColorBlock& colors = this->Colors();
  Color c = colors.normal;
  if (state == ui::SelectionState::Highlighted) c = colors.highlighted;
  if (state == ui::SelectionState::Pressed) c = colors.pressed;
  if (state == ui::SelectionState::Disabled) c = colors.disabled;
  if (!this->GetNode().ActiveInHierarchy() || this->GetTransition() != ui::Transition::ColorTint) return;
  const float k = colors.colorMultiplier;
  // The multiplier scales alpha too: with 2, an alpha of 0.25 becomes 0.5.
  ColorTween({c.r * k, c.g * k, c.b * k, c.a * k}, instant);
}

template <class Base>
void MultiChild<Base>::ColorTween(Color target, bool instant) {
  // Without a target graphic the children are not tinted either.
  if (!this->TargetGraphic()) return;
  const float duration = instant ? 0 : this->Colors().fadeDuration;
  for (ui::Graphic* g : Graphics()) g->CrossFadeColor(target, duration, true, true);
  for (ui::Text* t : Texts()) t->CrossFadeColor(target, duration, true, true);
}

template class MultiChild<ui::Button>;
template class MultiChild<ui::InputField>;
template class MultiChild<ui::Toggle>;

UiFactories TintingSelectables() {
  UiFactories f;
  f.button = [](Node& n, bool tint) -> ui::Button& {
    return tint ? n.Add<MultiChildButton>() : n.Add<ui::Button>();
  };
  f.inputField = [](Node& n, bool tint) -> ui::InputField& {
    return tint ? n.Add<MultiChildInputField>() : n.Add<ui::InputField>();
  };
  f.toggle = [](Node& n, bool tint) -> ui::Toggle& {
    return tint ? n.Add<MultiChildToggle>() : n.Add<ui::Toggle>();
  };
  return f;
}

}  // namespace kv
