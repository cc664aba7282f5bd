// kickvale: the game. With --headless it runs without a window at a fixed
// frame time, as fast as the machine goes; tests, bots and benchmarks use it.
//
// Standard output carries only JSON lines (events and results); log lines go
// to standard error.

#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include "apps/kickvale/popup_entry.h"
#include "apps/kickvale/save_cli.h"
#include "engine/events.h"
#include "platform/headless/headless_backend.h"
#include "platform/paths.h"
#include "startup/game_app.h"

namespace {

volatile std::sig_atomic_t gStopRequested = 0;

void OnStopSignal(int) { gStopRequested = 1; }

struct Flags {
  bool headless = false;
  std::optional<std::uint64_t> frames;
  std::optional<std::int64_t> seed;
  std::string dataDir;
  bool development = false;
  std::string language = "English";
  std::string assets;
  std::string popup;
};

std::uint64_t SeedFromClock() {
  return static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count());
}

int RunHeadless(const Flags& flags) {
  kv::HeadlessOptions options;
  options.language = flags.language;
  options.dataDirectory = flags.dataDir;
  kv::HeadlessBackend backend(options);

  kv::GameAppOptions appOptions;
  appOptions.seed = flags.seed ? static_cast<std::uint64_t>(*flags.seed) : SeedFromClock();
  appOptions.development = flags.development;
  appOptions.assetsDirectory = flags.assets.empty() ? kv::DefaultAssetsDirectory() : std::filesystem::path(flags.assets);
  kv::GameApp app(backend, backend, appOptions);
  kv::Engine& engine = app.GetEngine();
  engine.GetEvents().SetOutput(&std::cout);
  if (!flags.popup.empty() && !kv::OpenPopupAtStart(app, flags.popup)) return 1;

  while (!gStopRequested && !app.QuitRequested() && (!flags.frames || app.FramesRun() < *flags.frames)) {
    app.RunFrame();
  }
  engine.GetEvents().Emit({{"event", "exit"},
                           {"frames", app.FramesRun()},
                           {"time", engine.GetClock().Time()}});
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Kickvale: a head-to-head kicking duel"};
  Flags flags;
  cli.add_flag("--headless", flags.headless, "Run without a window, at a fixed frame time, as fast as possible");
  cli.add_option("--frames", flags.frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--seed", flags.seed, "Seed of the random streams (default: from the clock)");
  cli.add_option("--data-dir", flags.dataDir,
                 "The app's data directory (default: a temporary one headless, else the user's data folder)");
  cli.add_flag("--development", flags.development, "Development build: more logging, stricter checks");
  cli.add_option("--language", flags.language, "The system language the device reports")->capture_default_str();
  cli.add_option("--assets", flags.assets, "The folder of read-only resources");
  cli.add_option("--popup", flags.popup, "Open this popup once the menus are up (QuitWarning, or a text key)");
  kv::SaveCli saveCommand(cli);  // kickvale save dump|get
  CLI11_PARSE(cli, argc, argv);
  if (saveCommand.Chosen()) return saveCommand.Run();

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  try {
    if (flags.headless) return RunHeadless(flags);
    std::cerr << "kickvale: this build has no window yet; run it with --headless\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "kickvale: " << e.what() << '\n';
    return 1;
  }
}
