// Every script of the game server on arbitrary fields: the first byte picks
// the script, the rest is its query or form text. Whatever arrives, a
// script must answer (no crash, no hang), with a status it uses, a refusal
// must read as a failure (a body starting with "0"), and a refused request
// must leave the store as it was. The store is SQLite in a temporary
// directory, with one device checked in so the scripts reach past "who".
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "server/http/form.h"
#include "server/http/router.h"
#include "server/scripts/clock.h"
#include "server/scripts/scripts.h"
#include "server/store/store.h"
#include "sim/check_values.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

struct Stand {
  std::filesystem::path dir;
  std::unique_ptr<kv::server::Store> store;
  kv::server::SetClock clock{1736337600};
  std::unique_ptr<kv::server::Scripts> scripts;
  kv::server::Router router;

  Stand() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kickvale-scripts-fuzz-XXXXXX").string();
    Check(::mkdtemp(pattern.data()) != nullptr);
    dir = pattern;
    std::string error;
    store = kv::server::OpenStore("sqlite", dir, "", &error);
    Check(store != nullptr);
    kv::server::ScriptSettings settings;
    settings.keys.getWinsPieces = {"a", "b", "c", "d"};
    settings.keys.addWinsPieces = {"a", "b", "c", "d", "e"};
    settings.keys.claiming = {1, 0};
    settings.keys.friends = {1, 1, 0};
    settings.keys.soards = {1, 1, 1, 1, 0};
    scripts = std::make_unique<kv::server::Scripts>(*store, clock, settings);
    scripts->AddTo(router);
    Check(store->CheckInDevice("fuzz.1", clock.Now(), &error).has_value());
  }
  ~Stand() {
    store.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

struct Route {
  const char* method;
  const char* path;
};

constexpr Route kRoutes[] = {
    {"GET", "/System/Kickvale/firstScript.php"},  {"GET", "/System/Kickvale/checkUnlocks.php"},
    {"POST", "/System/Kickvale/GameReport.php"},  {"POST", "/System/Kickvale/GameRetrieve.php"},
    {"GET", "/System/Kickvale/claiming.php"},     {"GET", "/System/Kickvale/friends.php"},
    {"GET", "/System/Kickvale/AddWins.php"},      {"GET", "/System/Kickvale/GetWins.php"},
    {"GET", "/System/Kickvale/FeaturedPlayer.php"}, {"POST", "/System/Soards.php"},
    {"GET", "/System/TopScores.php"},
};

bool Same(const kv::server::StoreStats& a, const kv::server::StoreStats& b) {
  return a.devices == b.devices && a.records == b.records && a.pendingGrants == b.pendingGrants &&
         a.deliveredGrants == b.deliveredGrants && a.friendLinks == b.friendLinks && a.scores == b.scores &&
         a.wins == b.wins;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Stand stand;
  if (size == 0) return 0;
  const Route& route = kRoutes[data[0] % std::size(kRoutes)];
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  kv::server::Request request;
  request.method = route.method;
  request.path = route.path;
  std::vector<kv::server::Field> fields;
  std::string error;
  if (!kv::server::DecodeForm(text, kv::server::FormLimits{}, &fields, &error)) return 0;
  if (request.method == "GET") {
    request.query = std::string(text);
    request.queryFields = std::move(fields);
  } else {
    request.body = std::string(text);
    request.formFields = std::move(fields);
  }

  auto before = stand.store->Stats(&error);
  Check(before.has_value());
  kv::server::Answer answer = stand.router.Route(request);
  Check(answer.status == 200 || answer.status == 400 || answer.status == 403 || answer.status == 404 ||
        answer.status == 429);
  if (answer.status != 200) {
    Check(!answer.body.empty() && answer.body[0] == '0');
    auto after = stand.store->Stats(&error);
    Check(after.has_value() && Same(*before, *after));
  }
  return 0;
}
