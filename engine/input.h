// What the player did this frame, as the backend captured it: touches with
// their phases, the back key, and the app's pause and focus changes.
#pragma once

#include <optional>
#include <vector>

#include "engine/math.h"

namespace kv {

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
  // Set when the app was paused or resumed, or lost or gained focus, this frame.
  std::optional<bool> PauseChange() const { return pause_; }
  std::optional<bool> FocusChange() const { return focus_; }

  // Written by the backend at the start of a frame.
  void BeginCapture() {
    touches_.clear();
    back_ = false;
    pause_.reset();
    focus_.reset();
  }
  void AddTouch(const Touch& t) { touches_.push_back(t); }
  void PressBack() { back_ = true; }
  void SetScreen(const ScreenInfo& s) { screen_ = s; }
  void SetPauseChange(bool paused) { pause_ = paused; }
  void SetFocusChange(bool focused) { focus_ = focused; }

 private:
  std::vector<Touch> touches_;
  bool back_ = false;
  ScreenInfo screen_;
  std::optional<bool> pause_;
  std::optional<bool> focus_;
};

}  // namespace kv
