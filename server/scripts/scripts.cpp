/*
 * Binds each script to its path on the router and holds the steps the scripts share. A handler
 * takes a Request and returns a finished Answer; when a store call fails it hands the message to
 * StoreFailed, and RefuseBanned gives it a ready refusal to return early.
 */
#include "server/scripts/scripts.h"

#include "engine/text.h"
#include "server/scripts/fields.h"

namespace kv::server {

Scripts::Scripts(Store& store, const ServerClock& clock, ScriptSettings settings)
    : store_(store), clock_(clock), settings_(std::move(settings)) {}

void Scripts::AddTo(Router& router) const {
  // Ties a member function to this object, so that handlers of the class fit the router's plain
  // call with a request.
  auto bind = [this](Answer (Scripts::*script)(const Request&) const) {
    return [this, script](const Request& request) { return (this->*script)(request); };
  };
  const std::string folder(kFolder);
  router.Add("GET", folder + "firstScript.php", bind(&Scripts::FirstScript));
  router.Add("GET", folder + "checkUnlocks.php", bind(&Scripts::CheckUnlocks));
  router.Add("POST", folder + "GameReport.php", bind(&Scripts::GameReport));
  router.Add("POST", folder + "GameRetrieve.php", bind(&Scripts::GameRetrieve));
  router.Add("GET", folder + "claiming.php", bind(&Scripts::Claiming));
  router.Add("GET", folder + "friends.php", bind(&Scripts::Friends));
  router.Add("GET", folder + "AddWins.php", bind(&Scripts::AddWins));
  router.Add("GET", folder + "GetWins.php", bind(&Scripts::GetWins));
  router.Add("GET", folder + "FeaturedPlayer.php", bind(&Scripts::FeaturedPlayer));
  router.Add("POST", "/System/Soards.php", bind(&Scripts::Soards));
  router.Add("GET", "/System/TopScores.php", bind(&Scripts::TopScores));
  router.Add("GET", "/health", bind(&Scripts::Health));
}

// The time, for the game's clock: the whole query is the device id.
Answer Scripts::FirstScript(const Request& request) const {
  if (!IsDeviceId(request.query)) return Refused(400, "the query is not a device id");
  Answer answer;
  answer.body = "1:" + FormatInt(clock_.Now());
  return answer;
}

Answer Scripts::Health(const Request&) const {
  std::string error;
  // Asks the store instead of answering at once, so a failing store turns the answer into a 503.
  auto version = store_.SchemaVersion(&error);
  if (!version) return StoreFailed("health", error);
  Answer answer;
  answer.body = "ok";
  return answer;
}

Answer Scripts::StoreFailed(std::string_view what, const std::string& error) const {
  // The store's message goes to the log alone. StoreRecord in seed.cpp relies on the 503 to tell
  // this case from a refusal.
  if (settings_.log) settings_.log(std::string(what) + ": the store failed: " + error);
  return Refused(503, "the store is not available");
}

std::optional<Answer> Scripts::RefuseBanned(std::string_view deviceId) const {
  std::string error;
  auto device = store_.FindDevice(deviceId, &error);
  // Tested before the device: a failed lookup must not pass for an unknown device, which may act.
  if (!error.empty()) return StoreFailed("a ban check", error);
  if (device && device->banned) return Refused(403, "the device is banned");
  return std::nullopt;
}

}  // namespace kv::server
