// checkUnlocks.php, the game's check-in. The answer is either a grant or a
// status:
//
//   6:AMOUNT            gold waits (one grant)
//   9:GOLD,SECOND       gold and the second currency wait (one of each)
//   69 / 70:CODE:SECRET:TIME:TUNES...         once after a ban / its lifting
//   10:CODE:SECRET:TIME:0,A0,A1,...:DATA:TUNES...  other currencies wait
//   2:CODE:SECRET:ENTERED:TUNES...            players entered the device's code
//   3:CODE:SECRET:TIME:TUNES...               otherwise
//
// in that order of precedence. The game asks again at once after a grant,
// so gold comes first, a grant an answer, until a status closes the
// check-in. A grant is taken in the store as it is answered: it is
// delivered once (a lost answer loses it, it is never paid twice). A
// banned device's grants wait until the ban is lifted. TUNES are the
// game's tuning variables in the configuration's order.
#include <limits>

#include "engine/text.h"
#include "server/scripts/fields.h"
#include "server/scripts/scripts.h"

namespace kv::server {

namespace {

// The game reads an amount as a 32-bit integer.
constexpr std::int64_t kMostAmount = std::numeric_limits<std::int32_t>::max();
// Grants of one currency summed into one status answer, at most.
constexpr int kMostGrantsAnswered = 1000;

}  // namespace

std::string Scripts::TuneValues() const {
  std::string error;
  auto set = store_.Tunes(&error);
  if (!set && settings_.log) settings_.log("checkUnlocks: the tunes could not be read, defaults answered: " + error);
  std::string out;
  for (const TuneVariable& variable : settings_.config.tunes) {
    std::string value = variable.defaultValue;
    if (set) {
      for (const auto& [name, operatorValue] : *set) {
        // A value that cannot be answered (set before the variable changed
        // kind in the configuration) falls back to the default.
        if (name == variable.name && IsTuneValue(variable, operatorValue)) value = operatorValue;
      }
    }
    out += ":" + value;
  }
  return out;
}

// Gold waiting for a device that may receive it: the grant answer, taking
// it (and one grant of the second currency with it). Null when none waits.
std::optional<Answer> Scripts::CheckInGrant(std::string_view deviceId) const {
  std::string error;
  auto device = store_.FindDevice(deviceId, &error);
  if (!error.empty()) return StoreFailed("checkUnlocks", error);
  if (device && device->banned) return std::nullopt;
  const std::int64_t now = clock_.Now();
  auto gold = store_.TakeGrant(deviceId, kGold, now, &error);
  if (!error.empty()) return StoreFailed("checkUnlocks", error);
  if (!gold) return std::nullopt;
  Answer answer;
  auto second = store_.TakeGrant(deviceId, kSecondCurrency, now, &error);
  if (second) {
    answer.body = "9:" + FormatInt(gold->amount) + "," + FormatInt(second->amount);
  } else {
    // The gold is taken: it is answered whatever became of the second.
    if (!error.empty() && settings_.log) settings_.log("checkUnlocks: the second currency waits: " + error);
    answer.body = "6:" + FormatInt(gold->amount);
  }
  return answer;
}

Answer Scripts::CheckUnlocks(const Request& request) const {
  const std::string* deviceId = FieldOf(request, "DeviceID");
  const std::string* tag = FieldOf(request, "tag");
  if (!deviceId || !IsDeviceId(*deviceId)) return Refused(400, "DeviceID is not a device id");
  if (!tag || *tag != *deviceId) return Refused(400, "tag is not the DeviceID");

  if (auto grant = CheckInGrant(*deviceId)) return *grant;

  std::string error;
  const std::int64_t now = clock_.Now();
  auto checkIn = store_.CheckInDevice(*deviceId, now, &error);
  if (!checkIn) return StoreFailed("checkUnlocks", error);
  const Device& device = checkIn->device;
  const std::string identity = ":" + device.friendCode + ":" + device.secret;
  const std::string time = ":" + FormatInt(now);
  Answer answer;

  if (checkIn->notice != BanNotice::kNone) {
    answer.body = FormatInt(static_cast<int>(checkIn->notice)) + identity + time + TuneValues();
    return answer;
  }

  if (!device.banned) {
    // Position i of the amounts is currency i - 1; position 0 is not read.
    std::vector<std::int64_t> amounts(kMaxCurrency + 2, 0);
    std::vector<bool> full(kMaxCurrency + 1, false);
    bool any = false;
    auto pending = store_.PendingGrants(*deviceId, &error);
    if (!pending) return StoreFailed("checkUnlocks", error);
    int taken = 0;
    for (const Grant& listed : *pending) {
      const int currency = listed.currency;
      if (currency < kSecondCurrency || currency > kMaxCurrency || full[currency]) continue;
      std::int64_t& sum = amounts[currency + 1];
      // What would not fit the game's integer waits for the next check-in.
      if (sum + listed.amount > kMostAmount || taken == kMostGrantsAnswered) {
        full[currency] = true;
        continue;
      }
      auto grant = store_.TakeGrant(*deviceId, currency, now, &error);
      if (!grant) {
        if (error.empty()) continue;  // taken by a check-in of the same device at the same time
        // What was taken is answered; the rest waits.
        if (!any) return StoreFailed("checkUnlocks", error);
        break;
      }
      sum += grant->amount;
      ++taken;
      any = true;
    }
    if (any) {
      while (amounts.size() > 2 && amounts.back() == 0) amounts.pop_back();
      std::string list;
      for (std::size_t i = 0; i < amounts.size(); ++i) list += (i ? "," : "") + FormatInt(amounts[i]);
      // No game data is kept on this server: the data field is empty.
      answer.body = "10" + identity + time + ":" + list + ":" + TuneValues();
      return answer;
    }
  }

  auto entered = store_.CountEnteredCode(*deviceId, &error);
  if (!entered) return StoreFailed("checkUnlocks", error);
  if (*entered > 0) {
    answer.body = "2" + identity + ":" + FormatInt(*entered) + TuneValues();
  } else {
    answer.body = "3" + identity + time + TuneValues();
  }
  return answer;
}

}  // namespace kv::server
