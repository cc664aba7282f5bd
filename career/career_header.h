// The career's gold and experience as the game shows them: the header strip
// ("TickerMenu": the player's name, the gold, the rank value, badge and
// progress bar), the gold's operations (AddCurrency, GetCurrency,
// EnoughGold with its question), AddXP with the level-up's reports and its
// rank-up notice ("RankedUpMenu", closed by its own button).
//
// The gold is the int save key "Currency" (absent: 0), saved at each
// change; the experience is career/experience.h's. A level rise reaches the
// match controller as the named message "GainedLevel" on the camera (the
// experience sends it), which gives the one-of-each boost gift and calls
// RankedUp here.
//
// The app makes it before the scene exists and binds it once the menus and
// the screens' UI are built; until then each operation logs once that the
// header is not there yet and changes nothing.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "career/career_progress.h"
#include "career/rank_badges.h"
#include "engine/log.h"
#include "engine/node.h"

namespace kv {

class Loc;
class Menus;
class Saver;
class ScoreReports;

struct CareerHeaderLinks {
  Saver& saver;
  Loc& loc;
  // The framework whose tree holds the header, and whose node (the camera)
  // hears "GainedLevel".
  Menus& menus;
  ScoreReports& reports;
  // The prize screen, for a yes to "get more gold?".
  std::function<void()> showStore;
};

class CareerHeader : public CareerProgress {
 public:
  static constexpr std::string_view kCurrencyKey = "Currency";

  explicit CareerHeader(Log& log) : log_(log) {}

  void Bind(CareerHeaderLinks links);

  // New balance = held + amount (kept in the int range); shown and saved.
  void AddCurrency(int amount) override;
  int GetCurrency() override;
  bool EnoughGold(int requirement) override;
  // The experience's AddExperience, then the header's rank value "(level)",
  // badge and progress.
  void AddXP(int amount) override;
  void TickerName(std::string_view name) override;
  // The "level" board, the two level achievements and the rank-up notice.
  void RankedUp(int level) override;

 private:
  Node* Element(std::string_view name) const;
  void SetText(std::string_view name, std::string text) const;

  LogOnce log_;
  std::optional<CareerHeaderLinks> links_;
  RankBadgeImages badges_;
  NodeRef closeHooked_;
};

}  // namespace kv
