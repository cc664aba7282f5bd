// Touches a script puts into the platform's input as if a finger made them:
// how a bot plays through the same input a person uses. The headless
// backend takes them; a window's platform takes them beside the mouse.
// Positions are pixels with the origin at the bottom-left corner; each
// frame takes at most one queued event per finger.
#pragma once

#include <string>

#include "engine/math.h"

namespace kv {

class TouchScript {
 public:
  virtual ~TouchScript() = default;
  virtual void TouchBegan(int fingerId, Vec2 position) = 0;
  virtual void TouchMoved(int fingerId, Vec2 position) = 0;
  virtual void TouchEnded(int fingerId, Vec2 position) = 0;
  // Whether a finger is down or has events still queued.
  virtual bool FingerBusy(int fingerId) const = 0;
  // Typed text (UTF-8) and keys (engine/input.h's Key) as a keyboard gives
  // them, and the back key, taken by the next frame: the focused input
  // field types them (Backspace, Return, ...).
  virtual void TypeText(const std::string& utf8) = 0;
  virtual void PressKey(int key) = 0;
  virtual void PressBack() = 0;
};

}  // namespace kv
