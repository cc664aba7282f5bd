// The regions' weekly board and the featured player.
//
// AddWins: one win for the region "Group"; proved by "scra" over the device
// id, the region and the rolling secret, and by the secret itself, which
// must be the device's current or previous one (two wins reported at once
// both count). The answer is the new secret, the whole body.
//
// GetWins: NEW_SECRET~THIS_WEEK~LAST_WEEK, each week "region,wins" for all
// four regions joined by ";", most wins first (ties: the lower region).
// Weeks start on Sunday at 00:00 UTC, by the server's clock.
//
// FeaturedPlayer: last week's device with the most wins, as
// NAME~LEVEL~S1~S2~S3~S4~S5 with the five statistics of FeaturedStats in
// that order (the game shows the third with "%"). Its name and level are
// those of its latest match in the pool (else its "level" board entry).
// When nobody won last week there is no featured player: a 404, which the
// game shows as "try later".
#include <algorithm>
#include <array>

#include "engine/text.h"
#include "server/scripts/fields.h"
#include "server/scripts/scripts.h"

namespace kv::server {

namespace {

bool IsDigest(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool IsSecret(std::string_view text) {
  if (text.empty() || text.size() > 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

// The featured name travels in a "~"-separated answer as plain text.
std::string WithoutTildes(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c != '~') out += c;
  }
  return out.empty() ? std::string("Player") : out;
}

}  // namespace

std::string Scripts::Standings(std::int64_t weekStart, std::string* error) const {
  auto week = store_.WeekStandings(weekStart, error);
  if (!week) return {};
  std::array<RegionWins, kRegions> all{};
  for (int region = 0; region < kRegions; ++region) all[region] = {region, 0};
  for (const RegionWins& entry : *week) {
    if (entry.region >= 0 && entry.region < kRegions) all[entry.region].wins = entry.wins;
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const RegionWins& a, const RegionWins& b) { return a.wins > b.wins; });
  std::string out;
  for (const RegionWins& entry : all) {
    if (!out.empty()) out += ";";
    out += FormatInt(entry.region) + "," + FormatInt(entry.wins);
  }
  return out;
}

Answer Scripts::AddWins(const Request& request) const {
  const std::string* user = FieldOf(request, "UserID");
  const std::string* scra = FieldOf(request, "scra");
  const std::string* secret = FieldOf(request, "Secret");
  const std::string* groupText = FieldOf(request, "Group");
  if (!user || !IsDeviceId(*user)) return Refused(400, "UserID is not a device id");
  if (!scra || !IsDigest(*scra)) return Refused(400, "scra is not a digest");
  if (!secret || !IsSecret(*secret)) return Refused(400, "Secret is not a secret");
  auto group = groupText ? WholeNumber(*groupText, 0, kRegions - 1) : std::nullopt;
  if (!group) return Refused(400, "Group is not a region");
  if (*scra != AddWinsScra(settings_.keys, *user, static_cast<std::int32_t>(*group), *secret)) {
    return Refused(403, "scra is wrong");
  }
  if (auto banned = RefuseBanned(*user)) return *banned;

  std::string error;
  auto renewed = store_.RenewSecret(*user, *secret, &error);
  if (!renewed) return error.empty() ? Refused(403, "the secret is not the device's") : StoreFailed("AddWins", error);
  if (!store_.AddWin(*user, static_cast<int>(*group), WeekStart(clock_.Now()), &error)) {
    return StoreFailed("AddWins", error);
  }
  Answer answer;
  answer.body = *renewed;
  return answer;
}

Answer Scripts::GetWins(const Request& request) const {
  const std::string* user = FieldOf(request, "UserID");
  const std::string* scra = FieldOf(request, "scra");
  if (!user || !IsDeviceId(*user)) return Refused(400, "UserID is not a device id");
  if (!scra || !IsDigest(*scra)) return Refused(400, "scra is not a digest");
  if (*scra != GetWinsScra(settings_.keys, *user)) return Refused(403, "scra is wrong");

  std::string error;
  const std::int64_t thisWeek = WeekStart(clock_.Now());
  std::string now = Standings(thisWeek, &error);
  if (!error.empty()) return StoreFailed("GetWins", error);
  std::string last = Standings(thisWeek - kSecondsPerWeek, &error);
  if (!error.empty()) return StoreFailed("GetWins", error);
  auto secret = store_.RotateSecret(*user, &error);
  if (!secret) {
    return error.empty() ? Refused(403, "the device has not checked in") : StoreFailed("GetWins", error);
  }
  Answer answer;
  answer.body = *secret + "~" + now + "~" + last;
  return answer;
}

Answer Scripts::FeaturedPlayer(const Request&) const {
  std::string error;
  const std::int64_t lastWeek = WeekStart(clock_.Now()) - kSecondsPerWeek;
  auto top = store_.TopDeviceOfWeek(lastWeek, &error);
  if (!error.empty()) return StoreFailed("FeaturedPlayer", error);
  if (!top) return Refused(404, "nobody won last week");

  std::string name = "Player";
  std::int64_t level = 1;
  auto record = store_.LatestRecordOfDevice(top->deviceId, &error);
  if (!error.empty()) return StoreFailed("FeaturedPlayer", error);
  if (record) {
    name = record->name;
    level = record->level;
  } else {
    auto board = store_.ScoreOf(top->deviceId, kSystemName, kLevelBoard, &error);
    if (!error.empty()) return StoreFailed("FeaturedPlayer", error);
    if (board) {
      name = board->name;
      level = std::clamp<std::int64_t>(board->score, 1, kMaxLevel);
    }
  }

  FeaturedStats stats;
  stats.weekWins = top->wins;
  auto total = store_.TotalWinsOfDevice(top->deviceId, &error);
  if (!total) return StoreFailed("FeaturedPlayer", error);
  auto week = store_.WeekStandings(lastWeek, &error);
  if (!week) return StoreFailed("FeaturedPlayer", error);
  auto matches = store_.CountRecordsOfDevice(top->deviceId, &error);
  if (!matches) return StoreFailed("FeaturedPlayer", error);
  auto friends = store_.CountEnteredCode(top->deviceId, &error);
  if (!friends) return StoreFailed("FeaturedPlayer", error);
  stats.totalWins = *total;
  std::int64_t allWins = 0;
  for (const RegionWins& entry : *week) allWins += entry.wins;
  stats.weekShare = allWins > 0 ? (top->wins * 100 + allWins / 2) / allWins : 0;
  stats.poolMatches = *matches;
  stats.friends = *friends;

  Answer answer;
  answer.body = WithoutTildes(name) + "~" + FormatInt(level) + "~" + FormatInt(stats.weekWins) + "~" +
                FormatInt(stats.totalWins) + "~" + FormatInt(stats.weekShare) + "~" + FormatInt(stats.poolMatches) +
                "~" + FormatInt(stats.friends);
  return answer;
}

}  // namespace kv::server
