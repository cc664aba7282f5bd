// A save and an open of a store the size of a long career (300 keys), on
// the real file system. A save's cost is mostly the two flushes to disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "storage/saver.h"

namespace kv {
namespace {

// Holds a scratch store of 300 unsaved keys. The process id in the directory name keeps two runs
// at the same time from sharing files.
struct Store {
  Store() : dir(std::filesystem::temp_directory_path() / ("kickvale-save-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
    EngineOptions options;
    options.dataDirectory = dir;
    engine = std::make_unique<Engine>(options);
    saver = std::make_unique<Saver>(*engine);
    for (int i = 0; i < 300; ++i) {
      std::string key = "Key" + std::to_string(i);
      // The four value types take turns: key 4 holds the int 148, key 5 the float 1.25, key 6 true
      // (6 divides by 3) and key 7 the text "Player name 7".
      switch (i % 4) {
        case 0: saver->Set(key, i * 37); break;
        case 1: saver->Set(key, i * 0.25f); break;
        case 2: saver->Set(key, i % 3 == 0); break;
        case 3: saver->Set(key, "Player name " + std::to_string(i)); break;
      }
    }
  }
  // The saver was made from the engine, so it goes first, and the directory is removed only once
  // both are gone.
  ~Store() {
    saver.reset();
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Saver> saver;
};

void BM_Save300Keys(benchmark::State& state) {
  Store store;
  for (auto _ : state) {
    store.saver->Set("Currency", static_cast<int>(state.iterations()));
    benchmark::DoNotOptimize(store.saver->Save());
  }
}
BENCHMARK(BM_Save300Keys)->Unit(benchmark::kMicrosecond);

void BM_Open300Keys(benchmark::State& state) {
  Store store;
  // Saved once outside the timed loop, so that Open has written data to read.
  store.saver->Save();
  for (auto _ : state) {
    store.saver->Open();
    benchmark::DoNotOptimize(store.saver->Data().size());
  }
  // The 300 must match the constructor's loop count.
  if (store.saver->Data().size() != 300) state.SkipWithError("the store did not read back");
}
BENCHMARK(BM_Open300Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
