// What the match asks of the career's experience and gold: the header
// strip's gold, experience and name, and the level-up's reports. The
// match pays nothing itself; it hands the amounts on.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace kv {

class CareerProgress {
 public:
  virtual ~CareerProgress() = default;

  // Changes the gold by `amount` (0 only draws the header's gold).
  virtual void AddCurrency(int amount) = 0;
  // Adds experience (0 only draws the header's rank); may raise the level.
  virtual void AddXP(int amount) = 0;
  // The header strip's name text.
  virtual void TickerName(std::string_view name) = 0;
  // The level-up's reports (the "level" board, the level achievements) and
  // its rank-up screen; the level-up's boosts are the match's own.
  virtual void RankedUp(int level) = 0;
  // The gold held.
  virtual int GetCurrency() = 0;
  // Charges `requirement` and answers true when that much is held;
  // otherwise charges nothing, asks whether to get more (yes opens the
  // prize screen) and answers false.
  virtual bool EnoughGold(int requirement) = 0;
};

// Without the career (a test's stand-in): each operation says once that it
// is not there and does nothing; there is no gold to spend.
class NullCareerProgress : public CareerProgress {
 public:
  explicit NullCareerProgress(Log& log) : log_(log) {}

  void AddCurrency(int) override { log_.Info("AddCurrency: not built yet"); }
  void AddXP(int) override { log_.Info("AddXP: not built yet"); }
  void TickerName(std::string_view) override { log_.Info("TickerName: not built yet"); }
  void RankedUp(int) override { log_.Info("RankedUp: not built yet"); }
  int GetCurrency() override { return 0; }
  bool EnoughGold(int) override {
    log_.Info("EnoughGold: not built yet");
    return false;
  }

 private:
  LogOnce log_;
};

}  // namespace kv
