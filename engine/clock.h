// The one clock of a running game: game time, frame time, the two fixed
// steps and pause.
//
// Game time advances by the frame time once per frame, before any hook of
// that frame runs, so every hook of a frame sees the same `Time()`. While
// paused (or with a time scale of 0) game time stands still and the frame
// time is 0; the unscaled values keep running for fades that ignore it.
//
// Two fixed steps follow game time, whatever the frame rate:
// - the rule step, 1/60 s: the timed sequences that decide a match (started
//   as stepped, engine/sequence.h) resume once per rule step;
// - the physics step, 0.02 s (engine/physics.h).
// Both lie on one timeline of ticks of 1/300 s (a rule step is 5 ticks, a
// physics step 6), counted in integers, so frames of 1/144 s and frames of
// 1/30 s run the same steps in the same order. Rule step n (n = 1, 2, ...)
// covers game time ((n-1)/60, n/60] and runs at the start of it: after the
// physics steps up to (n-1)/60, before those after it. At 60 frames a
// second each frame runs exactly one rule step, before its physics steps.
//
// Inside a rule step `Time()` is the step's time n/60 and `DeltaTime()`
// the step's length, so code written per frame runs per step unchanged.
#pragma once

#include <cstdint>

namespace kv {

class Clock {
 public:
  // The physics step: 50 Hz. See docs/architecture.md for why.
  static constexpr float kFixedStep = 0.02f;
  // The rule step: 60 Hz, the frame rate the game's rules are written for.
  static constexpr float kRuleStep = 1.0f / 60.0f;
  static constexpr int kRuleStepsPerSecond = 60;
  // The timeline both steps lie on.
  static constexpr int kTicksPerSecond = 300;
  static constexpr int kRuleTicks = 5;
  static constexpr int kFixedTicks = 6;
  // At most this much frame time is handed to the steps in one frame, so a
  // stall (a debugger, a slow disk) does not turn into a burst of steps.
  static constexpr float kMaxCatchUp = 0.25f;

  // Begins a frame that lasted `realSeconds` (already fixed in headless).
  void BeginFrame(float realSeconds);

  double Time() const { return inStep_ ? StepTime() : time_; }
  float DeltaTime() const { return inStep_ ? kRuleStep : deltaTime_; }
  double UnscaledTime() const { return unscaledTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float FixedDeltaTime() const { return kFixedStep; }
  std::uint64_t FrameCount() const { return frameCount_; }

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  bool Paused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }

  // The next step owed by game time, in order of the steps' times (at the
  // same tick the physics step goes first); None when the frame has run
  // all it owes, and from then until the next frame. A rule step lasts
  // until the next call.
  enum class StepKind { None, Rule, Physics };
  StepKind NextStep();
  // Takes the next physics step if one is owed, passing over the rule
  // steps owed before it (for a clock without sequences).
  bool NextFixedStep();

  // Whether a rule step is running now.
  bool InStep() const { return inStep_; }
  // Rule steps begun so far; the running one is step StepCount().
  std::uint64_t StepCount() const { return ruleSteps_; }
  // Game time of rule step StepCount(): StepCount() / 60, exactly.
  double StepTime() const {
    return static_cast<double>(ruleSteps_) / static_cast<double>(kRuleStepsPerSecond);
  }
  // From the running rule step on, physics steps fall at the same offsets
  // after it whenever it came: the next one 0.02 s after the step's start.
  // A match calls it as it is set up, so its flights do not depend on how
  // long the menus or the load before it took. Only inside a rule step.
  void AlignFixedSteps();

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
  // Game time the steps follow (each frame's share capped), and in ticks.
  double stepSeconds_ = 0;
  std::int64_t ticksOwed_ = 0;
  std::uint64_t ruleSteps_ = 0;
  std::int64_t nextFixedTick_ = kFixedTicks;
  bool inStep_ = false;
  double fixedTime_ = 0;
};

}  // namespace kv
