// What a frame of the menus costs on the CPU, as the window runs it less
// the GL calls (the UI drawn into the engine's list every frame): the
// menus over the night stadium, the camera swaying, with the main menu and
// its header shown, and the same with the season's team choice (sixteen
// buttons with their flags and names, the busiest frame) over them. Goal:
// well under 1 ms of CPU a frame. The game is built once and brought to
// the menus as a match's end brings it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

#include "match/frame_names.h"
#include "match/game.h"
#include "match/match_scene.h"
#include "match/menu_state.h"
#include "menus/menus.h"
#include "platform/headless/headless_backend.h"
#include "startup/game_app.h"

namespace kv {
namespace {

// The window's default size and dots per inch, frames shown.
HeadlessOptions Shown() {
  HeadlessOptions o;
  o.showsFrames = true;
  o.screen = {960, 540, 540 / 2.65f};
  return o;
}

struct MenusScene {
  HeadlessBackend backend{Shown()};
  std::unique_ptr<GameApp> app;

  explicit MenusScene(const std::vector<std::string_view>& screens) {
    GameAppOptions options;
    options.seed = 7;
    options.assetsDirectory = KICKVALE_ASSETS_DIR;
    app = std::make_unique<GameApp>(backend, backend, options);
    app->GetEngine().GetLog().SetQuiet(true);
    app->RunFrame();
    Game& game = app->GetMatch()->GetGame();
    game.LoadGame(0);
    MenuState& state = app->GetMatch()->State();
    for (int i = 0; i < 600 && (state.LoadingGame || state.GameMode != 0); ++i) app->RunFrame();
    Menus& menus = app->GetMatch()->GetMenus();
    for (std::string_view s : screens) menus.Sho(s);
    // Past the fades, so the frames measured are the menus at rest.
    for (int i = 0; i < 180; ++i) app->RunFrame();
  }
};

void Frames(benchmark::State& state, const std::vector<std::string_view>& screens) {
  MenusScene m(screens);
  for (auto _ : state) m.app->RunFrame();
}

void BM_MenuFrameShown(benchmark::State& state) { Frames(state, {frame::kMainMenu, frame::kTickerMenu}); }
BENCHMARK(BM_MenuFrameShown)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameShownSeasonChoice(benchmark::State& state) {
  Frames(state, {frame::kTickerMenu, frame::kChooseSeasonMenu});
}
BENCHMARK(BM_MenuFrameShownSeasonChoice)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
