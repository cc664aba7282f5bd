// A game controller: its sticks and triggers as axes, its triggers and face
// buttons as buttons. The host's input settings name the axes and buttons
// (engine/input.h, `controller`).
#include "engine/engine.h"
#include "menus/menus.h"

namespace kv {

namespace {

// A trigger counts as pulled above this and as let go below the lower one.
constexpr float kTriggerPulled = 0.4f;
constexpr float kTriggerReleased = 0.1f;

std::string_view AxisName(Xbox choice) {
  switch (choice) {
    case Xbox::StickLeftX:
      return controller::kLeftStickX;
    case Xbox::StickLeftY:
      return controller::kLeftStickY;
    case Xbox::StickRightX:
      return controller::kRightStickX;
    case Xbox::StickRightY:
      return controller::kRightStickY;
    case Xbox::TriggerRight:
      return controller::kRightTrigger;
    case Xbox::TriggerLeft:
      return controller::kLeftTrigger;
    case Xbox::A:
    case Xbox::B:
      break;
  }
  return {};
}

}  // namespace

void Menus::StartControllerPoll() {
  Start("CheckController", [](Menus& self) -> Sequence {
    const Input& input = self.GetEngine().GetInput();
    while (input.ControllerConnected()) {
      self.isController_ = true;
      if (input.Axis(controller::kLeftTrigger) < kTriggerReleased) self.triggerLeftReleased_ = true;
      if (input.Axis(controller::kRightTrigger) < kTriggerReleased) self.triggerRightReleased_ = true;
      co_await NextFrame();
    }
    self.isController_ = false;
  }(*this));
}

float Menus::ControllerAxis(Xbox choice) const {
  if (!isController_) return 0;
  std::string_view name = AxisName(choice);
  return name.empty() ? 0.0f : GetEngine().GetInput().Axis(name);
}

Controller Menus::ControllerButton(Xbox choice) {
  if (!isController_) return Controller::Up;
  const Input& input = GetEngine().GetInput();
  if (choice == Xbox::TriggerRight || choice == Xbox::TriggerLeft) {
    bool& released = choice == Xbox::TriggerRight ? triggerRightReleased_ : triggerLeftReleased_;
    if (input.Axis(AxisName(choice)) <= kTriggerPulled) return Controller::Up;
    if (!released) return Controller::Down;
    // Once per pull: the poll re-arms it when the trigger goes back.
    released = false;
    return Controller::Began;
  }
  if (choice != Xbox::A && choice != Xbox::B) return Controller::Up;
  std::string_view button = choice == Xbox::A ? controller::kButtonA : controller::kButtonB;
  if (input.ButtonReleased(button)) return Controller::Ended;
  if (input.ButtonPressed(button)) return Controller::Began;
  if (input.ButtonHeld(button)) return Controller::Down;
  return Controller::Up;
}

}  // namespace kv
