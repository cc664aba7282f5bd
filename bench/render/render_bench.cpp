// What a frame of the start scene costs to simulate and draw, offscreen
// (on a machine without a GPU, Mesa's llvmpipe draws on the CPU). Measured
// in wall time, since the drawing runs on the driver's own threads; each
// frame waits for the GPU to finish, so frames do not pile up unmeasured.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "content/start_scene.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "platform/desktop/desktop_backend.h"

namespace kv {
namespace {

void BM_StartSceneFrame(benchmark::State& state) {
  DesktopBackend backend(PictureOptions(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  Engine engine;
  BuildStartScene(engine);
  // A second in, the fountain is full.
  for (int i = 0; i < 60; ++i) engine.RunFrame(backend);
  backend.GetRenderer().Finish();
  for (auto _ : state) {
    engine.RunFrame(backend);
    backend.GetRenderer().Finish();
  }
  RenderStats stats = backend.GetRenderer().LastFrameStats();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["draws"] = stats.drawCalls;
}
BENCHMARK(BM_StartSceneFrame)->Args({1920, 1080})->Args({960, 540})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kv

int main(int argc, char** argv) {
  // Always offscreen, so the numbers do not depend on a window manager.
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
