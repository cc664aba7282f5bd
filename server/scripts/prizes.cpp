// claiming.php and friends.php, the two calls the game makes through its
// plain script call (GET, answer split at ":").
//
// claiming: "1" grants the timed prize, "0" refuses it. A claim is granted
// only when the device's last granted claim is at least the prize interval
// ago by this server's clock; the device's own clock is not asked.
//
// friends: "1" link made, "2" no such code, "3" already friends, "4"
// refused (the asker's own code, or the asker or the code's owner banned,
// or a device the server has never seen).
#include <limits>

#include "engine/text.h"
#include "server/scripts/fields.h"
#include "server/scripts/scripts.h"
#include "sim/text_codec.h"

namespace kv::server {

namespace {

constexpr std::int64_t kLeastVcode = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMostVcode = std::numeric_limits<std::int32_t>::max();

Answer Text(std::string body) {
  Answer answer;
  answer.body = std::move(body);
  return answer;
}

bool IsFriendCode(std::string_view code) {
  if (code.size() != kFriendCodeLength) return false;
  for (char c : code) {
    if (kFriendCodeAlphabet.find(c) == std::string_view::npos) return false;
  }
  return true;
}

}  // namespace

Answer Scripts::Claiming(const Request& request) const {
  const std::string* tag = FieldOf(request, "tag");
  const std::string* vcodeText = FieldOf(request, "vcode");
  if (!tag || !IsDeviceId(*tag)) return Refused(400, "tag is not a device id");
  auto vcode = vcodeText ? WholeNumber(*vcodeText, kLeastVcode, kMostVcode) : std::nullopt;
  if (!vcode) return Refused(400, "vcode is not a number");
  // The game computes it over the id as it puts it in the query.
  if (*vcode != ClaimingVcode(settings_.keys, FormEncode(*tag))) return Refused(403, "vcode is wrong");
  if (auto banned = RefuseBanned(*tag)) return *banned;

  std::string error;
  auto granted = store_.TryClaim(*tag, clock_.Now(), settings_.config.prizeIntervalSeconds, &error);
  if (!granted) return StoreFailed("claiming", error);
  return Text(*granted ? "1" : "0");
}

Answer Scripts::Friends(const Request& request) const {
  const std::string* tag = FieldOf(request, "tag");
  const std::string* code = FieldOf(request, "code");
  const std::string* vcodeText = FieldOf(request, "vcode");
  if (!tag || !IsDeviceId(*tag)) return Refused(400, "tag is not a device id");
  if (!code || code->size() > 64) return Refused(400, "code is missing");
  auto vcode = vcodeText ? WholeNumber(*vcodeText, kLeastVcode, kMostVcode) : std::nullopt;
  if (!vcode) return Refused(400, "vcode is not a number");
  if (*vcode != FriendsVcode(settings_.keys, *tag, *code)) return Refused(403, "vcode is wrong");
  // The game sends six characters upper-cased; anything else is no code.
  if (!IsFriendCode(*code)) return Text("2");

  std::string error;
  auto asker = store_.FindDevice(*tag, &error);
  if (!error.empty()) return StoreFailed("friends", error);
  if (!asker || asker->friendCode.empty()) return Text("4");
  auto result = store_.AddFriend(*tag, *code, clock_.Now(), &error);
  if (!result) return StoreFailed("friends", error);
  switch (*result) {
    case FriendResult::kLinked:
      return Text("1");
    case FriendResult::kNoSuchCode:
      return Text("2");
    case FriendResult::kAlreadyFriends:
      return Text("3");
    case FriendResult::kOwnCode:
    case FriendResult::kBanned:
      break;
  }
  return Text("4");
}

}  // namespace kv::server
