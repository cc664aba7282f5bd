/*
 * Keeps at most one game controller open and copies its state into the engine's input when Capture
 * is called. Handle follows the device events: an arrival matters only while none is open, and the
 * removal of the open one starts a search for another. If the SDL subsystem did not start,
 * controller_ stays null and Capture reports no controller.
 */
#include "platform/desktop/sdl_controllers.h"

#include <algorithm>

namespace kv {

SdlControllers::SdlControllers() {
  initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (initialised_) OpenFirst();
}

SdlControllers::~SdlControllers() {
  Close();
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlControllers::OpenFirst() {
  // Stops at the first controller that opens; one that fails to open is passed over.
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
    if (!SDL_IsGameController(i)) continue;
    controller_ = SDL_GameControllerOpen(i);
    // The instance id is kept because removal events carry it, while the index i can shift as
    // devices come and go.
    if (controller_) id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
  }
}

void SdlControllers::Close() {
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  id_ = -1;
}

void SdlControllers::Handle(const SDL_Event& event) {
  if (!initialised_) return;
  if (event.type == SDL_CONTROLLERDEVICEADDED && !controller_) {
    // An added event carries a device index, not an instance id, so the list is simply scanned
    // again.
    OpenFirst();
  } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && event.cdevice.which == id_) {
    Close();
    OpenFirst();  // another one may still be there
  }
}

float SdlControllers::StickValue(Sint16 raw) {
  // Sint16 reaches one further below zero: -32768 / 32767 is about -1.00003, which the clamp
  // brings back to -1.
  return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

float SdlControllers::TriggerValue(Sint16 raw) {
  return std::clamp(static_cast<float>(raw) / 32767.0f, 0.0f, 1.0f);
}

void SdlControllers::Capture(Input& input) {
  input.SetControllerConnected(controller_ != nullptr);
  if (!controller_) return;
  auto axis = [this](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(controller_, a); };
  input.SetAxis(controller::kLeftStickX, StickValue(axis(SDL_CONTROLLER_AXIS_LEFTX)));
  // SDL counts y downwards; the game's sticks read up as positive.
  input.SetAxis(controller::kLeftStickY, -StickValue(axis(SDL_CONTROLLER_AXIS_LEFTY)));
  input.SetAxis(controller::kRightStickX, StickValue(axis(SDL_CONTROLLER_AXIS_RIGHTX)));
  input.SetAxis(controller::kRightStickY, -StickValue(axis(SDL_CONTROLLER_AXIS_RIGHTY)));
  input.SetAxis(controller::kLeftTrigger, TriggerValue(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
  input.SetAxis(controller::kRightTrigger, TriggerValue(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
  input.SetButton(controller::kButtonA, SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_A) != 0);
  input.SetButton(controller::kButtonB, SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_B) != 0);
}

}  // namespace kv
