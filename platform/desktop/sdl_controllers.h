// Game controllers through SDL's controller layer: the first connected one
// reports its sticks, triggers and A/B buttons under the engine's names
// (engine/input.h, `controller`). Controllers may come and go while the game
// runs; with none, Input says so and every axis reads 0.
#pragma once

#include <SDL.h>

#include "engine/input.h"

namespace kv {

class SdlControllers {
 public:
  SdlControllers();
  ~SdlControllers();
  SdlControllers(const SdlControllers&) = delete;
  SdlControllers& operator=(const SdlControllers&) = delete;

  // Device added and removed events; others are ignored.
  void Handle(const SDL_Event& event);
  // Writes the open controller's state into `input`.
  void Capture(Input& input);

  // A raw SDL axis value as the engine's: sticks -1..1, triggers 0..1.
  static float StickValue(Sint16 raw);
  static float TriggerValue(Sint16 raw);

 private:
  void OpenFirst();
  void Close();

  bool initialised_ = false;
  SDL_GameController* controller_ = nullptr;
  SDL_JoystickID id_ = -1;
};

}  // namespace kv
