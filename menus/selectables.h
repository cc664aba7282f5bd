// Buttons, input fields and toggles that tint their own picture and every
// picture and text directly below them at once, so that a button's icon and
// label darken together with its background.
//
// The lists of what is tinted are made on first use and never again:
// children added later are not tinted. A text that is a direct child is in
// both lists and is faded twice, to the same colour.
#pragma once

#include <vector>

#include "engine/node.h"
#include "content/ui_file.h"
#include "engine/ui.h"

namespace kv {

// The tinting shared by the three; `Base` is the toolkit's selectable.
template <class Base>
class MultiChild : public Base {
 public:
  // The element's own graphic, when it has one, then the graphic of each
  // direct child that has one, in child order.
  std::vector<ui::Graphic*> Graphics();
  // The text of each direct child that has one, in child order.
  std::vector<ui::Text*> Texts();

  // The state's colour (selected shows as normal) times the multiplier,
  // on every listed graphic and text; only while the element is active in
  // the hierarchy and its transition is the colour tint. Nothing else: the
  // base's own transition does not run.
  void DoStateTransition(ui::SelectionState state, bool instant) override;
  void ColorTween(Color target, bool instant);

 private:
  struct Entry {
    NodeRef node;
    ui::Graphic* graphic;
  };
  void Build();
  template <class T>
  static std::vector<T*> LiveOnes(const std::vector<Entry>& entries);

  bool built_ = false;
  std::vector<Entry> graphics_;
  std::vector<Entry> texts_;
};

class MultiChildButton : public MultiChild<ui::Button> {};
class MultiChildInputField : public MultiChild<ui::InputField> {};
class MultiChildToggle : public MultiChild<ui::Toggle> {};

extern template class MultiChild<ui::Button>;
extern template class MultiChild<ui::InputField>;
extern template class MultiChild<ui::Toggle>;

// The UI files' elements as the game's menus make them: buttons, input
// fields and toggles marked to tint their icon and label with their
// background.
UiFactories TintingSelectables();

}  // namespace kv
