// What the player did this frame, as the backend captured it: touches with
// their phases, the back key, the app's pause and focus changes, and a game
// controller's named axes and buttons.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace kv {

// Keys: a printable key is its character code; the others are named here.
enum Key : int {
  kKeyBackspace = 0x100,
  kKeyReturn,
  kKeyDelete,
  kKeyTab,
  kKeyEscape,
  kKeyLeft,
  kKeyRight,
  kKeyUp,
  kKeyDown,
  kKeyHome,
  kKeyEnd,
  kKeyF1,  // F1..F12 follow in order
};

enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One thing typed, in the order it came: a key (engine Key or character
// code) or a piece of text (UTF-8).
struct TypedEntry {
  int key = 0;
  std::string text;
};

struct Touch {
  int fingerId = 0;
  // Pixels, origin at the bottom-left corner of the screen.
  Vec2 position;
  // Movement in pixels since the previous frame.
  Vec2 delta;
  TouchPhase phase = TouchPhase::Began;
};

// The names a backend reports a game controller's sticks, triggers and face
// buttons under (the host's input settings). Sticks read -1..1, triggers
// 0..1 (0 at rest). The headless backend scripts them; the window reads the
// first SDL game controller into them (platform/desktop/sdl_controllers.h).
namespace controller {
inline constexpr std::string_view kLeftStickX = "X Axis";
inline constexpr std::string_view kLeftStickY = "Y Axis";
inline constexpr std::string_view kRightStickX = "4th Axis";
inline constexpr std::string_view kRightStickY = "5th Axis";
inline constexpr std::string_view kLeftTrigger = "9th Axis";
inline constexpr std::string_view kRightTrigger = "10th Axis";
inline constexpr std::string_view kButtonA = "Button 0";
inline constexpr std::string_view kButtonB = "Button 1";
}  // namespace controller

struct ScreenInfo {
  int width = 1920;
  int height = 1080;
  float dpi = 326;
};

class Input {
 public:
  const std::vector<Touch>& Touches() const { return touches_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_[static_cast<std::size_t>(i)]; }
  // The back key (Escape on a desktop) went down this frame.
  bool BackPressed() const { return back_; }
  const ScreenInfo& Screen() const { return screen_; }
  // Keys that went down this frame, and the text typed (UTF-8).
  const std::vector<int>& KeysDown() const { return keys_; }
  bool KeyDown(int key) const;
  const std::string& TypedText() const { return typed_; }
  // The same keys and text in the order they came: "a", Backspace, "b" is
  // "b" where a field applies them in turn, whatever one frame holds.
  const std::vector<TypedEntry>& Typing() const { return typing_; }
  // An input method's text still being composed (not yet typed): shown at
  // the caret, never part of a field's text. Empty without one.
  const std::string& Composition() const { return composition_; }
  // Whether something asked for typed text this frame (a focused field, an
  // open text keyboard): a window starts or stops the platform's text input
  // (and its input method) from it at the end of the frame.
  bool TextInputWanted() const { return textInputWanted_; }
  void WantTextInput() { textInputWanted_ = true; }
  // Set when the app was paused or resumed, or lost or gained focus, this frame.
  std::optional<bool> PauseChange() const { return pause_; }
  std::optional<bool> FocusChange() const { return focus_; }

  // A game controller: whether one is connected, and its axes and buttons by
  // name (see `controller`); an axis or button the backend never reported
  // reads 0 or up. Pressed and released compare with the previous frame.
  bool ControllerConnected() const { return controllerConnected_; }
  float Axis(std::string_view name) const;
  bool ButtonHeld(std::string_view name) const;
  bool ButtonPressed(std::string_view name) const;
  bool ButtonReleased(std::string_view name) const;

  // Written by the backend at the start of a frame.
  void BeginCapture() {
    touches_.clear();
    back_ = queuedBack_;
    pause_.reset();
    focus_.reset();
    keys_.clear();
    typed_.clear();
    typing_.clear();
    composition_.clear();
    textInputWanted_ = false;
    queuedBack_ = false;
    // What was queued from inside the game comes first, in its order.
    std::vector<TypedEntry> queued = std::move(queued_);
    queued_.clear();
    for (const TypedEntry& e : queued) {
      if (e.key) {
        AddKey(e.key);
      } else {
        AddTypedText(e.text);
      }
    }
    // Controller state persists until the backend reports a change; what
    // was held becomes last frame's.
    buttonsLastFrame_ = buttons_;
  }
  void AddTouch(const Touch& t) { touches_.push_back(t); }
  void PressBack() { back_ = true; }
  void SetScreen(const ScreenInfo& s) { screen_ = s; }
  void AddKey(int key) {
    keys_.push_back(key);
    typing_.push_back({key, {}});
  }
  // Typed text (UTF-8) and keys reach the focused field through these: a
  // window from SDL's text and key events, the headless backend from what a
  // test or a script queued (HeadlessBackend::TypeText, PressKey).
  void AddTypedText(const std::string& utf8) {
    if (utf8.empty()) return;
    typed_ += utf8;
    typing_.push_back({0, utf8});
  }
  void SetComposition(const std::string& utf8) { composition_ = utf8; }
  void SetPauseChange(bool paused) { pause_ = paused; }
  // Typing for the coming frame from inside the game (the scripted player),
  // whatever the backend: taken in as that frame's capture begins, before
  // what the backend adds.
  void QueueKey(int key) { queued_.push_back({key, {}}); }
  void QueueTypedText(const std::string& utf8) { queued_.push_back({0, utf8}); }
  void QueueBack() { queuedBack_ = true; }
  void SetFocusChange(bool focused) { focus_ = focused; }
  void SetControllerConnected(bool connected) { controllerConnected_ = connected; }
  void SetAxis(std::string_view name, float value) { axes_[std::string(name)] = value; }
  void SetButton(std::string_view name, bool held) { buttons_[std::string(name)] = held; }

 private:
  std::vector<Touch> touches_;
  bool back_ = false;
  ScreenInfo screen_;
  std::optional<bool> pause_;
  std::optional<bool> focus_;
  std::vector<int> keys_;
  std::string typed_;
  std::vector<TypedEntry> typing_;
  std::vector<TypedEntry> queued_;
  bool queuedBack_ = false;
  std::string composition_;
  bool textInputWanted_ = false;
  bool controllerConnected_ = false;
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, bool, std::less<>> buttons_;
  std::map<std::string, bool, std::less<>> buttonsLastFrame_;
};

inline bool Input::KeyDown(int key) const {
  for (int k : keys_) {
    if (k == key) return true;
  }
  return false;
}

inline float Input::Axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

inline bool Input::ButtonHeld(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second;
}

inline bool Input::ButtonPressed(std::string_view name) const {
  auto before = buttonsLastFrame_.find(name);
  return ButtonHeld(name) && (before == buttonsLastFrame_.end() || !before->second);
}

inline bool Input::ButtonReleased(std::string_view name) const {
  auto before = buttonsLastFrame_.find(name);
  return !ButtonHeld(name) && before != buttonsLastFrame_.end() && before->second;
}

}  // namespace kv
