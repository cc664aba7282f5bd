// The engine: one object that owns the clock, the random streams, the log,
// the scene, the timed sequences, input, resources and preferences, and runs
// the frame loop. Nothing here is global: a test builds a fresh Engine.
//
// One frame (RunFrame):
//   1. input capture (the backend fills Input, reports the frame time)
//   2. the clock and the sound mixer advance; pause and focus changes reach
//      the behaviours; the UI takes the touches and typing (clicks fire here)
//   3. OnStart of behaviours that have not started, then every OnUpdate
//   4. per-frame timed sequences resume
//   5. the fixed steps game time owes, in the order of their times
//      (engine/clock.h): each rule step (1/60 s) resumes the stepped timed
//      sequences; each physics step (0.02 s) runs OnFixedUpdate, then the
//      physics world (engine/physics.h) and its trigger and collision hooks
//   6. OnLateUpdate (after all updates)
//   7. destroyed nodes and components are deleted
//   8. before-render hooks (the UI fills the draw list from its kept
//      layout), skipped when the backend shows no frames (FrameShown)
//   9. the backend renders and shows the frame
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/events.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/render/render_settings.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/ui_draw.h"

namespace kv {

class Backend;
namespace ui {
class UiSystem;
}
class PhysicsWorld;
class ScenePhysics;

struct EngineOptions {
  std::uint64_t seed = 1;
  bool development = false;
  // The app's private data directory; created if missing. Empty: nothing
  // is stored.
  std::filesystem::path dataDirectory;
  // The read-only resources.
  std::filesystem::path assetsDirectory;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Clock& GetClock() { return clock_; }
  Random& GetRandom() { return random_; }
  Log& GetLog() { return log_; }
  Scene& GetScene() { return *scene_; }
  Sequencer& GetSequencer() { return sequencer_; }
  Input& GetInput() { return input_; }
  const Resources& GetResources() const { return resources_; }
  Preferences& GetPreferences() { return *preferences_; }
  EventStream& GetEvents() { return events_; }
  // The mixer advances by the frame time each frame; no device is opened
  // here (platform/desktop attaches one). The library holds the game's
  // synthesised sounds, each made on first use or by MakeAll.
  AudioMixer& GetAudioMixer() { return audioMixer_; }
  AudioLibrary& GetAudioLibrary() { return audioLibrary_; }

  bool Development() const { return options_.development; }
  void SetDevelopment(bool on) { options_.development = on; }
  const std::filesystem::path& DataDirectory() const { return options_.dataDirectory; }

  // One frame with input and rendering from `backend`.
  void RunFrame(Backend& backend);
  // One frame of `frameTime` seconds with the input as it stands (tests).
  void Tick(float frameTime);

  // The scene's physics world, stepped once per fixed step after the
  // behaviours' OnFixedUpdate.
  PhysicsWorld& GetPhysics();
  // What the physics components reach the world through.
  ScenePhysics& GetScenePhysics() { return *physics_; }
  // Called once per fixed step right after the physics world's step and
  // its trigger and collision hooks, with the step length: for whatever
  // must follow the physics step by step.
  void SetPhysicsStep(std::function<void(float)> step) { physicsStep_ = std::move(step); }

  // Called once per frame after every update and deletion, before the frame
  // is shown; in the order added.
  void AddBeforeRender(std::function<void()> hook) { beforeRender_.push_back(std::move(hook)); }
  // The screen-space UI of this frame, drawn over the 3D scene.
  UiDrawList& GetUiDrawList() { return uiDraw_; }
  // The UI toolkit's event system and drawing (engine/ui.h).
  ui::UiSystem& GetUi() { return *ui_; }
  // Ambient light and sky of the scene (engine/render/render_settings.h).
  RenderSettings& GetRenderSettings() { return renderSettings_; }

  // Whether the frame being run will be shown; false for a backend that
  // shows none (the headless program). Work whose only reader is the
  // picture (particles, the UI's draw list) is left out of such frames.
  bool FrameShown() const { return frameShown_; }
  // Asks the loop to end after this frame.
  void Quit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

 private:
  void Advance(float frameTime, bool shown = true);

  EngineOptions options_;
  Log log_;
  Clock clock_;
  Random random_;
  Input input_;
  Resources resources_;
  EventStream events_;
  std::unique_ptr<Preferences> preferences_;
  // Declared before the scene: it outlives the UI components.
  std::unique_ptr<ui::UiSystem> ui_;
  // Before the scene: sound sources stop their voices as the scene deletes
  // them.
  AudioLibrary audioLibrary_;
  AudioMixer audioMixer_;
  // Declared before the scene: behaviours stop their sequences, and
  // physics components leave the world, as the scene deletes them.
  Sequencer sequencer_;
  std::unique_ptr<ScenePhysics> physics_;
  std::unique_ptr<Scene> scene_;
  std::function<void(float)> physicsStep_;
  std::vector<std::function<void()>> beforeRender_;
  UiDrawList uiDraw_;
  RenderSettings renderSettings_;
  bool quit_ = false;
  bool frameShown_ = true;
};

}  // namespace kv
