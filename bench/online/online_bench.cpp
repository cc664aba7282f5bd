// What the server costs a frame when it never answers: a server that
// takes connections and is silent, with check-ins kept in flight, against
// the same frames with no server at all. The web layer is polled once per
// frame and never waits, so the two should cost the same; and a poll of
// the layer with many requests waiting takes microseconds.
#include <benchmark/benchmark.h>

#include <memory>

#include "match/game.h"
#include "match/match_scene.h"
#include "menus/menus.h"
#include "online/remotes.h"
#include "platform/curl_web.h"
#include "platform/headless/headless_backend.h"
#include "startup/game_app.h"
#include "tests/support/silent_server.h"

namespace kv {
namespace {

struct Game {
  HeadlessBackend backend{HeadlessOptions{.frameTime = 1.0f / 60, .screen = {960, 540, 204}, .language = "English",
                                          .dataDirectory = {}, .showsFrames = false, .deviceId = "bench.device"}};
  std::unique_ptr<GameApp> app;

  explicit Game(const std::string& server) {
    GameAppOptions options;
    options.seed = 7;
    options.assetsDirectory = KICKVALE_ASSETS_DIR;
    options.serverUrl = server;
    app = std::make_unique<GameApp>(backend, backend, options);
    app->GetEngine().GetLog().SetQuiet(true);
    // Past the first frames' set-up, so the frames measured are the menus.
    for (int i = 0; i < 240; ++i) app->RunFrame();
  }
};

// Frames of the menus; with a silent server, eight check-ins are kept in
// flight (each gives up after 16 s of game time and is sent again).
void Frames(benchmark::State& state, bool silentServer) {
  testing::SilentServer silent;
  Game game(silentServer ? silent.Url() : "");
  Remotes& remotes = game.app->GetRemotes();
  for (auto _ : state) {
    if (silentServer) {
      while (remotes.CheckInsInFlight() < 8) remotes.CheckUnlocks();
    }
    game.app->RunFrame();
  }
  state.counters["in_flight"] = game.app->GetWeb().InFlight();
}

void BM_MenuFrameNoServer(benchmark::State& state) { Frames(state, false); }
void BM_MenuFrameSilentServer(benchmark::State& state) { Frames(state, true); }
BENCHMARK(BM_MenuFrameNoServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrameSilentServer)->Unit(benchmark::kMicrosecond);

// One poll of the web layer with N requests connected and unanswered.
void BM_PollSilentRequests(benchmark::State& state) {
  testing::SilentServer silent;
  CurlWeb web;
  std::vector<std::shared_ptr<const WebRequest>> held;
  for (int i = 0; i < state.range(0); ++i) held.push_back(web.Get(silent.Url() + "/System/Kickvale/firstScript.php?b"));
  for (int i = 0; i < 20; ++i) web.Poll();  // connected
  for (auto _ : state) web.Poll();
  state.counters["in_flight"] = web.InFlight();
}
BENCHMARK(BM_PollSilentRequests)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
