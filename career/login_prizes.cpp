#include "career/login_prizes.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>

#include "career/career_progress.h"
#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "menus/element_names.h"
#include "menus/loc.h"
#include "menus/menus.h"
#include "menus/server_seams.h"
#include "storage/saver.h"

namespace kv {

PrizePayment PrizeFor(bool firstPrize, int consecutiveBefore, std::int64_t secondsSinceLast,
                      const std::array<int, 5>& table) {
  if (firstPrize || secondsSinceLast >= kPrizeStreakSeconds) return {table[0], 1};
  const int at = std::clamp(consecutiveBefore, 0, static_cast<int>(table.size()) - 1);
  // A count read from the store below 0 starts again; at the top of the int
  // range it stays there rather than wrapping.
  const int next = consecutiveBefore < 0 ? 1 : consecutiveBefore + (consecutiveBefore < INT_MAX ? 1 : 0);
  return {table[static_cast<std::size_t>(at)], next};
}

std::string PrizeTimeLabel(std::int64_t secondsLeft) {
  secondsLeft = std::max<std::int64_t>(secondsLeft, 0);
  const std::int64_t hours = secondsLeft / 3600;
  const std::int64_t minutes = secondsLeft / 60 % 60;
  const std::int64_t seconds = secondsLeft % 60;
  auto two = [](std::int64_t v) { return (v < 10 ? "0" : "") + FormatInt(v); };
  return FormatInt(hours) + ":" + two(minutes) + ":" + two(seconds);
}

void TimedLoginPrizes::Bind(LoginPrizeLinks links) {
  links_.emplace(std::move(links));
  Menus& menus = links_->menus;
  menus.On("PrizeClaimed", [this](const Message& m) { PrizeClaimed(m.Bool()); });
  menus.On("ProcessRemotePrizes", [this](const Message&) { ProcessRemotePrizes(); });
}

void TimedLoginPrizes::PrizeTable() { table_ = kLoginPrizes; }

void TimedLoginPrizes::InitializePrizes() {
  if (!links_) return log_.Info("InitializePrizes: the prizes are not bound yet");
  links_->menus.Stop("PrizeCounter");
  links_->menus.Start("PrizeCounter", MenusCounter());
}

void TimedLoginPrizes::PrizeCounter() {
  if (!links_) return log_.Info("PrizeCounter: the prizes are not bound yet");
  // One counter at a time, whoever starts it.
  links_->game.Stop("PrizeCounter");
  links_->game.Start("PrizeCounter", ButtonCounter());
}

float TimedLoginPrizes::SecondsToNextPrize() {
  return static_cast<float>(TimeBetweenPrizes) - timeSinceLastPrize_;
}

std::int64_t TimedLoginPrizes::SecondsSinceLastPrize() {
  const DateTime last = links_->saver.GetDate(kLastPrizeKey);
  return (links_->clock.ServerTime() - last).count();
}

Sequence TimedLoginPrizes::MenusCounter() {
  for (;;) {
    timeSinceLastPrize_ = static_cast<float>(SecondsSinceLastPrize());
    co_await Seconds(1);
  }
}

Sequence TimedLoginPrizes::ButtonCounter() {
  for (;;) {
    RefreshButton();
    co_await Seconds(1);
  }
}

void TimedLoginPrizes::RefreshButton() {
  const std::int64_t t = SecondsSinceLastPrize();
  timeSinceLastPrize_ = static_cast<float>(t);
  Menus& menus = links_->menus;
  Node* button = Menus::FindActiveOrInactive(menus.NewUi(), prizes::kStorePrize);
  Node* label = Menus::FindActiveOrInactive(menus.NewUi(), prizes::kStorePrizeText);
  if (!button) menus.ReportMissingElement(prizes::kStorePrize, "the login prizes");
  const bool open = t > TimeBetweenPrizes;
  if (auto* b = button ? button->Get<ui::Button>() : nullptr) b->SetInteractable(open);
  if (auto* text = label ? label->Get<ui::Text>() : nullptr) {
    text->SetContent(open ? links_->loc.L("CLAIM") : PrizeTimeLabel(TimeBetweenPrizes - t));
  }
}

void TimedLoginPrizes::ClaimPrizeHit(bool) {
  if (!links_) return log_.Info("ClaimPrizeHit: the prizes are not bound yet");
  // The overlay holds the screen while a claim waits for its answer; a
  // second one in that time would be paid twice.
  if (claiming_) return;
  claiming_ = true;
  LoginPrizeLinks& l = *links_;
  l.menus.LoadingDark(l.loc.L("Connecting to store"));
  if (!l.saver.GetBoolean(kClaimedBeforeKey)) {
    firstPrize_ = true;
    l.saver.Set(kClaimedBeforeKey, true);
    l.menus.Start("ClaimPrizeHit", FirstClaim());
    return;
  }
  firstPrize_ = false;
  l.scripts.CallScript(l.claimScript ? l.claimScript() : std::string(),
                       [this](const std::vector<std::string>& parts) { DataLoaded(parts); },
                       [this] { RequestFailed(); });
}

// The first claim ever is the device's own: granted after a moment, as if
// the server had answered, and it is a step of the menu lesson.
Sequence TimedLoginPrizes::FirstClaim() {
  co_await Seconds(kFirstClaimSeconds);
  DataLoaded({"1"});
  Menus& menus = links_->menus;
  menus.SetTutorialState(menus.TutorialState() + 1);
}

void TimedLoginPrizes::HideOverlay() {
  claiming_ = false;
  links_->menus.Hid(names::kLoading);
}

void TimedLoginPrizes::DataLoaded(const std::vector<std::string>& data) {
  if (!links_) return;
  HideOverlay();
  int granted = 0;
  if (!data.empty()) {
    std::string_view field = data[0];
    while (!field.empty() && (field.back() == '\n' || field.back() == '\r' || field.back() == ' ')) field.remove_suffix(1);
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), granted);
    if (ec != std::errc() || end != field.data() + field.size()) granted = 0;
  }
  if (granted != 1) {
    links_->menus.GetLog().Info("ClaimPrizeHit: the claim was refused");
    return;
  }
  LoginPrizeLinks& l = *links_;
  l.menus.GetNode().Send("PrizeClaimed", firstPrize_);
  const DateTime now = l.clock.ServerTime();
  l.saver.Set(kNextPrizeKey, now + std::chrono::seconds(TimeBetweenPrizes));
  l.saver.Set(kLastPrizeKey, now);
  l.saver.Save();
  // The button closes at once: with the counters a second behind, a press
  // in that second would claim again.
  timeSinceLastPrize_ = 0;
  RefreshButton();
}

void TimedLoginPrizes::RequestFailed() {
  if (!links_) return;
  // Nothing is paid or changed, and the overlay must not stay up over the
  // menus: the timer has run out still, so the player may try again.
  HideOverlay();
  links_->menus.GetLog().Info("ClaimPrizeHit: the claim's request failed");
}

void TimedLoginPrizes::PrizeClaimed(bool firstPrize) {
  if (!links_) return;
  LoginPrizeLinks& l = *links_;
  // "LastPrize" is still the previous claim's here.
  const PrizePayment pay = PrizeFor(firstPrize, l.saver.GetInt(kStreakKey), SecondsSinceLastPrize(), table_);
  l.saver.Set(kStreakKey, pay.consecutive);
  l.career.AddCurrency(pay.prize);
  if (SoundSource* fx = l.menus.EffectsSource()) fx->PlayOneShot(l.menus.GetEngine().GetAudioLibrary().Get("Coin"));
  if (l.showStore) l.showStore();
}

void TimedLoginPrizes::ProcessRemotePrizes() {
  if (!links_) return;
  LoginPrizeLinks& l = *links_;
  bool paid = false;
  for (int k = 0; k < kDeliverySlots; ++k) {
    const std::string key = std::string(kDeliveryPrefix) + std::to_string(k);
    const int amount = l.saver.GetInt(key);
    if (amount <= 0) continue;
    // The slot is cleared before the gold is added, which saves both
    // together: a grant is never paid twice.
    l.saver.Set(key, 0);
    l.career.AddCurrency(amount);
    paid = true;
  }
  if (paid) l.saver.Save();
}

}  // namespace kv
