// What the player did this frame, as the backend captured it: touches with
// their phases, the back key, and the app's pause and focus changes.
#pragma once

#include <optional>
#include <string>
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

struct Touch {
  int fingerId = 0;
  // Pixels, origin at the bottom-left corner of the screen.
  Vec2 position;
  // Movement in pixels since the previous frame.
  Vec2 delta;
  TouchPhase phase = TouchPhase::Began;
};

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
  // Set when the app was paused or resumed, or lost or gained focus, this frame.
  std::optional<bool> PauseChange() const { return pause_; }
  std::optional<bool> FocusChange() const { return focus_; }

  // Written by the backend at the start of a frame.
  void BeginCapture() {
    touches_.clear();
    back_ = false;
    pause_.reset();
    focus_.reset();
    keys_.clear();
    typed_.clear();
  }
  void AddTouch(const Touch& t) { touches_.push_back(t); }
  void PressBack() { back_ = true; }
  void SetScreen(const ScreenInfo& s) { screen_ = s; }
  void AddKey(int key) { keys_.push_back(key); }
  void AddTypedText(const std::string& utf8) { typed_ += utf8; }
  void SetPauseChange(bool paused) { pause_ = paused; }
  void SetFocusChange(bool focused) { focus_ = focused; }

 private:
  std::vector<Touch> touches_;
  bool back_ = false;
  ScreenInfo screen_;
  std::optional<bool> pause_;
  std::optional<bool> focus_;
  std::vector<int> keys_;
  std::string typed_;
};

inline bool Input::KeyDown(int key) const {
  for (int k : keys_) {
    if (k == key) return true;
  }
  return false;
}

}  // namespace kv
