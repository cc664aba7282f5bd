// What a frame of a match costs to simulate and draw, offscreen (on a
// machine without a GPU, Mesa's llvmpipe draws on the CPU): a season match
// with a bot kicking, in the rain, from twelve seconds in. Measured in wall
// time, since the drawing runs on the driver's own threads; each frame
// waits for the GPU to finish, so frames do not pile up unmeasured.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "platform/desktop/desktop_backend.h"
#include "startup/game_app.h"

namespace kv {
namespace {

void BM_MatchFrame(benchmark::State& state) {
  DesktopBackend backend(PictureOptions(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  GameAppOptions appOptions;
  appOptions.seed = 7;
  appOptions.assetsDirectory = KICKVALE_ASSETS_DIR;
  PlayRequest request;
  request.mode = -1;
  appOptions.match.play = request;
  appOptions.match.botSkill = 0.9f;
  appOptions.match.touches = &backend;
  GameApp app(backend, backend, appOptions);
  app.GetEngine().GetLog().SetQuiet(true);
  // Into play: the countdown is over, both kickers are kicking, it rains.
  while (app.GetEngine().GetClock().Time() < 12) app.RunFrame();
  Renderer& renderer = backend.GetRenderer();
  renderer.Finish();
  for (auto _ : state) {
    app.RunFrame();
    renderer.Finish();
  }
  RenderStats stats = renderer.LastFrameStats();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = stats.drawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
}
// Always the same five seconds of the match (kicks, judged kicks, the
// camera following them, fireworks), so runs compare.
BENCHMARK(BM_MatchFrame)
    ->Args({1920, 1080})
    ->Args({960, 540})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace kv

int main(int argc, char** argv) {
  // Always offscreen, so the numbers do not depend on a window manager.
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
