// What the match asks of the timed login prizes: the prize table when the
// game scene starts, and the daily-prize counter whenever the menus are
// entered.
#pragma once

#include "engine/log.h"

namespace kv {

class LoginPrizes {
 public:
  virtual ~LoginPrizes() = default;

  // Sets up the table of login prizes (the game scene starts).
  virtual void PrizeTable() = 0;
  // Starts the claim button's once-a-second counter (the menus are entered).
  virtual void PrizeCounter() = 0;
};

// Until the login prizes are built: each operation says once that it is
// not there yet and does nothing.
class NullLoginPrizes : public LoginPrizes {
 public:
  explicit NullLoginPrizes(Log& log) : log_(log) {}

  void PrizeTable() override { log_.Info("PrizeTable: not built yet"); }
  void PrizeCounter() override { log_.Info("PrizeCounter: not built yet"); }

 private:
  LogOnce log_;
};

}  // namespace kv
