/*
 * Carries out one operator command on the store and packs the outcome as an exit status with
 * either a JSON line or a reason. The commands that write check their arguments first, so a
 * refused value (status 2) leaves the store untouched. An error from the store itself gives status
 * 1 and carries the store's own text.
 */
#include "server/scripts/admin.h"

#include <nlohmann/json.hpp>

#include "server/scripts/fields.h"

namespace kv::server {

namespace {

AdminResult Refuse(std::string why) { return {2, "", std::move(why)}; }
AdminResult Failed(std::string why) { return {1, "", "the store failed: " + std::move(why)}; }
AdminResult Done(const nlohmann::json& line) { return {0, line.dump(), ""}; }

}  // namespace

AdminResult AdminGrant(Store& store, std::int64_t now, std::string_view deviceId, std::int64_t amount,
                       int currency) {
  if (!IsDeviceId(deviceId)) return Refuse("the device id is letters, digits, \"_\" and \".\"");
  // The cap matches the largest sum CheckUnlocks answers: a bigger grant of another currency would
  // not fit even an empty sum and would wait at every check-in.
  if (amount < 1 || amount > kMostGrantAmount) return Refuse("the amount is a whole number from 1 to 2147483647");
  // CheckUnlocks skips currencies outside its range, so a grant of one would stay pending.
  if (currency < kGold || currency > kMaxCurrency) return Refuse("the currency is 0 (gold) to 9");
  std::string error;
  auto id = store.AddGrant(deviceId, currency, amount, now, &error);
  if (!id) return Failed(error);
  return Done({{"event", "granted"}, {"grant", *id}, {"device", deviceId}, {"currency", currency},
               {"amount", amount}});
}

AdminResult AdminTune(Store& store, const ServerConfig& config, std::string_view name, std::string_view value) {
  // Only configured names are accepted, because TuneValues walks the configuration and would pass
  // over a stored name it does not list.
  const TuneVariable* variable = FindTune(config, name);
  if (!variable) {
    std::string known;
    for (const TuneVariable& v : config.tunes) known += (known.empty() ? "" : ", ") + v.name;
    return Refuse("the game has no tuning variable " + std::string(name) + " (it has: " + known + ")");
  }
  // TuneValues joins the values with ":", so a text value holding one would shift those after it.
  // The same test runs again when answering, in case the configuration has changed.
  if (!IsTuneValue(*variable, value)) {
    return Refuse(variable->isText ? "the value may not hold \":\" or control characters, nor be over 256 bytes"
                                   : "the value of " + variable->name + " is a number, such as 0.7");
  }
  std::string error;
  if (!store.SetTune(name, value, &error)) return Failed(error);
  return Done({{"event", "tuned"}, {"name", name}, {"value", value}});
}

AdminResult AdminBan(Store& store, std::int64_t now, std::string_view deviceId, bool banned) {
  if (!IsDeviceId(deviceId)) return Refuse("the device id is letters, digits, \"_\" and \".\"");
  std::string error;
  if (!store.SetBanned(deviceId, banned, now, &error)) return Failed(error);
  return Done({{"event", banned ? "banned" : "unbanned"}, {"device", deviceId}});
}

AdminResult AdminStats(Store& store) {
  std::string error;
  auto stats = store.Stats(&error);
  if (!stats) return Failed(error);
  return Done({{"event", "stats"},
               {"store", store.Kind()},
               {"schemaVersion", stats->schemaVersion},
               {"devices", stats->devices},
               {"bannedDevices", stats->bannedDevices},
               {"records", stats->records},
               {"pendingGrants", stats->pendingGrants},
               {"deliveredGrants", stats->deliveredGrants},
               {"friendLinks", stats->friendLinks},
               {"tunes", stats->tunes},
               {"scores", stats->scores},
               {"wins", stats->wins}});
}

}  // namespace kv::server
