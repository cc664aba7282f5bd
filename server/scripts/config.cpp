/*
 * Turns the text of a configuration file into a checked ServerConfig. ReadServerConfig parses the
 * JSON, refuses unknown keys, then reads each section over a copy of the base, so a key left out
 * keeps the base's value and a failure hands back nothing half read. The JSON helpers share one
 * convention: they return false with the reason in the caller's string, and the first failure ends
 * the read. ParseListen, IsTuneValue and FindTune need no JSON and keep no state, so they can be
 * called on their own.
 */
#include "server/scripts/config.h"

#include <nlohmann/json.hpp>

#include "engine/text.h"

namespace kv::server {

namespace {

using Json = nlohmann::json;

bool IsTuneName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Reads one member into `out` when present; false (with the reason) when
// it is of the wrong kind or outside [least, most].
template <class T>
bool ReadWhole(const Json& object, const char* key, std::int64_t least, std::int64_t most, T& out,
               std::string& error) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  // A literal such as 5.0 parses as a floating-point number, so it is refused here although its
  // value is whole.
  if (!it->is_number_integer()) {
    error = std::string("\"") + key + "\" is not a whole number";
    return false;
  }
  // A number above the int64 range would turn negative when converted, so an unsigned value over
  // `most` becomes most + 1 and fails the range check: with a `most` of 64, 18446744073709551615
  // becomes 65. This needs a `most` that is not negative and lies below the int64 maximum.
  std::int64_t value = it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(most)
                           ? most + 1
                           : it->get<std::int64_t>();
  if (value < least || value > most) {
    error = std::string("\"") + key + "\" is not within " + FormatInt(least) + " to " + FormatInt(most);
    return false;
  }
  out = static_cast<T>(value);
  return true;
}

bool ReadText(const Json& object, const char* key, std::string& out, std::string& error) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_string()) {
    error = std::string("\"") + key + "\" is not a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// The keys given here have to include each one its section reads: a key that is read but not
// listed would make the whole configuration fail.
bool OnlyKeys(const Json& object, std::initializer_list<std::string_view> keys, std::string_view where,
              std::string& error) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (std::string_view key : keys) known = known || it.key() == key;
    if (!known) {
      error = "unknown key \"" + it.key() + "\"" + (where.empty() ? "" : " in \"" + std::string(where) + "\"");
      return false;
    }
  }
  return true;
}

// The list read replaces `out` whole rather than adding to it, and only once each entry has
// passed; an empty array therefore leaves no tunes at all.
bool ReadTunes(const Json& list, std::vector<TuneVariable>& out, std::string& error) {
  if (!list.is_array()) {
    error = "\"tunes\" is not a list";
    return false;
  }
  std::vector<TuneVariable> tunes;
  for (const Json& entry : list) {
    if (!entry.is_object() || !OnlyKeys(entry, {"name", "default"}, "tunes", error)) {
      // OnlyKeys gives its own reason for an unknown key, so an empty reason means the entry was
      // not an object. That works only while `error` is empty on entry.
      if (error.empty()) error = "an entry of \"tunes\" is not an object";
      return false;
    }
    auto name = entry.find("name");
    auto value = entry.find("default");
    if (name == entry.end() || !name->is_string() || !IsTuneName(name->get<std::string>())) {
      error = "an entry of \"tunes\" has no name of letters, digits and \"_\"";
      return false;
    }
    TuneVariable variable;
    variable.name = name->get<std::string>();
    if (value != entry.end() && value->is_number()) {
      double number = value->get<double>();
      variable.defaultValue = FormatFloat(static_cast<float>(number));
    } else if (value != entry.end() && value->is_string()) {
      variable.isText = true;
      variable.defaultValue = value->get<std::string>();
    } else {
      error = "the tune " + variable.name + " has no default (a number or a text)";
      return false;
    }
    if (!IsTuneValue(variable, variable.defaultValue)) {
      error = "the tune " + variable.name + "'s default cannot be answered (a \":\", a control character or too long)";
      return false;
    }
    // FindTune returns the first match, so a second entry of the same name could never be found by
    // name.
    for (const TuneVariable& other : tunes) {
      if (other.name == variable.name) {
        error = "the tune " + variable.name + " is listed twice";
        return false;
      }
    }
    tunes.push_back(std::move(variable));
  }
  out = std::move(tunes);
  return true;
}

}  // namespace

std::optional<ServerConfig> ReadServerConfig(std::string_view text, const ServerConfig& base, std::string* error) {
  std::string why;
  auto fail = [&]() -> std::optional<ServerConfig> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (text.size() > kMaxConfigBytes) {
    why = "the configuration is larger than " + FormatInt(kMaxConfigBytes) + " bytes";
    return fail();
  }
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    why = "the configuration is not a JSON object";
    return fail();
  }
  if (!OnlyKeys(json,
                {"listen", "store", "database", "dataDir", "cert", "key", "checkKeys", "threads", "limits",
                 "prizeIntervalSeconds", "scoreRate", "tunes"},
                "", why)) {
    return fail();
  }
  ServerConfig config = base;
  // The chain stops at the first member that fails, so `why` holds that one's reason.
  bool ok = ReadText(json, "listen", config.listen, why) && ReadText(json, "store", config.store, why) &&
            ReadText(json, "database", config.database, why) && ReadText(json, "dataDir", config.dataDir, why) &&
            ReadText(json, "cert", config.certFile, why) && ReadText(json, "key", config.keyFile, why) &&
            ReadText(json, "checkKeys", config.checkKeysFile, why) &&
            ReadWhole(json, "threads", 1, 64, config.threads, why) &&
            ReadWhole(json, "prizeIntervalSeconds", 0, 366 * 86400, config.prizeIntervalSeconds, why);
  if (!ok) return fail();
  // Checked on the merged value, so a bad store or listen address in `base` is refused too, even
  // when the file names neither.
  if (config.store != "sqlite" && config.store != "postgres") {
    why = "\"store\" is neither \"sqlite\" nor \"postgres\"";
    return fail();
  }
  if (!ParseListen(config.listen)) {
    why = "\"listen\" is not HOST:PORT";
    return fail();
  }
  if (auto it = json.find("limits"); it != json.end()) {
    if (!it->is_object() || !OnlyKeys(*it, {"maxBodyBytes", "maxTargetBytes", "maxHeaderBytes", "maxFields",
                                            "idleSeconds"},
                                      "limits", why)) {
      if (why.empty()) why = "\"limits\" is not an object";
      return fail();
    }
    HttpLimits& l = config.limits;
    ok = ReadWhole(*it, "maxBodyBytes", 1024, 16 << 20, l.maxBodyBytes, why) &&
         ReadWhole(*it, "maxTargetBytes", 256, 1 << 20, l.maxTargetBytes, why) &&
         ReadWhole(*it, "maxHeaderBytes", 1024, 1 << 20, l.maxHeaderBytes, why) &&
         ReadWhole(*it, "maxFields", 8, 4096, l.maxFields, why) &&
         ReadWhole(*it, "idleSeconds", 1, 3600, l.idleSeconds, why);
    if (!ok) return fail();
  }
  if (auto it = json.find("scoreRate"); it != json.end()) {
    if (!it->is_object() || !OnlyKeys(*it, {"windowSeconds", "maxPosts"}, "scoreRate", why)) {
      if (why.empty()) why = "\"scoreRate\" is not an object";
      return fail();
    }
    ok = ReadWhole(*it, "windowSeconds", 1, 86400, config.scoreRate.windowSeconds, why) &&
         ReadWhole(*it, "maxPosts", 1, 1000000, config.scoreRate.maxPosts, why);
    if (!ok) return fail();
  }
  if (auto it = json.find("tunes"); it != json.end() && !ReadTunes(*it, config.tunes, why)) return fail();
  if (error) error->clear();
  return config;
}

// Splits at the last colon, so "[::1]:8080" gives host "::1" and port 8080. An unbracketed
// "::1:8080" leaves colons in the host and is null. The host is not checked further, and port 0
// passes.
std::optional<ListenAddress> ParseListen(std::string_view text) {
  std::size_t colon = text.rfind(':');
  // An empty host, as in ":8080", is refused here, which also keeps host.front() below valid.
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string_view host = text.substr(0, colon);
  std::string_view port = text.substr(colon + 1);
  if (host.front() == '[') {
    if (host.size() < 3 || host.back() != ']') return std::nullopt;
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string_view::npos) {
    return std::nullopt;
  }
  // At most five digits keeps the value at 99999 or below before it is held against 65535; leading
  // zeros count, so "008080" is null.
  if (port.empty() || port.size() > 5) return std::nullopt;
  for (char c : port) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  auto number = ParseInt(port);
  if (!number || *number > 65535) return std::nullopt;
  return ListenAddress{std::string(host), static_cast<std::uint16_t>(*number)};
}

bool IsTuneValue(const TuneVariable& variable, std::string_view value) {
  if (value.size() > kMaxTuneValueBytes) return false;
  if (!variable.isText) {
    // A number as the game reads it: no sign of "+", no spaces.
    return !value.empty() && value.front() != '+' && ParseFloat(value).has_value();
  }
  // Read as unsigned so that bytes of 0x80 and up, as in UTF-8 text, are not taken for control
  // characters; an empty text passes.
  for (unsigned char c : value) {
    if (c == ':' || c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

// The pointer leads into config.tunes, so it holds only while that config lives and its list is
// not changed.
const TuneVariable* FindTune(const ServerConfig& config, std::string_view name) {
  for (const TuneVariable& variable : config.tunes) {
    if (variable.name == name) return &variable;
  }
  return nullptr;
}

}  // namespace kv::server
