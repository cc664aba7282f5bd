// The timed login prizes: a gold prize whenever the waiting time since the
// last claim has passed, growing along a table with the streak of claims
// made within two days of each other. The first claim ever is granted on
// the device; every later one is confirmed by the game server
// ("claiming.php"). The panel is the prize screen's (StoreMenu): its claim
// button StorePrize with the label StorePrizeText, and the payout list the
// screen draws. Gold the server has granted remotely ("PDelivery" + k) is
// paid here too.
//
// Save keys: "LastPrize" (date-time of the last successful claim; absent,
// the save store's default date, so the first claim is open at once),
// "NextPrize" (written, not read), "ConsecutiveLogins" (the streak),
// "ClaimedPrizeBefore" (the first claim has been made), "PDelivery0..9".
//
// What the match asks of them is the interface LoginPrizes: the table when
// the game scene starts, the claim button's counter whenever the menus are
// entered, the time left and the claim.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/sequence.h"

namespace kv {

class Behaviour;
class CareerProgress;
class Loc;
class Menus;
class Saver;
class ScriptCaller;
class ServerClock;

// The gold of a claim along a streak of claims: the first pays the first
// entry, each further claim within two days the next, the last one again
// and again. The prize screen lists them, revealing one line per step of
// the streak ("ConsecutiveLogins").
inline constexpr std::array<int, 5> kLoginPrizes = {10, 20, 40, 50, 60};

// The prize screen's elements the prizes fill (assets/ui/store.json).
namespace prizes {
inline constexpr std::string_view kStorePrize = "StorePrize";
inline constexpr std::string_view kStorePrizeText = "StorePrizeText";
}  // namespace prizes

class LoginPrizes {
 public:
  virtual ~LoginPrizes() = default;

  // Sets up the table of login prizes (the game scene starts).
  virtual void PrizeTable() = 0;
  // Starts the claim button's once-a-second counter (the menus are entered).
  virtual void PrizeCounter() = 0;
  // Seconds until the next prize may be claimed (0 or less: claim now).
  virtual float SecondsToNextPrize() = 0;
  // The claim (the prize screen's button, once the time has run out).
  virtual void ClaimPrizeHit(bool fromButton) = 0;
};

// A test's stand-in: each operation says once that it is not there and
// does nothing; the first prize is there at once, as on a fresh install,
// so the claim button answers.
class NullLoginPrizes : public LoginPrizes {
 public:
  explicit NullLoginPrizes(Log& log) : log_(log) {}

  void PrizeTable() override { log_.Info("PrizeTable: not built yet"); }
  void PrizeCounter() override { log_.Info("PrizeCounter: not built yet"); }
  float SecondsToNextPrize() override {
    log_.Info("SecondsToNextPrize: not built yet");
    return 0;
  }
  void ClaimPrizeHit(bool) override { log_.Info("ClaimPrizeHit: not built yet"); }

 private:
  LogOnce log_;
};

// Two days: a claim within this many seconds of the one before goes on
// with the streak.
inline constexpr std::int64_t kPrizeStreakSeconds = 172800;

// What a claim pays and the streak after it. The first claim ever pays the
// table's first entry and starts a streak of 1; a later one within two days
// of the previous (secondsSinceLast, from the previous claim to now) pays
// the entry of the streak before it (clamped to the table) and lengthens
// it; after longer the streak starts again.
struct PrizePayment {
  int prize = 0;
  int consecutive = 0;
};
PrizePayment PrizeFor(bool firstPrize, int consecutiveBefore, std::int64_t secondsSinceLast,
                      const std::array<int, 5>& table = kLoginPrizes);

// The claim button's label for the whole seconds left: hours as they are,
// minutes and seconds with two digits ("0:59:07"). Below 0 reads as 0.
std::string PrizeTimeLabel(std::int64_t secondsLeft);

struct LoginPrizeLinks {
  Saver& saver;
  Loc& loc;
  // The framework: the loading overlay, the prize screen's elements, the
  // tutorial's step counter, the owner of its own counter and the claim's
  // wait; its node (the camera) hears "PrizeClaimed" and
  // "ProcessRemotePrizes".
  Menus& menus;
  // The match controller, owner of the claim button's counter (stopped
  // with every sequence of the match at each load, started again as the
  // menus are entered).
  Behaviour& game;
  CareerProgress& career;
  ServerClock& clock;
  ScriptCaller& scripts;
  // The claim's script below "/System/" with its query, check value
  // included ("Kickvale/claiming.php?tag=...&vcode=...").
  std::function<std::string()> claimScript;
  // Redraws the prize screen (its payout list) after a payment.
  std::function<void()> showStore;
};

class TimedLoginPrizes : public LoginPrizes {
 public:
  static constexpr std::string_view kLastPrizeKey = "LastPrize";
  static constexpr std::string_view kNextPrizeKey = "NextPrize";
  static constexpr std::string_view kStreakKey = "ConsecutiveLogins";
  static constexpr std::string_view kClaimedBeforeKey = "ClaimedPrizeBefore";
  static constexpr std::string_view kDeliveryPrefix = "PDelivery";
  static constexpr int kDeliverySlots = 10;
  // The first claim's pretend wait for an answer.
  static constexpr double kFirstClaimSeconds = 1.5;

  explicit TimedLoginPrizes(Log& log) : log_(log) {}

  // Until bound each operation says once that the prizes are not there yet.
  void Bind(LoginPrizeLinks links);

  // The seconds between prizes (3600 by default).
  int TimeBetweenPrizes = 3600;

  void PrizeTable() override;
  void PrizeCounter() override;
  float SecondsToNextPrize() override;
  void ClaimPrizeHit(bool fromButton) override;

  // The framework's start: its own once-a-second counter of the time since
  // the last claim.
  void InitializePrizes();
  // The claim's answer split at ':': field 0 "1" grants it.
  void DataLoaded(const std::vector<std::string>& data);
  // The claim's request failed or timed out: nothing is paid or changed.
  void RequestFailed();
  // Pays the prize of a granted claim ("PrizeClaimed").
  void PrizeClaimed(bool firstPrize);
  // Pays the gold granted remotely and clears its slots
  // ("ProcessRemotePrizes").
  void ProcessRemotePrizes();

  // Seconds from the last claim to now, as the counters last saw it.
  float TimeSinceLastPrize() const { return timeSinceLastPrize_; }
  // A claim is waiting for its answer.
  bool Claiming() const { return claiming_; }
  const std::array<int, 5>& Table() const { return table_; }

 private:
  // Seconds from "LastPrize" to the server's now.
  std::int64_t SecondsSinceLastPrize();
  // TimeSinceLastPrize from the clock, and the claim button and its label.
  void RefreshButton();
  Sequence MenusCounter();
  Sequence ButtonCounter();
  Sequence FirstClaim();
  void HideOverlay();

  LogOnce log_;
  std::optional<LoginPrizeLinks> links_;
  std::array<int, 5> table_ = kLoginPrizes;
  float timeSinceLastPrize_ = 0;
  bool firstPrize_ = false;
  bool claiming_ = false;
};

}  // namespace kv
