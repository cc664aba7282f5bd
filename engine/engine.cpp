/*
 * Builds the engine's parts in dependency order and drives each frame through one function,
 * Advance. RunFrame wraps it with a backend's input and display, while Tick calls it alone. The
 * clock moves first, since the mixer, the hooks and the sequences all read the time it sets.
 */
#include "engine/engine.h"

#include <system_error>

#include "engine/backend.h"
#include "engine/ui/ui_system.h"
#include "engine/physics/scene_physics.h"

namespace kv {

namespace {
std::filesystem::path PreferencesFile(const std::filesystem::path& dataDir) {
  // Joining an empty directory would give a relative path and put the file in the working
  // directory, so empty stays empty.
  return dataDir.empty() ? std::filesystem::path{} : dataDir / "preferences.txt";
}
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      resources_(options_.assetsDirectory),
      sequencer_(clock_, log_),
      physics_(std::make_unique<ScenePhysics>(log_)) {
  if (!options_.dataDirectory.empty()) {
    // The error code form does not throw: a failure is logged and start-up continues.
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDirectory, ec);
    if (ec) log_.Error("Couldn't create the data directory " + options_.dataDirectory.string());
  }
  preferences_ = std::make_unique<Preferences>(PreferencesFile(options_.dataDirectory), log_);
  // The engine is only partly built here: scene_ is still null, so GetScene must not be called
  // until the next line has run.
  ui_ = std::make_unique<ui::UiSystem>(*this);
  scene_ = std::make_unique<Scene>(*this);
  // First of the before-render hooks: later ones may draw over the UI.
  AddBeforeRender([this] { ui_->Draw(uiDraw_); });
}

Engine::~Engine() {
  preferences_->Save();
  // Sequences end before the scene is cleared, so none is left running when its owner is deleted.
  sequencer_.StopEverything();
  scene_->Clear();
}

void Engine::RunFrame(Backend& backend) {
  input_.BeginCapture();
  float frameTime = backend.BeginFrame(input_);
  Advance(frameTime, backend.ShowsFrames());
  backend.EndFrame(*this);
  // Only ever sets the flag, so an earlier Quit() is not undone by a backend that reports false.
  if (backend.QuitRequested()) quit_ = true;
}

void Engine::Tick(float frameTime) { Advance(frameTime); }

PhysicsWorld& Engine::GetPhysics() { return physics_->World(); }

void Engine::Advance(float frameTime, bool shown) {
  frameShown_ = shown;
  clock_.BeginFrame(frameTime);
  // Uses game time, so while the clock is paused the mixer advances by 0.
  audioMixer_.Advance(clock_.DeltaTime());
  if (auto paused = input_.PauseChange()) scene_->SendPause(*paused);
  if (auto focused = input_.FocusChange()) scene_->SendFocus(*focused);
  ui_->ProcessInput();
  scene_->RunStarts();
  scene_->RunUpdates();
  sequencer_.ResumeAll();
  // The rule and physics steps this frame owes, in the order of their times.
  for (Clock::StepKind kind; (kind = clock_.NextStep()) != Clock::StepKind::None;) {
    // A first frame of 1/30 s owes 10 ticks: the rule steps at ticks 0 and 5 run, then the physics
    // step at tick 6.
    if (kind == Clock::StepKind::Rule) {
      sequencer_.ResumeSteps();
      continue;
    }
    scene_->RunFixedUpdates();
    physics_->Step(clock_.FixedDeltaTime());
    if (physicsStep_) physicsStep_(clock_.FixedDeltaTime());
  }
  scene_->RunLateUpdates();
  // Deletion waits until the update hooks are done, so no loop above loses an object midway, and
  // the render hooks see the scene without it.
  scene_->FlushDestroyed();
  if (shown) {
    for (const auto& hook : beforeRender_) hook();
  }
}

}  // namespace kv
