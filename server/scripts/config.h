// The server's configuration: a JSON file (all keys optional, unknown keys
// refused so a misspelt one is noticed) over the defaults below; the
// program's flags override the file. Example: config/server/kickvale-server.json.
//
//   {
//     "listen": "127.0.0.1:8080", "store": "sqlite", "database": "",
//     "dataDir": "", "cert": "", "key": "", "checkKeys": "", "threads": 16,
//     "limits": {"maxBodyBytes": 65536, "maxTargetBytes": 8192,
//                "maxHeaderBytes": 16384, "maxFields": 64, "idleSeconds": 30},
//     "prizeIntervalSeconds": 3600,
//     "scoreRate": {"windowSeconds": 60, "maxPosts": 240},
//     "tunes": [{"name": "TuneWind", "default": 0.7}]
//   }
//
// "tunes" lists the game's tuning variables in the order the game defines
// them, each with its default: checkUnlocks answers one value per variable
// in this order (the operator's, set with `admin tune`, or the default). A
// number default makes a numeric variable, a text default a text one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/http/http_server.h"

namespace kv::server {

struct TuneVariable {
  std::string name;
  std::string defaultValue;  // as it is answered: "0.7"
  bool isText = false;
};

struct ScoreRate {
  std::int64_t windowSeconds = 60;
  // A match posts a score per kick and per goal (two a kick at most), and
  // a long match with overtimes has some 60 kicks: 240 a minute is a
  // device playing flat out, not one flooding the boards.
  int maxPosts = 240;
};

struct ServerConfig {
  std::string listen = "127.0.0.1:8080";
  std::string store = "sqlite";
  std::string database;  // libpq conninfo for "postgres"
  std::string dataDir;
  std::string certFile;
  std::string keyFile;
  std::string checkKeysFile;  // empty: the development keys
  // Handlers wait on durable commits, so more threads than cores keep
  // lookups from queueing behind writes.
  int threads = 16;
  HttpLimits limits;
  std::int64_t prizeIntervalSeconds = 3600;
  ScoreRate scoreRate;
  std::vector<TuneVariable> tunes = {{"TuneWind", "0.7", false}};
};

// The largest configuration file read.
inline constexpr std::size_t kMaxConfigBytes = 64 * 1024;

// `base` with the file's keys over it. Null, with the reason in `error`,
// for text that is not a JSON object, an unknown key, or a value of the
// wrong kind or out of its range.
std::optional<ServerConfig> ReadServerConfig(std::string_view text, const ServerConfig& base,
                                             std::string* error);

// "HOST:PORT" ("[::1]:8080" for IPv6); null when it is not one.
struct ListenAddress {
  std::string host;
  std::uint16_t port = 0;
};
std::optional<ListenAddress> ParseListen(std::string_view text);

// Whether `value` may be answered for the variable: a number for a numeric
// one; for a text one, text without ":" (the answer's separator) or
// control characters, at most kMaxTuneValueBytes.
inline constexpr std::size_t kMaxTuneValueBytes = 256;
bool IsTuneValue(const TuneVariable& variable, std::string_view value);
// The configured variable of that name, or null.
const TuneVariable* FindTune(const ServerConfig& config, std::string_view name);

}  // namespace kv::server
