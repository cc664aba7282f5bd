#include "online/remotes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/clock.h"
#include "engine/text.h"
#include "menus/script_caller.h"
#include "online/tunes.h"
#include "sim/text_codec.h"
#include "storage/saver.h"

namespace kv {

namespace {

// Server times outside the years 1 to 9999 are no time the store can keep
// (and would overflow the clock's sums): they count as no number.
constexpr std::int64_t kEarliestTime = -62135596800;
constexpr std::int64_t kLatestTime = 253402300799;

std::optional<std::int64_t> ParseInt64(std::string_view text) {
  std::int64_t value = 0;
  if (text.empty()) return std::nullopt;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// An amount of a grant: a positive 32-bit integer, else none.
std::optional<int> PositiveAmount(std::string_view text) {
  std::optional<int> amount = ParseInt(text);
  if (!amount || *amount <= 0) return std::nullopt;
  return amount;
}

// Characters, not bytes: the bytes that start one in UTF-8.
std::size_t Characters(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

void Remotes::Bind(Binding binding) {
  clock_ = &binding.clock;
  menuObject_ = binding.menuObject;
  deviceId_ = std::move(binding.deviceId);
  tunes_ = binding.tunes;
  events_ = binding.events;
  development_ = binding.development;
}

double Remotes::GameTime() const { return clock_ ? clock_->Time() : 0; }

void Remotes::SendToMenus(std::string_view name, const Message& arg) {
  if (Node* menus = MenuObject()) menus->Send(name, arg);
}

void Remotes::WhenMenuObject(std::function<void()> action) {
  if (MenuObject()) {
    action();
  } else {
    whenMenuObject_.push_back(std::move(action));
  }
}

// --- The server's clock ----------------------------------------------------

void Remotes::ResyncServerTime() {
  usesServerTime_ = true;
  const std::string id = deviceId_ ? deviceId_() : std::string();
  WebRequestOptions options;
  options.transportLimit = kUnlimitedTransport;
  options.maxAnswerBytes = kMaxAnswerBytes;
  syncs_.push_back(web_.Get(address_.Folder("firstScript.php?" + FormEncode(id)), options));
}

void Remotes::StoreServerTime(std::string_view seconds) {
  usesServerTime_ = true;
  std::optional<std::int64_t> value = ParseInt64(seconds);
  if (!value || *value < kEarliestTime || *value > kLatestTime) return;
  supplementalSeconds_ = 0;
  reverifySubtraction_ = static_cast<std::int64_t>(std::nearbyint(GameTime()));
  lastServerTime_ = DateTime{std::chrono::seconds{*value}};
  ServerSyncSucceeded();
}

void Remotes::ServerSyncSucceeded() {
  SendToMenus("RemoteServerSyncSucceeded");
  synced_ = true;
}

void Remotes::ServerSyncFailed() {
  SendToMenus("RemoteServerSyncFailed");
  synced_ = false;
}

DateTime Remotes::ServerTime() {
  usesServerTime_ = true;
  if (!synced_) return device_.Now();
  const auto since = static_cast<std::int64_t>(std::floor(GameTime() - static_cast<double>(reverifySubtraction_)));
  return lastServerTime_ + std::chrono::seconds{since + supplementalSeconds_};
}

void Remotes::OnPause() {
  if (!usesServerTime_) return;
  lastPauseTime_ = device_.Now();
}

void Remotes::OnResume() {
  if (!usesServerTime_) return;
  if (lastPauseTime_) {
    const std::int64_t paused = (device_.Now() - *lastPauseTime_).count();
    supplementalSeconds_ += std::max<std::int64_t>(0, paused);
    // One pause is counted once.
    lastPauseTime_.reset();
  }
  const int threshold = development_ ? kResyncPauseDevelopment : kResyncPause;
  // A resync already out is not sent again.
  if (synced_ && supplementalSeconds_ >= threshold && syncs_.empty()) {
    ResyncServerTime();
    CheckUnlocks();
  }
}

// --- The check-in ----------------------------------------------------------

void Remotes::CheckUnlocks() {
  grantRounds_ = 0;
  SendCheckIn();
}

void Remotes::SendCheckIn() {
  finishedCheckIn_ = false;
  const std::string id = FormEncode(deviceId_ ? deviceId_() : std::string());
  WebRequestOptions options;
  options.maxAnswerBytes = kMaxAnswerBytes;
  checkIns_.push_back({web_.Get(address_.Folder("checkUnlocks.php?tag=" + id + "&DeviceID=" + id), options), 0});
}

void Remotes::HandleUnlocks(const std::vector<std::string>& f) {
  std::optional<int> code = f.empty() ? std::nullopt : ParseInt(f[0]);
  answerCode_ = code;
  if (f.size() < 2 || !code) return CheckUnlocksCompleted(false);
  const int a = *code;
  const std::int64_t c = std::abs(static_cast<std::int64_t>(a));
  const bool status = c == 1 || c == 2 || c == 3 || c == 10 || c == 69 || c == 70;

  if (status && f.size() >= 3 && Characters(f[1]) == 6) {
    std::optional<int> entered;
    if (c == 2 && f.size() >= 4) {
      entered = ParseInt(f[3]);
      // A count that is no number, or none there can be: nothing is kept,
      // the check-in failed.
      if (!entered || *entered < 0 || *entered > kMaxFriends) return CheckUnlocksCompleted(false);
    }
    saver_.Set("code", std::string_view(f[1]));
    saver_.Set("Secret", std::string_view(f[2]));
    int offset = 3;
    if (c == 2 && f.size() >= 4) {
      const int n = *entered;
      const double share = static_cast<double>(n) / kFullPopularity * 100.0;
      const int popularity = static_cast<int>(std::clamp(std::nearbyint(share), 0.0, 100.0));
      saver_.Set("Popularity", popularity);
      saver_.Set("NumberOfFriendsWhoEnteredYourCode", n);
      RemotePopularityRetrieved();
      offset = 4;
    } else if (c != 1 && c != 2 && f.size() >= 4) {
      StoreServerTime(f[3]);
      if (c == 10) {
        if (f.size() >= 5) {
          std::vector<std::string> amounts = SplitAt(f[4], ',');
          // Position i is currency i - 1; position 0 is not read.
          // Only the delivery slots are read; the store is saved once below.
          const std::size_t read = std::min(amounts.size(), static_cast<std::size_t>(kDeliverySlots) + 1);
          for (std::size_t i = 1; i < read; ++i) {
            if (std::optional<int> amount = PositiveAmount(amounts[i])) RemoteAddPrize(static_cast<int>(i - 1), *amount);
          }
        }
        RemoteAddGameData(f.size() >= 6 ? f[5] : std::string());
        offset = 6;
      } else {
        if (a == 70) saver_.Set("Banned", false);
        if (a == 69) saver_.Set("Banned", true);
        offset = 4;
      }
    }
    saver_.Save();
    tuneData_ = f;
    tuneOffset_ = offset;
    CheckUnlocksCompleted(true);
    if (tunes_) tunes_->OfferServerTunes(tuneData_, tuneOffset_);
    return;
  }

  if (a == 6 || a == 7 || a == 9) {
    if (a == 6 || a == 7) {
      if (std::optional<int> amount = PositiveAmount(f[1])) RemoteAddPrize(a == 6 ? 0 : 1, *amount);
    } else {
      std::vector<std::string> pair = SplitAt(f[1], ',');
      if (std::optional<int> gold = PositiveAmount(pair[0])) RemoteAddPrize(0, *gold);
      if (pair.size() >= 2) {
        if (std::optional<int> second = PositiveAmount(pair[1])) RemoteAddPrize(1, *second);
      }
    }
    saver_.Save();
    // The check-in goes on until a status answer ends it, or gives up after
    // as many grants as no server would send at once.
    if (++grantRounds_ > kMaxGrantRounds) return CheckUnlocksCompleted(false);
    SendCheckIn();
    return;
  }

  // Neither a status nor a grant, or a status with a friend code that is
  // none: the check-in cannot go on, so it has failed.
  CheckUnlocksCompleted(false);
}

void Remotes::Emit(bool ok) {
  if (!events_) return;
  nlohmann::json status = nullptr;
  if (answerCode_) status = *answerCode_;
  events_->Emit({{"event", "checkin"}, {"ok", ok}, {"status", status}});
}

void Remotes::CheckUnlocksCompleted(bool success) {
  finishedCheckIn_ = true;
  Emit(success);
  answerCode_.reset();
  // A later completion replaces one still waiting for the menu object.
  completion_ = success;
  DeliverCompletion();
}

void Remotes::DeliverCompletion() {
  if (!completion_ || !MenuObject()) return;
  const bool success = *completion_;
  completion_.reset();
  SendToMenus("ProcessRemotePrizes");
  SendToMenus("CheckUnlocksCompleted", success);
  if (!success) ServerSyncFailed();
}

void Remotes::AddDelivery(int slot, std::int64_t amount) {
  const std::string key = "PDelivery" + FormatInt(slot);
  const std::int64_t sum = static_cast<std::int64_t>(saver_.GetInt(key)) + amount;
  // Beyond what the store's integer holds the slot stays full.
  saver_.Set(key, static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max())));
}

void Remotes::RemoteAddPrize(int currency, int amount) {
  // Only the slots the prize delivery pays.
  if (currency < 0 || currency >= kDeliverySlots) {
    log_.Warning("A remote grant of currency " + FormatInt(currency) + " has no delivery slot; it is ignored");
    return;
  }
  AddDelivery(currency, amount);
}

void Remotes::RemoteAddGameData(std::string data) {
  WhenMenuObject([this, data = std::move(data)] { SendToMenus("RemoteGameData", data); });
}

void Remotes::RemotePopularityRetrieved() {
  WhenMenuObject([this] {
    if (popularityHook_) popularityHook_();
  });
}

// --- The frame ---------------------------------------------------------------

void Remotes::Update(float gameDelta) {
  // Answers first; a handler may start further requests, looked at from the
  // next frame on.
  std::vector<std::shared_ptr<const WebRequest>> syncs;
  syncs.swap(syncs_);
  for (auto& sync : syncs) {
    if (!sync->done) {
      syncs_.push_back(std::move(sync));
      continue;
    }
    std::vector<std::string> parts = SplitAt(sync->text, ':');
    if (sync->error.empty() && parts.size() == 2 && parts[0] == "1") {
      StoreServerTime(parts[1]);
    } else {
      ServerSyncFailed();
    }
  }

  std::vector<CheckIn> checkIns;
  checkIns.swap(checkIns_);
  std::vector<CheckIn> waiting;
  for (CheckIn& checkIn : checkIns) {
    if (!checkIn.request->done && checkIn.waited < kCheckInLimit) {
      checkIn.waited += gameDelta;
      waiting.push_back(std::move(checkIn));
      continue;
    }
    std::shared_ptr<const WebRequest> request = std::move(checkIn.request);
    if (request->done && request->error.empty()) {
      HandleUnlocks(SplitAt(request->text, ':'));
    } else {
      answerCode_.reset();
      CheckUnlocksCompleted(false);
    }
  }
  for (CheckIn& checkIn : checkIns_) waiting.push_back(std::move(checkIn));
  checkIns_ = std::move(waiting);

  if (MenuObject()) {
    DeliverCompletion();
    std::vector<std::function<void()>> due;
    due.swap(whenMenuObject_);
    for (auto& action : due) action();
  }
}

}  // namespace kv
