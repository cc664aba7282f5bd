// What a match costs on the CPU, headless: a whole 40-second match of mode
// -1 with a bot kicking through the touch input (goal: at least 1000 times
// faster than real time on one core), and one frame of play (goal: at most
// 1 ms of CPU a frame, everything but the GL driver), both as the headless
// program runs it and as the window does (the UI drawn into its list). The
// game is built once; each match is loaded as the menus load one.
#include <benchmark/benchmark.h>

#include <memory>

#include "match/game.h"
#include "match/match_scene.h"
#include "match/menu_state.h"
#include "platform/headless/headless_backend.h"
#include "startup/game_app.h"

namespace kv {
namespace {

// As the headless program runs: nothing shown, so the UI is not drawn.
HeadlessOptions Unshown() {
  HeadlessOptions o;
  o.showsFrames = false;
  return o;
}

// As the window runs a frame, less the GL calls: its default size and dots
// per inch, and the UI drawn into the engine's list each frame.
HeadlessOptions Shown() {
  HeadlessOptions o;
  o.showsFrames = true;
  o.screen = {960, 540, 540 / 2.65f};
  return o;
}

struct Match {
  HeadlessBackend backend;
  std::unique_ptr<GameApp> app;

  explicit Match(HeadlessOptions backendOptions = Unshown()) : backend(backendOptions) {
    GameAppOptions options;
    options.seed = 7;
    options.assetsDirectory = KICKVALE_ASSETS_DIR;
    options.match.botSkill = 0.9f;
    options.match.touches = &backend;
    app = std::make_unique<GameApp>(backend, backend, options);
    app->GetEngine().GetLog().SetQuiet(true);
    app->RunFrame();
  }
  MenuState& State() { return app->GetMatch()->State(); }
  Game& GetGame() { return app->GetMatch()->GetGame(); }
  // Loads a season match and plays it to the return to the menus.
  double PlayOne() {
    double start = app->GetEngine().GetClock().Time();
    GetGame().LoadGame(-1);
    bool started = false;
    for (int frame = 0; frame < 60 * 120; ++frame) {
      app->RunFrame();
      started = started || State().GameMode == -1;
      if (started && State().GameMode == 0 && State().LastMode == -1) break;
    }
    return app->GetEngine().GetClock().Time() - start;
  }
};

void BM_HeadlessMatch(benchmark::State& state) {
  Match m;
  m.PlayOne();  // the sounds are made on first use
  double gameSeconds = 0;
  for (auto _ : state) gameSeconds += m.PlayOne();
  state.counters["gameSecondsPerSecond"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["framesPerMatch"] = 60 * gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadlessMatch)->Unit(benchmark::kMillisecond);

// One frame of play, from the countdown's end to the return to the menus.
void PlayFrames(benchmark::State& state, Match& m) {
  m.PlayOne();
  m.GetGame().LoadGame(-1);
  for (int i = 0; i < 60 * 5; ++i) m.app->RunFrame();  // into play
  for (auto _ : state) {
    m.app->RunFrame();
    if (m.State().GameMode == 0) {
      state.PauseTiming();
      m.GetGame().LoadGame(-1);
      for (int i = 0; i < 60 * 5; ++i) m.app->RunFrame();
      state.ResumeTiming();
    }
  }
}

void BM_MatchFrame(benchmark::State& state) {
  Match m;
  PlayFrames(state, m);
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

void BM_MatchFrameShown(benchmark::State& state) {
  Match m(Shown());
  PlayFrames(state, m);
}
BENCHMARK(BM_MatchFrameShown)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
