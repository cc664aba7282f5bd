// A season match (mode -1, seed 7, as `kickvale --play -1 --seed 7` plays
// it) in a game of its own: drawn offscreen in a window of a given size, or
// headless. Helpers find HUD elements and read pixels the way the screen
// counts them (origin bottom-left).
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "match/game.h"
#include "match/match_scene.h"
#include "match/menu_state.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/headless/headless_backend.h"
#include "startup/game_app.h"
#include "menus/menus.h"

namespace kv::look_test {

inline GameAppOptions SeasonMatch(TouchScript* touches, std::optional<float> bot = std::nullopt, bool play = true) {
  GameAppOptions options;
  options.seed = 7;
  options.assetsDirectory = KICKVALE_ASSETS_DIR;
  if (play) {
    PlayRequest request;
    request.mode = -1;
    options.match.play = request;
  }
  options.match.botSkill = bot;
  options.match.touches = touches;
  return options;
}

// What every game of these tests can answer.
class LookGame {
 public:
  virtual ~LookGame() = default;
  virtual GameApp& App() = 0;
  Engine& GetEngine() { return App().GetEngine(); }
  Game& GetGame() { return App().GetMatch()->GetGame(); }
  MenuState& State() { return App().GetMatch()->State(); }
  Node* Element(std::string_view name) { return Menus::FindActiveOrInactive(App().GetMatch()->GetMenus().NewUi(), name); }
  Node* Find(std::string_view name) { return GetEngine().GetScene().Find(name); }
  void RunTo(double seconds) {
    while (GetEngine().GetClock().Time() < seconds - 1e-6) App().RunFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) App().RunFrame();
  }
};

class WindowedMatch : public LookGame {
 public:
  WindowedMatch(int width, int height) : backend_(PictureOptions(width, height)) {
    app_ = std::make_unique<GameApp>(backend_, backend_, SeasonMatch(&backend_));
    app_->GetEngine().GetLog().SetQuiet(true);
  }
  GameApp& App() override { return *app_; }
  Image Frame() { return backend_.ReadFrame(); }
  const Camera& MainCamera() { return *FindMainCamera(GetEngine().GetScene()); }

 private:
  DesktopBackend backend_;
  std::unique_ptr<GameApp> app_;
};

class HeadlessMatch : public LookGame {
 public:
  // Without `play`, the game starts as on a first launch (the lesson match).
  explicit HeadlessMatch(ScreenInfo screen = {960, 540, 204}, std::optional<float> bot = std::nullopt, bool play = true)
      : backend_(Options(screen)) {
    app_ = std::make_unique<GameApp>(backend_, backend_, SeasonMatch(&backend_, bot, play));
    app_->GetEngine().GetLog().SetQuiet(true);
    // The menu framework registers the UI tree in the first frame.
    app_->RunFrame();
  }
  GameApp& App() override { return *app_; }

 private:
  static HeadlessOptions Options(ScreenInfo screen) {
    HeadlessOptions o;
    o.screen = screen;
    return o;
  }
  HeadlessBackend backend_;
  std::unique_ptr<GameApp> app_;
};

// The pixel at screen point (x, y), origin bottom-left; black off the image.
inline Color ScreenPixel(const Image& image, float x, float y) {
  int px = static_cast<int>(x), py = image.height - 1 - static_cast<int>(y);
  if (px < 0 || py < 0 || px >= image.width || py >= image.height) return {0, 0, 0, 1};
  return image.Pixel(px, py);
}

inline float Luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

}  // namespace kv::look_test
