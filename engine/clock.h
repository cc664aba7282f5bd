// The one clock of a running game: game time, frame time, the fixed
// physics step and pause.
//
// Game time advances by the frame time once per frame, before any hook of
// that frame runs, so every hook of a frame sees the same `Time()`. While
// paused (or with a time scale of 0) game time stands still and the frame
// time is 0; the unscaled values keep running for fades that ignore it.
#pragma once

#include <cstdint>

namespace kv {

class Clock {
 public:
  // The physics step: 50 Hz. See docs/architecture.md for why.
  static constexpr float kFixedStep = 0.02f;
  // At most this much frame time is handed to physics in one frame, so a
  // stall (a debugger, a slow disk) does not turn into a burst of steps.
  static constexpr float kMaxCatchUp = 0.25f;

  // Begins a frame that lasted `realSeconds` (already fixed in headless).
  void BeginFrame(float realSeconds);

  double Time() const { return time_; }
  float DeltaTime() const { return deltaTime_; }
  double UnscaledTime() const { return unscaledTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float FixedDeltaTime() const { return kFixedStep; }
  std::uint64_t FrameCount() const { return frameCount_; }

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  bool Paused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }

  // Takes one whole physics step from the bank if one is owed; what is left
  // over stays banked for the next frame.
  bool NextFixedStep();
  // Game time at the current physics step while steps run.
  double FixedTime() const { return fixedTime_; }

 private:
  double time_ = 0;
  float deltaTime_ = 0;
  double unscaledTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  bool paused_ = false;
  std::uint64_t frameCount_ = 0;
  double fixedBank_ = 0;
  double fixedTime_ = 0;
};

}  // namespace kv
