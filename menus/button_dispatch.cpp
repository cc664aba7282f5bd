// What a pressed button, a changed field or a moved slider becomes: named
// messages to the framework's node, where the framework's own receiver and
// the match controller's each take the names they know.
#include <utility>

#include "engine/audio.h"
#include "engine/ui.h"
#include "menus/element_names.h"
#include "menus/menus.h"

namespace kv {

namespace {

// The prefixes of the framework's button groups, in ButtonGroup order: the
// order in which the router tries them.
constexpr std::array<std::string_view, 6> kGroupPrefixes = {"Keyboard", "MORE", "Leaderboards",
                                                            "Login",    "Friend", "GameOver"};

}  // namespace

void Menus::ButtonWasPressedBroadcast(std::string_view name) {
  selectedButton_ = std::string(name);
  // The click is heard even when the tutorial then drops the press.
  if (SoundSource* effects = EffectsSource(); tapSound_ && !muteSounds_ && effects) {
    effects->PlayOneShot(tapSound_, config_.tapVolume);
  }
  if (!PassesTutorialFilter(name)) return;
  GetNode().Send("ButtonWasPressed", std::string(name));
}

bool Menus::PassesTutorialFilter(std::string_view name) {
  if (!isTutorial_) return true;
  if (!tutorialAllow_.empty() && name != tutorialAllow_) return false;
  if (name == tutorialAllow_) ++tutorialState_;
  return true;
}

void Menus::InputFieldChangedBroadcast(std::string_view name) { GetNode().Send("InputFieldChanged", std::string(name)); }

void Menus::SliderChangedBroadcast(std::string_view name, float value) {
  sliderChangedValue_ = value;
  GetNode().Send("SliderChanged", std::string(name));
}

void Menus::ButtonWasPressed(std::string_view name) {
  if (Begins(names::kPopup) || name == names::kPopup) return PopupWasPressed(name);
  for (std::size_t i = 0; i < kGroupPrefixes.size(); ++i) {
    // The keyboard group counts only while an on-screen keyboard exists
    // (it has a handler); any other group that matches ends the search,
    // handled or not yet (the match controller hears every press anyway).
    if (!Begins(kGroupPrefixes[i])) continue;
    if (buttonGroups_[i]) {
      buttonGroups_[i](name);
      return;
    }
    if (static_cast<ButtonGroup>(i) != ButtonGroup::Keyboard) return;
  }
}

void Menus::SetButtonGroup(ButtonGroup group, std::function<void(std::string_view)> handler) {
  buttonGroups_[static_cast<std::size_t>(group)] = std::move(handler);
}

void Menus::AddButtonListener(ui::Button& button, std::function<void(int)> func, int i) {
  button.Clicked().AddListener([func = std::move(func), i] {
    if (func) func(i);
  });
}

void Menus::AddOnPointerDownListener(Node& element, std::function<void(int)> func, int i) {
  element.Add<ui::PointerDownListener>([func = std::move(func), i](const ui::PointerEvent&) {
    if (func) func(i);
  });
}

void Menus::AddOnPointerEnterListener(Node& element, std::function<void(int)> func, int i) {
  element.Add<ui::PointerEnterListener>([func = std::move(func), i](const ui::PointerEvent&) {
    if (func) func(i);
  });
}

}  // namespace kv
