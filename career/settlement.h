// The settlement's place: what a finished match hands on, and the
// settlement that turns it into the career's gains (experience, gold, the
// statistics, the season, the report of the player's own record). The
// match builds the summary once at its end; the match line of the event
// stream is written from the same summary.
#pragma once

#include <string>

#include "engine/log.h"

namespace kv {

struct MatchSummary {
  // The mode (-1 season, -2 solo, 1..999 online) and the match seed.
  int mode = 0;
  int seed = 0;
  // Scores, then the kicks and good kicks of each side.
  int you = 0, opp = 0;
  int kicks = 0, makes = 0;
  int oppKicks = 0, oppMakes = 0;
  // Ten-second extensions played, and game seconds from the clock's start.
  int overtimes = 0;
  float duration = 0;
  // Scores differ at the end, so a match that is not won is lost.
  bool won = false;

  // Who played and how.
  bool season = false, online = false;
  // An online opponent replayed from its record, not a live peer.
  bool replayedOpponent = false;
  bool friendMatch = false, rematch = false;
  // The names on the score board.
  std::string yourName, oppName;
  // The opponent's region (0..3): the regional board's winner when the
  // player lost.
  int opponentRegion = 0;

  // The player's own record: its header as generated at the end, and its
  // action log.
  std::string recordHeader, recordAction;
};

class Settlement {
 public:
  virtual ~Settlement() = default;

  // The match is over and the scores differ.
  virtual void GameOver(const MatchSummary& summary) = 0;
};

// Until the settlement is built: it says once that it is not there yet and
// pays nothing (the match returns to the menus by itself).
class NullSettlement : public Settlement {
 public:
  explicit NullSettlement(Log& log) : log_(log) {}

  void GameOver(const MatchSummary&) override { log_.Info("GameOver: not built yet"); }

 private:
  LogOnce log_;
};

}  // namespace kv
