// kickvale: the game. By default it opens a window and plays. With
// --headless it runs without a window at a fixed frame time, as fast as the
// machine goes; tests, bots and benchmarks use it. With --screenshot it
// draws frames at a fixed frame time up to a game time, writes that frame as
// a PNG and quits; with no display it draws offscreen.
//
// Standard output carries only JSON lines (events and results); log lines go
// to standard error.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/kickvale/flag_checks.h"
#include "apps/kickvale/frame_flags.h"
#include "apps/kickvale/old_ui_demo_entry.h"
#include "apps/kickvale/menu_entry.h"
#include "apps/kickvale/popup_entry.h"
#include "apps/kickvale/screen_entry.h"
#include "apps/kickvale/save_cli.h"
#include "online/matchmaking.h"
#include "platform/desktop/sdl_audio.h"
#include "engine/events.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/picture_cache.h"
#include "sim/match_response.h"
#include "sim/record.h"
#include "engine/png.h"
#include "engine/text.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/paths.h"
#include "platform/temporary_directory.h"
#include "startup/game_app.h"
#include "startup/screen_events.h"
#include "startup/script_player.h"

namespace {

volatile std::sig_atomic_t gStopRequested = 0;

void OnStopSignal(int) { gStopRequested = 1; }

// Headless, the wait for the server's answers before quitting.
constexpr std::chrono::seconds kQuitWait{5};

// Pictures are drawn at a fixed 60 frames a second of game time.
constexpr float kPictureFrameTime = 1.0f / 60.0f;

// The flags' ranges. Beyond them a value is a typing slip, not a wish: a
// trillion frames is over 500 years at 60 a second; DPI runs from an old
// monitor's to past any phone's; a picture's game time is within an hour
// (the frames before it are all drawn); a side of 16384 pixels is the
// largest texture a GPU is asked for.
constexpr long long kMostFrames = 1'000'000'000'000;
constexpr long long kMostMatches = 1'000'000;
constexpr double kLeastDpi = 20;
constexpr double kMostDpi = 2000;
constexpr double kLatestPicture = 3600;
constexpr int kLargestSide = 16384;

struct Size {
  int width = 960;
  int height = 540;
};

struct Flags {
  bool headless = false;
  std::optional<std::uint64_t> frames;
  std::optional<std::int64_t> seed;
  std::string dataDir;
  std::string cacheDir;
  bool development = false;
  std::optional<std::string> language;
  std::string assets;
  std::optional<std::string> size;
  std::optional<float> dpi;
  std::string screenshot;
  std::optional<double> at;
  std::optional<int> play;
  std::optional<int> matches;
  std::optional<int> seasonTeam;
  std::optional<float> bot;
  bool botBoosts = false;
  bool events = false;
  std::string popup;
  std::string menu;
  std::string screens;
  bool oldUiDemo = false;
  bool startScene = false;
  std::string opponentRecord;
  std::string recordOut;
  bool online = false;
  bool rematch = false;
  std::string server;
  std::string serverCa;
  std::string checkKeys;
  std::string deviceId;
  // --script, once read and parsed.
  std::string scriptFile;
  std::optional<kv::Script> script;
  // The text of --opponent-record, once read and checked.
  std::optional<std::string> opponentRecordText;
  // --frame-time and --frame-jitter, checked as they are read.
  std::optional<float> frameTime, frameJitter;
  kv::FrameTiming frameTiming;
};

std::optional<Size> ParseSize(const std::string& text) {
  std::size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  auto w = kv::ParseInt(std::string_view(text).substr(0, x));
  auto h = kv::ParseInt(std::string_view(text).substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > kLargestSide || *h > kLargestSide) return std::nullopt;
  return Size{*w, *h};
}

std::uint64_t SeedFromClock() {
  return static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count());
}

// `touches`: where a bot puts its touches (the backend's input).
kv::GameAppOptions AppOptions(const Flags& flags, std::uint64_t defaultSeed, kv::TouchScript* touches) {
  kv::GameAppOptions appOptions;
  appOptions.seed = flags.seed ? static_cast<std::uint64_t>(*flags.seed) : defaultSeed;
  appOptions.development = flags.development;
  appOptions.assetsDirectory = flags.assets.empty() ? kv::DefaultAssetsDirectory() : std::filesystem::path(flags.assets);
  if (flags.play || flags.opponentRecordText || flags.online) {
    kv::PlayRequest play;
    play.mode = flags.play.value_or(-1);
    play.online = flags.online;
    play.rematch = flags.rematch;
    play.matches = flags.matches;
    play.seasonTeam = flags.seasonTeam.value_or(0);
    // A script ends the run itself, and may go on in the menus.
    play.quitAfterMatches = !flags.script;
    play.opponentRecord = flags.opponentRecordText;
    if (!flags.recordOut.empty()) play.recordOut = flags.recordOut;
    appOptions.match.play = play;
  }
  appOptions.startScene = flags.startScene;
  appOptions.serverUrl = flags.server;
  appOptions.serverCaFile = flags.serverCa;
  appOptions.checkKeysFile = flags.checkKeys;
  appOptions.match.events = flags.events;
  appOptions.match.botSkill = flags.bot;
  appOptions.match.botBoosts = flags.botBoosts;
  appOptions.match.touches = touches;
  return appOptions;
}

bool KeepRunning(const Flags& flags, const kv::GameApp& app, const kv::ScriptPlayer* player = nullptr) {
  return !gStopRequested && !app.QuitRequested() && (!flags.frames || app.FramesRun() < *flags.frames) &&
         !(player && player->Finished());
}

// Threads that paint the scene's pictures while the first frame is made.
int PaintThreads() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 1, 4);
}

// The --online entry's end: 1 with the reason when its searches kept
// failing, else 0.
int OnlineEntryStatus(kv::GameApp& app) {
  kv::Node* camera = app.Camera();
  auto* matchmaking = camera ? camera->Get<kv::Matchmaking>() : nullptr;
  if (!matchmaking || matchmaking->GaveUp().empty()) return 0;
  std::cerr << "kickvale: " << matchmaking->GaveUp() << '\n';
  return 1;
}

int RunHeadless(const Flags& flags) {
  // Headless, nothing is drawn, so nothing is painted unless a test reads
  // pixels; pictures are kept only in a cache it is given.
  if (!flags.cacheDir.empty()) kv::SetPictureCacheDirectory(flags.cacheDir);
  kv::HeadlessOptions options;
  // Nothing is ever shown headless: the UI is not drawn into its list.
  options.showsFrames = false;
  options.language = flags.language.value_or("English");
  options.dataDirectory = flags.dataDir;
  if (!flags.deviceId.empty()) options.deviceId = flags.deviceId;
  if (flags.size) {
    Size size = *ParseSize(*flags.size);
    options.screen.width = size.width;
    options.screen.height = size.height;
  }
  if (flags.dpi) options.screen.dpi = *flags.dpi;
  options.frameTime = flags.frameTiming.frameTime;
  kv::HeadlessBackend backend(options);

  kv::GameApp app(backend, backend, AppOptions(flags, SeedFromClock(), &backend));
  kv::Engine& engine = app.GetEngine();
  engine.GetEvents().SetOutput(&std::cout);
  if (!flags.popup.empty() && !kv::OpenPopupAtStart(app, flags.popup)) return 1;
  if (!flags.menu.empty() && !kv::OpenMenuAtStart(app, flags.menu)) return 1;
  if (!flags.screens.empty() && !kv::ShowScreensAtStart(app, flags.screens)) return 1;
  if (flags.oldUiDemo && !kv::ShowOldUiDemo(app)) return 1;
  if (flags.events) kv::ScreenEvents::Add(engine);
  std::optional<kv::ScriptPlayer> player;
  if (flags.script) player.emplace(engine, backend, *flags.script);

  while (KeepRunning(flags, app, player ? &*player : nullptr)) {
    const auto frameStart = std::chrono::steady_clock::now();
    const float frameTime = kv::NextFrameTime(flags.frameTiming, engine.GetRandom().Cosmetic());
    backend.SetFrameTime(frameTime);
    app.RunFrame();
    if (player) player->AfterFrame();
    // While the server is asked, game time runs no faster than the wall
    // clock: a limit of 16 s of game time gives the server 16 s.
    if (app.GetWeb().InFlight() > 0) {
      std::this_thread::sleep_until(frameStart + std::chrono::duration<float>(frameTime));
    }
  }
  // What was sent gets its chance to arrive (and its answer to be kept).
  app.FinishServerCalls(kQuitWait);
  int status = player ? player->Finish() : 0;
  engine.GetEvents().Emit({{"event", "exit"},
                           {"frames", app.FramesRun()},
                           {"time", engine.GetClock().Time()}});
  if (status == 0) status = OnlineEntryStatus(app);
  return status;
}

// The window, or with --screenshot a picture of one frame.
int RunWindow(const Flags& flags) {
  const bool picture = !flags.screenshot.empty();
  kv::DesktopOptions options;
  Size size = flags.size ? *ParseSize(*flags.size) : Size{};
  options.width = size.width;
  options.height = size.height;
  options.dpi = flags.dpi.value_or(0);
  options.language = flags.language.value_or("");
  options.deviceId = flags.deviceId;
  // A picture keeps nothing: its data lives in a temporary directory that
  // goes with it, unless a data directory is given.
  std::optional<kv::TemporaryDirectory> scratch;
  if (!flags.dataDir.empty()) {
    options.dataDirectory = flags.dataDir;
  } else if (picture) {
    scratch.emplace();
    options.dataDirectory = scratch->Path();
  } else {
    options.dataDirectory = kv::DefaultDataDirectory();
  }
  // Painted pictures are kept in the user's cache, so the next start reads
  // them; a picture keeps nothing there unless a cache is given.
  if (!flags.cacheDir.empty()) {
    kv::SetPictureCacheDirectory(flags.cacheDir);
  } else if (!picture) {
    kv::SetPictureCacheDirectory(kv::DefaultCacheDirectory());
  }
  options.mipsAfterFirstFrame = !picture;
  if (picture) {
    options.fixedFrameTime = kPictureFrameTime;
    options.offscreenWhenNoDisplay = true;
    options.vsync = false;
  }
  kv::DesktopBackend backend(options);

  // A picture is the same every run: a fixed seed unless one is given.
  kv::GameApp app(backend, backend, AppOptions(flags, picture ? 1 : SeedFromClock(), &backend));
  kv::Engine& engine = app.GetEngine();
  engine.GetEvents().SetOutput(&std::cout);
  if (!flags.popup.empty() && !kv::OpenPopupAtStart(app, flags.popup)) return 1;
  if (!flags.menu.empty() && !kv::OpenMenuAtStart(app, flags.menu)) return 1;
  if (!flags.screens.empty() && !kv::ShowScreensAtStart(app, flags.screens)) return 1;
  if (flags.oldUiDemo && !kv::ShowOldUiDemo(app)) return 1;
  if (flags.events) kv::ScreenEvents::Add(engine);
  std::optional<kv::ScriptPlayer> player;
  if (flags.script) {
    player.emplace(engine, backend, *flags.script, [&](const std::string& file) {
      kv::Image frame = backend.ReadFrame();
      std::string error = kv::WritePng(file, frame);
      if (error.empty()) {
        engine.GetEvents().Emit({{"event", "screenshot"}, {"file", file}, {"width", frame.width},
                                 {"height", frame.height}, {"time", engine.GetClock().Time()}});
      }
      return error;
    });
  }

  // The scene is built: its pictures are painted (or read from the cache)
  // on other threads while the first frame is made; a picture the frame
  // draws before its thread is done waits for it.
  kv::PaintAhead(PaintThreads());
  struct JoinPainters {
    ~JoinPainters() { kv::WaitForPaintAhead(); }
  } joinPainters;

  // Sound in the window only (a picture is silent). The clips not made yet
  // are made one a frame from the first frame on, so the first frame does
  // not wait for them and the first kick finds its clip made. Declared after
  // the backend: the device closes before SDL does.
  std::optional<kv::SdlAudioOutput> audio;
  std::vector<std::string> clipsToMake;
  if (!picture) {
    clipsToMake = engine.GetAudioLibrary().Names();
    audio.emplace(engine.GetAudioMixer(), engine.GetLog());
    audio->Open();
  }

  const double at = flags.at.value_or(0);
  bool taken = false;
  while (!taken && KeepRunning(flags, app, player ? &*player : nullptr)) {
    app.RunFrame();
    if (player) player->AfterFrame();
    if (!clipsToMake.empty()) {
      (void)engine.GetAudioLibrary().Get(clipsToMake.back());
      clipsToMake.pop_back();
    }
    if (auto paused = engine.GetInput().PauseChange(); paused && audio) audio->SetPaused(*paused);
    // The frame nearest the asked time: the first within half a frame of it.
    if (picture && engine.GetClock().Time() >= at - kPictureFrameTime / 2) {
      kv::Image frame = backend.ReadFrame();
      if (std::string error = kv::WritePng(flags.screenshot, frame); !error.empty()) {
        std::cerr << "kickvale: couldn't write the picture " << flags.screenshot << ": " << error << '\n';
        return 1;
      }
      engine.GetEvents().Emit({{"event", "screenshot"},
                               {"file", flags.screenshot},
                               {"width", frame.width},
                               {"height", frame.height},
                               {"time", engine.GetClock().Time()}});
      taken = true;
    }
  }
  engine.GetEvents().Emit({{"event", "exit"},
                           {"frames", app.FramesRun()},
                           {"time", engine.GetClock().Time()}});
  if (picture && !taken) {
    std::cerr << "kickvale: the run ended before game time " << kv::FormatDouble(at)
              << "; no picture was written\n";
    return 1;
  }
  return player ? player->Finish() : 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Kickvale: a head-to-head kicking duel"};
  Flags flags;
  cli.add_flag("--headless", flags.headless, "Run without a window, at a fixed frame time, as fast as possible");
  cli.add_option("--frames", flags.frames, "Quit after this many frames")
      ->check(kv::flag_checks::WholeNumberIn(0, kMostFrames));
  cli.add_option("--seed", flags.seed, "Seed of the random streams (default: from the clock; 1 for a picture)")
      ->check(kv::flag_checks::WholeNumberIn(std::numeric_limits<std::int64_t>::min(),
                                             std::numeric_limits<std::int64_t>::max()));
  cli.add_option("--data-dir", flags.dataDir,
                 "The app's data directory (default: a temporary one headless and for a picture, else the "
                 "user's data folder)");
  cli.add_option("--cache-dir", flags.cacheDir,
                 "Keep painted pictures in this folder (default: the user's cache folder in a window, none "
                 "headless and for a picture)");
  cli.add_flag("--development", flags.development, "Development build: more logging, stricter checks");
  cli.add_option("--language", flags.language,
                 "The system language the device reports (default: English headless, else from the locale)");
  cli.add_option("--assets", flags.assets, "The folder of read-only resources");
  cli.add_option("--play", flags.play, "Start a match of this mode at once (-1 season match, -2 solo match)")
      ->check(CLI::Validator(
          [](std::string& text) {
            return text == "-1" || text == "-2" ? std::string()
                                                : text + " is not a mode --play starts: -1 (a season match) or -2 "
                                                         "(a solo match)";
          },
          "-1 or -2"));
  cli.add_option("--matches", flags.matches, "With --play: quit after this many matches")
      ->check(kv::flag_checks::WholeNumberIn(1, kMostMatches));
  cli.add_option("--season-team", flags.seasonTeam,
                 "With --play -1: the team (0 to 15) a new season is started for when none is in progress "
                 "(default 0)")
      ->check(kv::flag_checks::WholeNumberIn(0, 15));
  cli.add_option("--opponent-record", flags.opponentRecord,
                 "Play against this recorded match (as a server's answer: mode,id,name,seed,,,,header,,,,actions), "
                 "as --play does")
      ->check(kv::flag_checks::NotEmpty("a file name"));
  cli.add_flag("--online", flags.online,
               "Play matches found on the game server (--server), each through the menus' search, as --play does");
  cli.add_flag("--rematch", flags.rematch, "With --online: ask for a rematch at every game-over but the last");
  cli.add_option("--record-out", flags.recordOut,
                 "With --play or --opponent-record: write the own record of each match to this file as it ends")
      ->check(kv::flag_checks::NotEmpty("a file name"));
  cli.add_option("--server", flags.server, "The game server's base address, such as http://127.0.0.1:8080")
      ->check(CLI::Validator(
          [](std::string& text) {
            bool web = text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
            return web && text.size() <= 2048 && text.find_first_of(" \t\r\n") == std::string::npos
                       ? std::string()
                       : "expected an http:// or https:// address";
          },
          "URL"));
  cli.add_option("--server-ca", flags.serverCa,
                 "Trust the certificate authorities of this PEM file for the server (a local server's own "
                 "certificate) instead of the system's")
      ->check(CLI::ExistingFile);
  cli.add_option("--check-keys", flags.checkKeys,
                 "The keys of the requests' check values, the server's own (default: the development ones)")
      ->check(CLI::ExistingFile);
  cli.add_option("--device-id", flags.deviceId,
                 "The device id the platform reports (letters, digits, _ and ., at most 128): two games on one "
                 "machine are two devices. A data directory keeps the id it first stored")
      ->check(CLI::Validator(
          [](std::string& text) {
            bool ok = !text.empty() && text.size() <= 128 &&
                      text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.") ==
                          std::string::npos;
            return ok ? std::string() : "expected 1 to 128 letters, digits, _ and .";
          },
          "ID"));
  auto* bot = cli.add_option("--bot", flags.bot, "A bot of this skill (0 to 1) plays through the touch input")
                  ->check(kv::flag_checks::NumberIn(0, 1));
  cli.add_flag("--bot-boosts", flags.botBoosts,
               "With --bot: the bot also uses a boost in every match, tapping its button")
      ->needs(bot);
  cli.add_flag("--events", flags.events, "Print every game event as a JSON line");
  cli.add_option("--script", flags.scriptFile,
                 "Play this script of actions, one a line (wait, await, tap, swipe, type, key, shot, expect, "
                 "expect-text), then quit: 0 when it played to its end, 3 when it failed or the run ended first")
      ->check(kv::flag_checks::NotEmpty("a script file"));
  cli.add_option("--frame-time", flags.frameTime,
                 "With --headless: each frame lasts this many seconds of game time, 0.001 to 0.25 (default: 1/60)")
      ->check(kv::flag_checks::NumberIn(kv::kMinFrameTime, kv::kMaxFrameTime));
  cli.add_option("--frame-jitter", flags.frameJitter,
                 "With --headless: frames last up to this fraction (0 to 0.9) more or less than --frame-time, "
                 "at random")
      ->check(kv::flag_checks::NumberIn(0, kv::kMaxFrameJitter));
  cli.add_option("--popup", flags.popup, "Open this popup once the menus are up (QuitWarning, or a text key)");
  cli.add_option("--menu", flags.menu, "Open this menu screen once the menus are up (a picture of it)")
      ->check(CLI::IsMember(std::vector<std::string>(kv::kMenuEntryNames.begin(), kv::kMenuEntryNames.end())));
  cli.add_option("--screen", flags.screens, "Go to the menus and show these screens (StoreMenu,SeasonRMenu,...)");
  cli.add_flag("--start-scene", flags.startScene,
               "Show the start scene instead of the match: its panel's PLAY taps, keys 1-0 and q-p play each sound");
  cli.add_flag("--old-ui-demo", flags.oldUiDemo,
               "Show the old-UI demo screen (assets/ui/old_ui_demo.json) instead of the game's menus");
  kv::SaveCli saveCommand(cli);  // kickvale save dump|get
  cli.add_option("--size", flags.size, "The window's size in pixels, WIDTHxHEIGHT (default: 960x540)")
      ->check([](const std::string& text) {
        return ParseSize(text) ? std::string()
                               : "expected WIDTHxHEIGHT, each side from 1 to " + std::to_string(kLargestSide) +
                                     " pixels, such as 1280x720";
      });
  cli.add_option("--dpi", flags.dpi, "Dots per inch the screen reports (default: from the window's height)")
      ->check(kv::flag_checks::NumberIn(kLeastDpi, kMostDpi));
  auto* screenshot = cli.add_option("--screenshot", flags.screenshot,
                                    "Write the frame at game time --at to this PNG file and quit")
                         ->check(kv::flag_checks::NotEmpty("a PNG file name"));
  cli.add_option("--at", flags.at, "Game time in seconds of the --screenshot frame (default: 0, the first frame)")
      ->check(kv::flag_checks::NumberIn(0, kLatestPicture))
      ->needs(screenshot);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version exit 0; a flag refused exits 2, as a recorded
    // match that cannot be played does.
    return cli.exit(e) == 0 ? 0 : 2;
  }
  if (saveCommand.Chosen()) return saveCommand.Run();

  if (!flags.opponentRecord.empty()) {
    // Read with the record's limit: a huge file is refused, not loaded.
    kv::FileText file = kv::ReadFileUpTo(flags.opponentRecord, kv::kMaxRecordBytes);
    if (file.tooLarge) {
      std::cerr << "kickvale: " << flags.opponentRecord << " is not a recorded match: it is larger than the "
                << kv::kMaxRecordBytes << " bytes a match record may hold\n";
      return 2;
    }
    std::optional<std::string>& text = file.text;
    if (!text) {
      std::cerr << "kickvale: cannot read the recorded match: " << file.error << '\n';
      return 2;
    }
    // A trailing line break is the editor's, not the record's.
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
    std::string error;
    auto response = kv::ParseRetrieveResponse(*text, &error);
    if (!response || !response->actionLog) {
      std::cerr << "kickvale: " << flags.opponentRecord << " is not a recorded match: "
                << (response ? "it has no action log" : error) << '\n';
      return 2;
    }
    flags.opponentRecordText = std::move(*text);
  }
  if (flags.online && (flags.play || flags.opponentRecordText)) {
    std::cerr << "kickvale: --online finds its matches on the server; it takes no --play or --opponent-record\n";
    return 2;
  }
  if (flags.rematch && !flags.online) {
    std::cerr << "kickvale: --rematch needs --online\n";
    return 2;
  }
  if (!flags.recordOut.empty() && !flags.play && !flags.opponentRecordText && !flags.online) {
    std::cerr << "kickvale: --record-out needs --play or --opponent-record\n";
    return 2;
  }

  if ((flags.frameTime || flags.frameJitter) && !flags.headless) {
    std::cerr << "kickvale: --frame-time and --frame-jitter are for --headless; a window's frames take what they "
                 "take\n";
    return 2;
  }
  if (flags.frameTime) flags.frameTiming.frameTime = *flags.frameTime;
  if (flags.frameJitter) flags.frameTiming.jitter = *flags.frameJitter;

  if (flags.headless && !flags.screenshot.empty()) {
    std::cerr << "kickvale: --screenshot draws the frame with the renderer, and --headless has no renderer; "
                 "use one or the other\n";
    return 2;
  }

  if (!flags.scriptFile.empty()) {
    kv::ScriptParse parsed = kv::LoadScript(flags.scriptFile);
    if (!parsed.script) {
      std::cerr << "kickvale: " << parsed.error << '\n';
      return 2;
    }
    if (int line = parsed.script->FirstShotLine(); line && flags.headless) {
      std::cerr << "kickvale: " << flags.scriptFile << ":" << line
                << ": shot draws the frame with the renderer, and --headless has no renderer; run the script in "
                   "the window\n";
      return 2;
    }
    if (!flags.screenshot.empty()) {
      std::cerr << "kickvale: --script takes its pictures with shot lines; use one or the other\n";
      return 2;
    }
    flags.script = std::move(parsed.script);
  }

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  try {
    if (flags.headless) return RunHeadless(flags);
    return RunWindow(flags);
  } catch (const std::exception& e) {
    std::cerr << "kickvale: " << e.what() << '\n';
    return 1;
  }
}
