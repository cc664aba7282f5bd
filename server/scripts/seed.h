// Opponents for a fresh server (kickvale-server seed): the game's own
// headless bots play matches, each written with the game's --record-out,
// and each record is stored through the same check a reported match
// passes (Scripts::Report), under a few generated players. The game is run
// as a program, the arguments passed as a list (no shell), one match a
// run, a few runs at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "server/scripts/scripts.h"

namespace kv::server {

struct SeedPlayer {
  std::string deviceId;
  std::string name;
  float skill = 0.5f;  // the bot's --bot
};

// The players the seed command plays as: bots from clumsy to sharp, their
// names drawn from two short lists by a fixed stream, so a second seeding
// adds to the same players.
std::vector<SeedPlayer> SeedPlayers();

struct SeedOptions {
  int matches = 0;
  std::filesystem::path game;  // the kickvale program
  int parallel = 3;
  std::int64_t firstSeed = 1;  // the game's --seed of the first match; one more per match
  int matchSeconds = 300;      // a run that takes longer is stopped and counted failed
};

struct SeedResult {
  int stored = 0;
  int refused = 0;  // records the check refused, and matches too short to report
  int failed = 0;   // runs of the game that ended without a record
};

// `log` gets one line per match (null: none).
SeedResult Seed(const Scripts& scripts, const SeedOptions& options,
                const std::function<void(const std::string&)>& log);

}  // namespace kv::server
