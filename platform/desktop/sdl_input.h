// What SDL reports, as the engine's input: the mouse and touch screens as
// touches, Escape as the back key, keys and typed text, and the window's
// minimising and focus as pause and focus changes.
//
// Typed text is SDL's text input (SDL_TEXTINPUT), so an input method's
// characters (Chinese from pinyin) arrive as the committed text; its
// composition in progress (SDL_TEXTEDITING) is kept as Input::Composition,
// and while there is one the editing keys belong to the input method and
// are not reported. The backend starts and stops SDL's text input as
// Input::TextInputWanted says.
//
// SDL can report one press twice: a real touch also arrives as a mouse
// event (its `which` is SDL_TOUCH_MOUSEID), and with the mouse-to-touch
// hint a mouse press also arrives as a finger (touchId SDL_MOUSE_TOUCHID).
// The window keeps that hint off and takes the mouse from mouse events and
// touches from finger events, dropping both kinds of copies, so each press
// is delivered once.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "platform/desktop/touch_tracker.h"

namespace kv {

class SdlInput {
 public:
  // The window's size in its own coordinates (mouse events) and in pixels.
  void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

  void Handle(const SDL_Event& event);
  // Writes what was gathered since the last capture into `input`.
  void Capture(Input& input);
  bool QuitRequested() const { return quit_; }
  // Text, keys and the back key a script adds, taken with the next capture.
  void QueueText(const std::string& utf8);
  void QueueKey(int key);
  void QueueBack();
  // SDL's text input went off: a composition in progress is dropped.
  void TextInputStopped();
  // The pointer sources, for touches a script adds.
  TouchTracker& Touches() { return touches_; }
  const TouchTracker& Touches() const { return touches_; }

 private:
  Vec2 MousePixels(int x, int y) const;
  Vec2 FingerPixels(float x, float y) const;

  TouchTracker touches_;
  int windowWidth_ = 1, windowHeight_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
  bool back_ = false;
  // Keys and typed text in the order they came.
  std::vector<TypedEntry> typing_;
  std::string composition_;
  std::optional<bool> pause_;
  std::optional<bool> focus_;
  bool minimised_ = false;
  bool quit_ = false;
};

// The engine's key code of an SDL key; 0 for keys the game has no use for.
int KeyFromSdl(SDL_Keycode key);
// Keys an input method takes while it composes.
bool IsEditingKey(SDL_Keycode key);

}  // namespace kv
