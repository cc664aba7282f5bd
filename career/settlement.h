// The settlement's place: what a finished match hands on, and the
// settlement that turns it into the career's gains (experience, gold, the
// statistics, the season, the report of the player's own record). The
// match builds the summary once at its end; the match line of the event
// stream is written from the same summary.
#pragma once

#include <memory>
#include <string>
#include <utility>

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

// What a match earns, from its score alone (and the streak for a win).
// ScoreXP = 50 x clamp(score, 0, 15) / 15 in single precision, rounded to
// the nearest with ties to even; a win adds 50 and 10 per straight win
// (this one counted) up to 80. The gold is the coins doubled: a win pays
// 2 x (ScoreXP div 5 + 7), a loss 2 x (ScoreXP div 10 + 2).
struct SettlementFigures {
  int scoreXP = 0, winBonus = 0, streakBonus = 0;
  // The experience earned: the three lines' sum.
  int xp = 0;
  // The coins before the doubling, and the gold paid.
  int coins = 0, gold = 0;
};

int ScoreXP(int yourScore);
// `winStreak`: the straight wins with this one (ignored for a loss).
SettlementFigures SettlementFor(int yourScore, bool won, int winStreak);

// What the settlement did, for the game-over screen and the event line.
struct Settled {
  bool won = false;
  SettlementFigures figures;
  // "WinStreak" after the match.
  int winStreak = 0;
  // The score beat "HighestScore" (now stored).
  bool newHighScore = false;
  // The level and its progress before and after the experience.
  int levelBefore = 1, level = 1;
  float progressBefore = 0, progress = 0;
  // XP into the level reached, and XP that level takes to complete.
  int xpIntoLevel = 0, xpForLevel = 0;
  // The gold held before the payout, and after it.
  int balanceBefore = 0, currency = 0;
  // The double-gold video is offered when the player leaves.
  bool offerVideo = false;
};

class Settlement {
 public:
  virtual ~Settlement() = default;

  // The match is over and the scores differ: the statistics, the season,
  // the experience and the gold, all stored before this returns.
  virtual Settled GameOver(const MatchSummary& summary) = 0;
};

// What the settlement hands to the online side and the advertising: the
// upload of the player's own record, the regional board's win, the rematch
// offer, and whether a double-gold video may be offered now.
class SettlementSeams {
 public:
  virtual ~SettlementSeams() = default;

  virtual void ReportYourSimData(const MatchSummary& summary) = 0;
  // The regional board: a win for that region (0..3, or -1 for none).
  virtual void ReportIt(int region) = 0;
  virtual void RematchProcessBegan() = 0;
  virtual bool OfferVideo() = 0;
};

// The online side's pieces wrap the seams still to come: each overrides its
// own operations, and every other goes on to the ones it wraps.
class ForwardingSettlementSeams : public SettlementSeams {
 public:
  explicit ForwardingSettlementSeams(std::unique_ptr<SettlementSeams> rest) : rest_(std::move(rest)) {}

  void ReportYourSimData(const MatchSummary& summary) override { rest_->ReportYourSimData(summary); }
  void ReportIt(int region) override { rest_->ReportIt(region); }
  void RematchProcessBegan() override { rest_->RematchProcessBegan(); }
  bool OfferVideo() override { return rest_->OfferVideo(); }

 protected:
  std::unique_ptr<SettlementSeams> rest_;
};

// Until the online side and the advertising are built: each says once that
// it is not there yet; no video is offered.
class NullSettlementSeams : public SettlementSeams {
 public:
  explicit NullSettlementSeams(Log& log) : log_(log) {}

  void ReportYourSimData(const MatchSummary&) override { log_.Info("ReportYourSimData: not built yet"); }
  void ReportIt(int) override { log_.Info("ReportIt: not built yet"); }
  void RematchProcessBegan() override { log_.Info("RematchProcessBegan: not built yet"); }
  bool OfferVideo() override { return false; }

 private:
  LogOnce log_;
};

}  // namespace kv
