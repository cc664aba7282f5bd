/*
 * Turns a match summary into stored statistics, experience and gold, and returns the figures from
 * before and after for display. GameOver first updates the win streak, because SettlementFor needs
 * the new streak, and moves the season on; then it pays the experience and last the gold. Both
 * payments go through the career interface, while the counters are written straight to the saver.
 * SeasonEndCheck tells the player when the match has ended the season without a title.
 */
#include "career/career_settlement.h"

#include <algorithm>
#include <cmath>

#include "career/career_progress.h"
#include "career/experience.h"
#include "career/score_reports.h"
#include "career/season.h"
#include "career/statistics.h"
#include "menus/loc.h"
#include "menus/menus.h"
#include "storage/saver.h"

namespace kv {

// A score of 7 gives 23.33, so 23; scores of 15 and above all give 50, and negative ones 0.
int ScoreXP(int yourScore) {
  float share = static_cast<float>(std::clamp(yourScore, 0, 15)) / 15.0f;
  float xp = share * 50.0f;
  // The default rounding mode: to the nearest, ties to even.
  return static_cast<int>(std::nearbyint(xp));
}

// A win with 12 points and a streak of 3 has 40 score XP, 50 for the win and 30 for the streak,
// 120 in all; its coins are 40 / 5 + 7 = 15, so 30 gold. A loss with 12 points gets 6 coins and 12
// gold. The streak bonus stops growing at 8 wins.
SettlementFigures SettlementFor(int yourScore, bool won, int winStreak) {
  SettlementFigures f;
  f.scoreXP = ScoreXP(yourScore);
  if (won) {
    f.winBonus = 50;
    f.streakBonus = std::clamp(10 * std::clamp(winStreak, 0, 8), 0, 80);
    f.coins = f.scoreXP / 5 + 7;
  } else {
    f.coins = f.scoreXP / 10 + 2;
  }
  f.xp = f.winBonus + f.streakBonus + f.scoreXP;
  f.gold = 2 * f.coins;
  return f;
}

namespace {

class StoreInts final : public IntStore {
 public:
  explicit StoreInts(Saver& saver) : saver_(saver) {}
  int GetInt(std::string_view key) const override { return saver_.GetInt(key); }
  void SetInt(std::string_view key, int value) override { saver_.Set(key, value); }

 private:
  Saver& saver_;
};

// Adds in 64 bits and clamps, so a counter stops at the int maximum instead of wrapping, and never
// goes below 0.
void Add(Saver& saver, std::string_view key, int change) {
  long long v = static_cast<long long>(saver.GetInt(key)) + change;
  saver.Set(key, static_cast<int>(std::clamp<long long>(v, 0, 2147483647)));
}

}  // namespace

// Call it after Ssn_GameFinished, with the week read before it. A season that ended in week 16
// missed the playoffs, and one that ended later was knocked out in them; an earlier week shows
// nothing.
void CareerSettlement::SeasonEndCheck(int weekBefore) {
  const CareerSettlementLinks& l = *links_;
  if (l.season.Ssn_InProgress()) return;
  if (weekBefore == kSsnWeeksReg) {
    l.menus.Popup(l.loc.L("S_Sorry"), l.loc.L("S_MissedPlayoffs"));
  } else if (weekBefore > kSsnWeeksReg) {
    l.menus.Popup(l.loc.L("S_Sorry"), l.loc.L("S_Eliminated"));
  }
}

Settled CareerSettlement::GameOver(const MatchSummary& s) {
  Settled out;
  if (!links_) {
    log_.Info("GameOver: the settlement is not there yet");
    return out;
  }
  const CareerSettlementLinks& l = *links_;
  Saver& saver = l.saver;
  ScoreReports& reports = l.reports;
  ScoreMirror mirror;
  mirror.post = [&reports](std::string_view board, int number, int value) {
    reports.PostScore(board, number, value);
    reports.ReportGameServicesScore(board, value);
  };

  l.seams.ReportYourSimData(s);
  if (!s.season) {
    l.seams.RematchProcessBegan();
    l.seams.ReportIt(s.won ? saver.GetInt("OnlineTeam") : s.opponentRegion);
  }
  Score(saver, "gamesPlayed", mirror);

  // A draw counts as a loss: it ends the streak and adds to "totalLosses".
  out.won = s.you > s.opp;
  // Read now because Ssn_GameFinished can move the week on, and the checks below need the week
  // that was played.
  const int weekBefore = s.season ? l.season.Ssn_CurWeek() : 0;
  if (out.won) {
    Add(saver, "WinStreak", 1);
    Add(saver, "CoinsWinStreak", 1);
    // Read after the increment, so this win counts towards its own bonus: a stored 2 becomes 3 and
    // pays 30.
    out.winStreak = saver.GetInt("WinStreak");
    out.offerVideo = l.seams.OfferVideo();
    // Not boards: reported for the record, and kept by nothing.
    ReportScore(saver, "highScore", s.you, true, mirror);
    reports.Achievement("wins1", static_cast<float>(saver.GetInt("totalWins")));
    Score(saver, "totalWins", mirror);
    if (!s.replayedOpponent && s.friendMatch) Score(saver, "friendWins", mirror);
    if (s.season) {
      Add(saver, "TotalSeasonWins", 1);
      l.season.Ssn_GameFinished(true);
      // The final was this match: a season already won pays no second prize.
      if (weekBefore == kSsnWeekChampion - 1 && l.season.Ssn_CurWeek() == kSsnWeekChampion) {
        Score(saver, "seasonChampionships", mirror);
        l.career.AddCurrency(kSsnPrize);
        l.menus.Popup(l.loc.L("S_Congrats"), l.loc.L("S_WonSeason"));
      } else {
        SeasonEndCheck(weekBefore);
      }
    }
  } else {
    saver.Set("WinStreak", 0);
    Add(saver, "totalLosses", 1);
    saver.Set("CoinsWinStreak", 0);
    if (s.season) {
      l.season.Ssn_GameFinished(false);
      SeasonEndCheck(weekBefore);
    }
  }
  out.figures = SettlementFor(s.you, out.won, out.winStreak);

  // Equalling the record is not a new high score.
  if (s.you > saver.GetInt("HighestScore")) {
    out.newHighScore = true;
    saver.Set("HighestScore", s.you);
  }

  StoreInts ints(saver);
  // Used here only to read, so it gets no node to notify. The level and progress must be read on
  // both sides of AddXP to show what the match changed.
  ExperienceLevels experience(ints, nullptr);
  out.levelBefore = experience.Level();
  out.progressBefore = experience.Progress();
  l.career.AddXP(out.figures.xp);
  out.level = experience.Level();
  out.progress = experience.Progress();
  out.xpIntoLevel = experience.Experience() - experience.TotalExperienceAtLevel(out.level);
  out.xpForLevel = experience.ExperienceForCompletingLevel(out.level);

  ReportScore(saver, "careerCoins", out.figures.gold, false, mirror);
  // A season prize is already in this balance: 100 held plus the 500 prize gives 600 here, and 30
  // gold then makes 630.
  out.balanceBefore = l.career.GetCurrency();
  // CareerHeader's AddCurrency also calls Save, which covers the statistics and experience set
  // above; keep it after them.
  l.career.AddCurrency(out.figures.gold);
  out.currency = l.career.GetCurrency();
  return out;
}

}  // namespace kv
