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
};

// Until the career's gold and experience are built: each operation says
// once that it is not there yet and does nothing.
class NullCareerProgress : public CareerProgress {
 public:
  explicit NullCareerProgress(Log& log) : log_(log) {}

  void AddCurrency(int) override { log_.Info("AddCurrency: not built yet"); }
  void AddXP(int) override { log_.Info("AddXP: not built yet"); }
  void TickerName(std::string_view) override { log_.Info("TickerName: not built yet"); }
  void RankedUp(int) override { log_.Info("RankedUp: not built yet"); }

 private:
  LogOnce log_;
};

}  // namespace kv
