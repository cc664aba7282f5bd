// Costs of the engine's per-frame machinery.
#include <benchmark/benchmark.h>

#include "engine/behaviour.h"
#include "engine/engine.h"

namespace kv {
namespace {

struct Ticker : Behaviour {
  int frames = 0;
  void OnUpdate() override { ++frames; }
};

Sequence Forever() {
  for (;;) co_await NextFrame();
}

// One frame of a scene shaped like a match: a few hundred nodes, a dozen
// behaviours, a few dozen running sequences.
void BM_Frame(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.GetScene();
  Node& root = scene.CreateNode("UI");
  for (int i = 0; i < 300; ++i) scene.CreateNode("Element" + std::to_string(i), &root);
  std::vector<Ticker*> tickers;
  for (int i = 0; i < 12; ++i) tickers.push_back(&scene.CreateNode("B" + std::to_string(i)).Add<Ticker>());
  for (int i = 0; i < static_cast<int>(state.range(0)); ++i) tickers[i % 12]->Start("Forever", Forever());
  for (auto _ : state) engine.Tick(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Frame)->Arg(8)->Arg(64);

void BM_FindByName(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.GetScene();
  Node& root = scene.CreateNode("UI");
  for (int i = 0; i < 50; ++i) {
    Node& menu = scene.CreateNode("Menu" + std::to_string(i), &root);
    for (int j = 0; j < 10; ++j) scene.CreateNode("Item" + std::to_string(i * 10 + j), &menu);
  }
  for (auto _ : state) benchmark::DoNotOptimize(root.Find("Item499"));
}
BENCHMARK(BM_FindByName);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
