// The scripts the game calls, each a handler on the Router over the Store:
//
//   GET  /System/Kickvale/firstScript.php?DEVICE   the server time
//   GET  /System/Kickvale/checkUnlocks.php         check-in: grants, status, tunes
//   POST /System/Kickvale/GameReport.php           a match into the pool
//   POST /System/Kickvale/GameRetrieve.php         an opponent from the pool
//   GET  /System/Kickvale/claiming.php             a timed prize
//   GET  /System/Kickvale/friends.php              entering a friend code
//   GET  /System/Kickvale/AddWins.php              a win for a region
//   GET  /System/Kickvale/GetWins.php              the regions' standings
//   GET  /System/Kickvale/FeaturedPlayer.php       last week's top winner
//   POST /System/Soards.php                        a score on a board
//   GET  /System/TopScores.php                     a board's best scores
//   GET  /health                                   the store answers
//
// What each does is in its own file: check_in.cpp, pool.cpp, prizes.cpp
// (claiming, friends), wins.cpp (AddWins, GetWins, FeaturedPlayer),
// scores.cpp (Soards, TopScores).
//
// A request whose fields do not read, whose check value is wrong, or that
// a banned device makes where bans apply (reports, claims, friends, wins,
// scores) is refused with a 4xx answer whose body starts with "0" (fields.h)
// and changes nothing in the store.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/http/router.h"
#include "server/scripts/clock.h"
#include "server/scripts/config.h"
#include "server/store/store.h"
#include "sim/check_values.h"

namespace kv::server {

// The game's name on the server: its folder and its match pool.
inline constexpr std::string_view kSystemName = "Kickvale";
inline constexpr std::string_view kFolder = "/System/Kickvale/";

// The boards of the game (a score's "cat"), and the one whose score is a
// high score, the player's level; the others are counters.
inline constexpr int kBoards = 7;
inline constexpr int kLevelBoard = 3;
// The levels a player can have.
inline constexpr int kMaxLevel = 100;
// Further records of one player a retrieve with an id answers, and their
// separator.
inline constexpr int kMoreRecords = 3;
inline constexpr std::string_view kRecordsSeparator = ",,,,,,,,";
// The game reports a match only when its action log is longer than this:
// a shorter one has too few kicks to be an opponent.
inline constexpr std::size_t kMinActionForReporting = 100;
// The most entries TopScores answers.
inline constexpr int kMaxTopScores = 100;
// Regions: 0 West, 1 North, 2 East, 3 South.
inline constexpr int kRegions = 4;

struct ScriptSettings {
  CheckKeys keys;
  ServerConfig config;
  // Where failures of the store are told (one line, no newline); null: nowhere.
  std::function<void(const std::string&)> log;
};

// A reported match, as GameReport's form carries it.
struct ReportFields {
  std::string deviceId;
  std::string name;  // decoded
  int level = 1;
  int mode = 1;
  int seed = 1;
  std::string prefix;
  std::string action;
};

// The five statistics the featured player is shown with.
struct FeaturedStats {
  std::int64_t weekWins = 0;     // wins reported last week
  std::int64_t totalWins = 0;    // wins reported over all weeks
  std::int64_t weekShare = 0;    // percent of all last week's wins that were the player's
  std::int64_t poolMatches = 0;  // the player's matches in the pool
  std::int64_t friends = 0;      // players who entered the player's friend code
};

class Scripts {
 public:
  Scripts(Store& store, const ServerClock& clock, ScriptSettings settings);

  // Adds every script (and /health) to the router; the handlers refer to
  // this object, which must outlive the router's use.
  void AddTo(Router& router) const;

  Answer FirstScript(const Request& request) const;
  Answer CheckUnlocks(const Request& request) const;
  Answer GameReport(const Request& request) const;
  Answer GameRetrieve(const Request& request) const;
  Answer Claiming(const Request& request) const;
  Answer Friends(const Request& request) const;
  Answer AddWins(const Request& request) const;
  Answer GetWins(const Request& request) const;
  Answer FeaturedPlayer(const Request& request) const;
  Answer Soards(const Request& request) const;
  Answer TopScores(const Request& request) const;
  Answer Health(const Request& request) const;

  // Checks a reported match as GameReport does (the record parses with the
  // game's parsers and could have been played; the fields in range; the
  // device not banned) and stores it: the record's id, or null with the
  // refusal (its status and reason) in `refusal`. The seed command stores
  // its bots' matches through here too.
  std::optional<std::int64_t> Report(const ReportFields& report, Answer* refusal) const;

 private:
  // The opponent a retrieve of a new match gets: near the asker's level
  // and ball (pool.cpp); none when the pool has no record of another.
  std::optional<Record> FairRecord(std::string_view deviceId, int level, std::string* error) const;
  // A store call failed: the log line, and the answer for the client.
  Answer StoreFailed(std::string_view what, const std::string& error) const;
  // Null when the device may act; else the refusal (banned, or the store
  // failed).
  std::optional<Answer> RefuseBanned(std::string_view deviceId) const;
  std::string TuneValues() const;
  std::string Standings(std::int64_t weekStart, std::string* error) const;
  std::optional<Answer> CheckInGrant(std::string_view deviceId) const;

  Store& store_;
  const ServerClock& clock_;
  ScriptSettings settings_;
};

}  // namespace kv::server
