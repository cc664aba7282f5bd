// kickvale-server: the game server.
//
//   serve   answers the game's scripts over HTTP (HTTPS with --cert/--key)
//   admin   grant | tune | ban | unban | stats, on the same store
//   seed    fills the pool with matches played by the game's headless bots
//
// serve prints {"event":"listening","port":N} on standard output once it
// accepts connections (so a test may ask for port 0) and one JSON line per
// request on standard error; SIGTERM stops it after the requests in flight.
// A flag or settings file refused exits 2; a store or address that cannot
// be opened exits 1.

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/kickvale/flag_checks.h"
#include "engine/files.h"
#include "server/http/http_server.h"
#include "server/http/router.h"
#include "server/scripts/admin.h"
#include "server/scripts/clock.h"
#include "server/scripts/config.h"
#include "server/scripts/scripts.h"
#include "server/scripts/seed.h"
#include "server/store/store.h"
#include "sim/check_values.h"

namespace {

namespace fs = std::filesystem;
using kv::server::ServerConfig;

// For input turned down: flags, the configuration, the check keys, or a seeding game that can't be
// executed. kFailed is for a store or address that can't be opened, and for a seeding that stored
// no match.
constexpr int kRefused = 2;
constexpr int kFailed = 1;

// The flags every command takes to find its store and configuration;
// unset ones leave the configuration's value.
struct StoreFlags {
  std::optional<std::string> dataDir;
  std::optional<std::string> store;
  std::optional<std::string> database;
  std::string config;
  std::string clockFile;
};

// Optional, so that Serve can tell a flag left out from one given: a given flag replaces the
// configuration's value, and a missing one leaves it alone.
struct ServeFlags {
  std::optional<std::string> listen;
  std::optional<std::string> cert;
  std::optional<std::string> key;
  std::optional<std::string> checkKeys;
  std::optional<int> threads;
};

// Held by ErrorLine while it writes and flushes. Refuse and the other direct writes to std::cerr
// don't take it, so keep those to the main thread and use ErrorLine or LogEvent wherever other
// threads may be writing.
std::mutex gErrorMutex;

// One line on standard error, whole, from any thread.
void ErrorLine(const std::string& line) {
  std::lock_guard lock(gErrorMutex);
  std::cerr << line << '\n' << std::flush;
}

// dump() without an indent escapes line breaks inside the message, so an event stays on one line
// whatever text it carries.
void LogEvent(const std::string& event, const std::string& message) {
  ErrorLine(nlohmann::json{{"event", event}, {"message", message}}.dump());
}

// Returns the exit status so that a caller can write `return Refuse(...)`. LoadConfig and
// LoadCheckKeys drop it and return null instead, which their callers turn into kRefused without
// printing again.
int Refuse(const std::string& message) {
  std::cerr << "kickvale-server: " << message << '\n';
  return kRefused;
}

// The options keep references to the fields of `flags`, which are filled during cli.parse, so
// `flags` must outlive the parse. Each command gets its own StoreFlags.
void AddStoreFlags(CLI::App& command, StoreFlags& flags) {
  command.add_option("--data-dir", flags.dataDir, "The server's data directory (the SQLite database is in it)")
      ->check(kv::flag_checks::NotEmpty("a directory"));
  command.add_option("--store", flags.store, "Where the data lives: sqlite (default) or postgres")
      ->check(CLI::IsMember({"sqlite", "postgres"}));
  command.add_option("--database", flags.database, "The PostgreSQL database, as a libpq conninfo")
      ->check(kv::flag_checks::NotEmpty("a conninfo"));
  command.add_option("--config", flags.config, "The configuration file (JSON); flags override it")
      ->check(CLI::ExistingFile);
  command.add_option("--clock-file", flags.clockFile,
                     "For tests: the server's time is the number of seconds written in this file (the system "
                     "clock when it holds none)");
}

// The configuration with the flags over it; null (and the message said)
// when it is refused.
std::optional<ServerConfig> LoadConfig(const StoreFlags& flags) {
  // Three layers, later ones winning: the defaults, then the file, then the flags.
  ServerConfig config;
  if (!flags.config.empty()) {
    // The size limit keeps a huge file from being loaded whole; tooLarge tells that case from a
    // read error, which brings its own message.
    kv::FileText file = kv::ReadFileUpTo(flags.config, kv::server::kMaxConfigBytes);
    if (!file.text) {
      Refuse(file.tooLarge ? flags.config + " is larger than a configuration may be" : file.error);
      return std::nullopt;
    }
    std::string error;
    auto read = kv::server::ReadServerConfig(*file.text, config, &error);
    if (!read) {
      Refuse(flags.config + ": " + error);
      return std::nullopt;
    }
    config = std::move(*read);
  }
  if (flags.dataDir) config.dataDir = *flags.dataDir;
  if (flags.store) config.store = *flags.store;
  if (flags.database) config.database = *flags.database;
  // Checked on the merged result, so either source may supply the value. A file that sets sqlite
  // and a data directory, run with --store postgres and no database anywhere, passes this test and
  // is refused by the next one.
  if (config.store == "sqlite" && config.dataDir.empty()) {
    Refuse("the sqlite store needs --data-dir (or \"dataDir\" in the configuration)");
    return std::nullopt;
  }
  if (config.store == "postgres" && config.database.empty()) {
    Refuse("the postgres store needs --database CONNINFO (or \"database\" in the configuration)");
    return std::nullopt;
  }
  return config;
}

// Returns null once the reason is printed, so callers just exit with kFailed. For sqlite this may
// create directories on disk, so call it after the checks that can refuse the input.
std::unique_ptr<kv::server::Store> OpenConfiguredStore(const ServerConfig& config) {
  std::string error;
  if (config.store == "sqlite") {
    std::error_code made;
    // Makes missing parents too. The returned bool is false for a directory that already exists,
    // so the error code is what tells failure; this overload reports file system errors through it
    // instead of throwing.
    fs::create_directories(config.dataDir, made);
    if (made) {
      std::cerr << "kickvale-server: cannot make the data directory " << config.dataDir << ": " << made.message()
                << '\n';
      return nullptr;
    }
  }
  auto store = kv::server::OpenStore(config.store, config.dataDir, config.database, &error);
  if (!store) std::cerr << "kickvale-server: cannot open the " << config.store << " store: " << error << '\n';
  return store;
}

// Scripts is given the clock by reference, so Serve and the seed command hold the result in a
// local declared before their Scripts. The admin commands need a single reading and let the clock
// go at once.
std::unique_ptr<kv::server::ServerClock> MakeClock(const StoreFlags& flags) {
  if (!flags.clockFile.empty()) return std::make_unique<kv::server::FileClock>(flags.clockFile);
  return std::make_unique<kv::server::SystemClock>();
}

std::optional<kv::CheckKeys> LoadCheckKeys(const std::string& path) {
  // At most 65536 bytes are accepted; a larger file is refused with a message of its own.
  kv::FileText file = kv::ReadFileUpTo(path, 64 * 1024);
  if (!file.text) {
    Refuse("cannot read the check keys: " + (file.tooLarge ? path + " is too large" : file.error));
    return std::nullopt;
  }
  std::string error;
  auto keys = kv::ReadCheckKeys(*file.text, &error);
  if (!keys) Refuse(path + " holds no check keys: " + error);
  return keys;
}

// Settings, address, TLS pair and keys are all checked before the store is opened, so a refused
// start creates no data directory. The store, clock, scripts and router are declared before the
// server that relies on them, and so are destroyed after it; keep that order.
int Serve(const StoreFlags& storeFlags, const ServeFlags& flags) {
  auto config = LoadConfig(storeFlags);
  if (!config) return kRefused;
  if (flags.listen) config->listen = *flags.listen;
  if (flags.cert) config->certFile = *flags.cert;
  if (flags.key) config->keyFile = *flags.key;
  if (flags.checkKeys) config->checkKeysFile = *flags.checkKeys;
  if (flags.threads) config->threads = *flags.threads;
  auto listen = kv::server::ParseListen(config->listen);
  if (!listen) return Refuse("--listen " + config->listen + " is not HOST:PORT (such as 127.0.0.1:8080)");
  // True when exactly one of the two is set. The parser already pairs the flags, but a
  // configuration file can still name one without the other.
  if (config->certFile.empty() != config->keyFile.empty()) {
    return Refuse("--cert and --key go together: TLS needs both, plain HTTP neither");
  }
  const std::string keysPath =
      config->checkKeysFile.empty() ? kv::DevelopmentCheckKeysPath() : config->checkKeysFile;
  auto keys = LoadCheckKeys(keysPath);
  if (!keys) return kRefused;
  // Logged after the keys have loaded, so the notice never precedes a refusal over those same
  // keys.
  if (config->checkKeysFile.empty()) LogEvent("notice", "serving with the development check keys");

  auto store = OpenConfiguredStore(*config);
  if (!store) return kFailed;
  auto clock = MakeClock(storeFlags);

  kv::server::ScriptSettings settings;
  settings.keys = std::move(*keys);
  // Copied, not moved: the HTTP options below still read config.
  settings.config = *config;
  settings.log = [](const std::string& line) { LogEvent("error", line); };
  kv::server::Scripts scripts(*store, *clock, std::move(settings));
  kv::server::Router router;
  scripts.AddTo(router);

  kv::server::HttpOptions options;
  options.host = listen->host;
  // May be 0, in which case the system picks a port; the one to tell others is server.Port() after
  // Start.
  options.port = listen->port;
  options.threads = config->threads;
  options.certFile = config->certFile;
  options.keyFile = config->keyFile;
  options.limits = config->limits;
  // Passed without LogEvent's wrapping, so the server's lines are printed as they come, under the
  // same mutex as the other events.
  options.logLine = ErrorLine;
  kv::server::HttpServer server(options, router);
  std::string error;
  if (!server.Start(&error)) {
    std::cerr << "kickvale-server: cannot serve on " << config->listen << ": " << error << '\n';
    return kFailed;
  }
  // Told only once SIGTERM is caught: a test that stops the server as soon
  // as it listens still sees it finish its requests and exit 0.
  server.RunUntilSignal([&server] {
    // The flush matters: standard output into a pipe is buffered, and a test waiting to read the
    // port would otherwise hang.
    std::cout << nlohmann::json{{"event", "listening"}, {"port", server.Port()}}.dump() << '\n' << std::flush;
  });
  LogEvent("stopped", "the requests in flight are answered");
  return 0;
}

// The status from the admin call becomes the process's exit status unchanged; a failure leaves
// standard output empty.
int ReportAdmin(const kv::server::AdminResult& result) {
  if (result.exitStatus == 0) {
    std::cout << result.out << '\n' << std::flush;
  } else {
    std::cerr << "kickvale-server: " << result.error << '\n';
  }
  return result.exitStatus;
}

// The game program beside this one, as the build and an install lay them out.
fs::path DefaultGame() {
  std::error_code error;
  // The link gives the real path of the running program, whatever the working directory:
  // /opt/kv/bin/kickvale-server leads to /opt/kv/bin/kickvale. If it can't be read, the bare name
  // is returned, which the seed command's access check looks up in the working directory.
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return "kickvale";
  return self.parent_path() / "kickvale";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"The Kickvale game server"};
  // Exactly one command must be given, so at most one of the parsed() branches below applies.
  cli.require_subcommand(1);

  StoreFlags storeFlags;
  ServeFlags serveFlags;
  CLI::App* serve = cli.add_subcommand("serve", "Answer the game's scripts over HTTP");
  AddStoreFlags(*serve, storeFlags);
  serve->add_option("--listen", serveFlags.listen, "HOST:PORT to accept on (port 0: any free one; default 127.0.0.1:8080)");
  auto* cert = serve->add_option("--cert", serveFlags.cert, "TLS certificate (PEM); with --key, HTTPS")
                   ->check(CLI::ExistingFile);
  auto* key = serve->add_option("--key", serveFlags.key, "TLS private key (PEM)")->check(CLI::ExistingFile);
  // Needed in both directions: each call alone would still let the other flag stand by itself.
  cert->needs(key);
  key->needs(cert);
  serve->add_option("--check-keys", serveFlags.checkKeys,
                    "The check keys the game's requests are verified with (default: the development keys)")
      ->check(CLI::ExistingFile);
  serve->add_option("--threads", serveFlags.threads, "Threads that serve requests (1 to 64; default 16)")
      ->check(kv::flag_checks::WholeNumberIn(1, 64));

  CLI::App* admin = cli.add_subcommand("admin", "Change the store a server runs on");
  admin->require_subcommand(1);
  StoreFlags adminFlags;
  AddStoreFlags(*admin, adminFlags);
  // Shared by grant, ban and unban, which is sound because one admin command is accepted per run.
  std::string device;
  long long amount = 0;
  int currency = 0;
  CLI::App* grant = admin->add_subcommand("grant", "Grant a device currency, delivered at its next check-in");
  grant->add_option("DEVICE", device, "The device id")->required();
  grant->add_option("AMOUNT", amount, "How much (1 to 2147483647)")
      ->required()
      ->check(kv::flag_checks::WholeNumberIn(1, kv::server::kMostGrantAmount));
  grant->add_option("--currency", currency, "0: gold (default), 1: the second currency, up to 9")
      ->check(kv::flag_checks::WholeNumberIn(0, kv::server::kMaxCurrency));
  std::string tuneName, tuneValue;
  CLI::App* tune = admin->add_subcommand("tune", "Set the value a tuning variable is given");
  tune->add_option("NAME", tuneName, "The variable (the configuration's \"tunes\")")->required();
  tune->add_option("VALUE", tuneValue, "Its value")->required();
  CLI::App* ban = admin->add_subcommand("ban", "Ban a device: its reports, claims and posts are refused");
  ban->add_option("DEVICE", device, "The device id")->required();
  CLI::App* unban = admin->add_subcommand("unban", "Lift a device's ban");
  unban->add_option("DEVICE", device, "The device id")->required();
  CLI::App* stats = admin->add_subcommand("stats", "Print the store's counts");
  // The store's flags may come before or after the admin command's words.
  for (CLI::App* command : {grant, tune, ban, unban, stats}) command->fallthrough();

  CLI::App* seed = cli.add_subcommand("seed", "Fill the pool with matches of the game's headless bots");
  StoreFlags seedFlags;
  AddStoreFlags(*seed, seedFlags);
  int matches = 0;
  std::string game;
  int parallel = 3;
  seed->add_option("--matches", matches, "How many matches to play (1 to 10000)")
      ->required()
      ->check(kv::flag_checks::WholeNumberIn(1, 10000));
  seed->add_option("--game", game, "The kickvale program (default: the one beside this program)")
      ->check(CLI::ExistingFile);
  seed->add_option("--parallel", parallel, "Matches played at once (1 to 16; default 3)")
      ->check(kv::flag_checks::WholeNumberIn(1, 16));

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // cli.exit prints the help or the error. Help gives 0; the library's various error codes are
    // all folded into 2.
    return cli.exit(e) == 0 ? 0 : kRefused;
  }

  if (serve->parsed()) return Serve(storeFlags, serveFlags);

  if (admin->parsed()) {
    auto config = LoadConfig(adminFlags);
    if (!config) return kRefused;
    auto store = OpenConfiguredStore(*config);
    if (!store) return kFailed;
    const std::int64_t now = MakeClock(adminFlags)->Now();
    if (grant->parsed()) return ReportAdmin(kv::server::AdminGrant(*store, now, device, amount, currency));
    if (tune->parsed()) return ReportAdmin(kv::server::AdminTune(*store, *config, tuneName, tuneValue));
    if (ban->parsed()) return ReportAdmin(kv::server::AdminBan(*store, now, device, true));
    // Lifting a ban is the same call as setting one, with false as its last argument.
    if (unban->parsed()) return ReportAdmin(kv::server::AdminBan(*store, now, device, false));
    if (stats->parsed()) return ReportAdmin(kv::server::AdminStats(*store));
  }

  if (seed->parsed()) {
    auto config = LoadConfig(seedFlags);
    if (!config) return kRefused;
    auto store = OpenConfiguredStore(*config);
    if (!store) return kFailed;
    auto clock = MakeClock(seedFlags);
    // No keys are set here, unlike in Serve: seeding makes no router or HTTP server and hands the
    // Scripts object straight to Seed.
    kv::server::ScriptSettings settings;
    settings.config = *config;
    settings.log = [](const std::string& line) { LogEvent("error", line); };
    kv::server::Scripts scripts(*store, *clock, std::move(settings));
    kv::server::SeedOptions options;
    options.matches = matches;
    options.game = game.empty() ? DefaultGame() : fs::path(game);
    options.parallel = parallel;
    // Another seeding plays other matches: the seeds follow the clock.
    options.firstSeed = clock->Now();
    // ExistingFile has checked that a --game path exists, not that it may be executed, and the
    // default path hasn't been checked at all. Testing here gives one clear refusal before any
    // match is started.
    if (::access(options.game.c_str(), X_OK) != 0) {
      return Refuse("the game " + options.game.string() + " is not a program that can be run (see --game)");
    }
    auto result = kv::server::Seed(scripts, options, [](const std::string& line) { LogEvent("seed", line); });
    std::cout << nlohmann::json{{"event", "seeded"},
                                {"stored", result.stored},
                                {"refused", result.refused},
                                {"failed", result.failed}}
                     .dump()
              << '\n'
              << std::flush;
    // One stored match is enough for success: of 10 matches, 1 stored and 9 failed exits 0, while
    // none stored exits 1.
    return result.stored > 0 || matches == 0 ? 0 : kFailed;
  }
  return kRefused;
}
