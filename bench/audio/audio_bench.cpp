// The cost of sound: mixing one 10 ms device buffer with 16 voices playing,
// and synthesising the game's whole sound library (what start-up pays when
// it makes every clip at once).
#include <benchmark/benchmark.h>

#include <vector>

#include "content/game_sounds.h"
#include "engine/audio.h"

namespace {

void BM_Mix16Voices10ms(benchmark::State& state) {
  kv::AudioLibrary library;
  kv::DefineGameSounds(library);
  kv::AudioMixer mixer;
  mixer.AttachOutput();
  std::vector<kv::AudioClipRef> clips = {library.Get("Crowd"), library.Get("CrowdCheer"), library.Get("Gong"),
                                         library.Get("Counter")};
  for (int i = 0; i < 16; ++i) mixer.Play(clips[static_cast<std::size_t>(i) % clips.size()], 0.5f, true);
  const int frames = kv::kAudioSampleRate / 100;
  std::vector<float> buffer(2 * static_cast<std::size_t>(frames));
  for (auto _ : state) {
    mixer.Render(buffer.data(), frames);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_Mix16Voices10ms);

void BM_SynthesiseAllSounds(benchmark::State& state) {
  for (auto _ : state) {
    kv::AudioLibrary library;
    kv::DefineGameSounds(library);
    library.MakeAll();
    benchmark::DoNotOptimize(library.Get("Crowd"));
  }
}
BENCHMARK(BM_SynthesiseAllSounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
