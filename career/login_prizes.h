// What the match asks of the timed login prizes: the prize table when the
// game scene starts, the daily-prize counter whenever the menus are
// entered, the time left to the next prize and the claim the prize
// screen's button starts.
#pragma once

#include <array>

#include "engine/log.h"

namespace kv {

// The gold of a claim along a streak of claims: the first pays the first
// entry, each further claim within two days the next, the last one again
// and again. The prize screen lists them, revealing one line per step of
// the streak ("ConsecutiveLogins").
inline constexpr std::array<int, 5> kLoginPrizes = {10, 20, 40, 50, 60};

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

// Until the login prizes are built: each operation says once that it is
// not there yet and does nothing; the first prize is there at once, as on
// a fresh install, so the claim button answers.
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

}  // namespace kv
