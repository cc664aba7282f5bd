// The match clock: the countdown on the score board, the half-way mark,
// the end of play, overtime, the notices, and quitting through the pause.
#include "match/clock.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "match/game.h"
#include "match/hud_names.h"
#include "match/match_events.h"
#include "match/menu_state.h"
#include "menus/menus.h"
#include "career/season.h"
#include "match/season_screens.h"
#include "career/settlement.h"
#include "match/live_session.h"
#include "menus/loc.h"

namespace kv {

// Whole minutes drop out: 75.5 s left gives 15. A remainder just under zero, such as -0.02,
// truncates to 0.
int ClockSeconds(float remaining) { return static_cast<int>(std::fmod(remaining, 60.0f)); }

std::string ClockText(int seconds) {
  return (seconds < 10 ? ":0" : ":") + FormatInt(seconds);
}

// Exactly 5 s left already takes the hurry colour, as the test is strict.
int ClockColorIndex(float remaining) {
  return remaining > 5 ? MatchClock::kNormalColor : MatchClock::kHurryColor;
}

}  // namespace kv

// --- The Game's clock ------------------------------------------------------

namespace kv {

// Runs for the whole match as one sequence, a pass per frame. It ends when the scores differ once
// play is over, or when a live match is abandoned; a tie extends Duration and the same loop
// carries on.
Sequence Game::RunTimer(float duration) {
  MenuState& menus = State();
  Duration = duration;
  if (menus.IsSim) StartSimMatch();
  menus.Record.StartClock(Time());
  StartTime = Time();
  for (;;) {
    // Worked out afresh from StartTime each frame, so frame times add no drift and a longer
    // Duration takes effect at once.
    float remaining = static_cast<float>(Duration + StartTime - Time());
    if (ui::Text* clock = TextOf(hud::kTimerFont)) {
      Color c = links_.menus.ColorAt(ClockColorIndex(remaining));
      clock->SetColor(c);
    }
    int seconds = ClockSeconds(remaining);
    // The flag lets this run once a match; overtime is also under the mark, and would otherwise
    // save again each frame.
    if (remaining < MatchClock::kHalfWay && !IsHalfWay) {
      IsHalfWay = true;
      GetEngine().GetPreferences().SetString("HalfWayDone", "1");
      GetEngine().GetPreferences().Save();
    }
    if (remaining < 0) {
      // The end of play: no new kicks or spawns; the balls in flight finish.
      menus.GameEnded = true;
      SetShown(hud::kScoreCenterMiddleMenu, false);
      SetShown(hud::kScoreWindArrow, false);
      Start("ShowWaitPopup", ShowWaitPopup());
      // A boost that either side has used is skipped both here and when overtime brings the
      // buttons back.
      auto unusedBoost = [this](int k) { return !BoostUsed[static_cast<std::size_t>(k)] && !BoostUsedOpp[static_cast<std::size_t>(k)]; };
      for (int k = 0; k < 3; ++k) {
        if (unusedBoost(k)) SetShown(hud::Indexed(hud::kBoostButtonPrefix, k), false);
      }
      float counter = 0;
      // The score is compared only after both sides' kicked balls have results, so a kick made in
      // time still counts. Only a live match gives up waiting.
      while ((KickedOpp && !ResultInOpp) || (Kicked && !ResultIn)) {
        if (IsLiveMatch() && counter > MatchClock::kAbandonAfter) {
          // A ball that is never judged: the live match is abandoned.
          LoadGame(0);
          co_return;
        }
        counter += DeltaTime();
        co_await NextFrame();
      }
      if (IsLiveMatch()) {
        // Sent once the balls here are judged. If ConfirmGameOver has already run, the flag is set
        // and the wait ends at once.
        links_.live.SendLive("ConfirmGameOver", "1");
        while (!OppConfirmedGameOver) co_await NextFrame();
      }
      SetShown(hud::kWaitPopupMenu, false);
      if (YourScore != OppScore) {
        SetText(hud::kTimerFont, ":00");
        GameOver();
        co_return;
      }
      // A tie: ten more seconds, as often as it takes.
      menus.GameEnded = false;
      SetShown(hud::kScoreCenterMiddleMenu, true);
      SetShown(hud::kScoreWindArrow, true);
      for (int k = 0; k < 3; ++k) {
        if (unusedBoost(k)) SetShown(hud::Indexed(hud::kBoostButtonPrefix, k), true);
      }
      // Cleared so that the next end of play waits for a new confirmation.
      OppConfirmedGameOver = false;
      SetShown(hud::kOvertimePopupMenu, true);
      Start("FadeOvertime", FadeOvertime());
      // Added to the old end, not to the present time: if the last ball is judged at 42 s,
      // Duration goes from 40 to 50 and 8 s remain.
      Duration += MatchClock::kOvertime;
      Overtimes += 1;
      links_.events.Overtime(Duration);
      // Both values date from before the extension, and the clock text below needs the new ones.
      remaining = static_cast<float>(Duration + StartTime - Time());
      seconds = ClockSeconds(remaining);
    }
    SetText(hud::kTimerFont, ClockText(seconds));
    co_await NextFrame();
  }
}

void Game::ConfirmGameOver() { OppConfirmedGameOver = true; }

// Fades in over an eighth of a second: c gains 4 a second up to 0.5, and opacity is twice c. It
// stops early if RunTimer has hidden the popup.
Sequence Game::ShowWaitPopup() {
  SetShown(hud::kWaitPopupMenu, true);
  float c = 0;
  for (;;) {
    Node* menu = Element(hud::kWaitPopupMenu);
    if (!menu || !menu->ActiveSelf() || c >= 0.5f) co_return;
    c += 4 * DeltaTime();
    SetOpacity(hud::kWaitPopup, 2 * c);
    co_await NextFrame();
  }
}

// One second at full opacity, then one second of fading, as o falls from 0.5 at half a unit a
// second.
Sequence Game::FadeOvertime() {
  SetOpacity(hud::kOvertimePopup, 1);
  if (KickSource) KickSource->PlayOneShot(GetEngine().GetAudioLibrary().Get("CrowdCheer"), 1);
  co_await Seconds(1);
  float o = 0.5f;
  while (o > 0) {
    o -= 0.5f * DeltaTime();
    SetOpacity(hud::kOvertimePopup, 2 * o);
    co_await NextFrame();
  }
  SetShown(hud::kOvertimePopupMenu, false);
}

// The quit popup's answer: quitting a season match loses it.
void Game::PausedPopup(bool yes) {
  if (!yes) return;
  if (IsSeason) {
    // Taken before the loss is recorded, so the report and the popup below both speak of the week
    // that was played.
    const SeasonWeek played = NoteSeasonWeek(*this);
    int week = played.week;
    links_.season.Ssn_GameFinished(false);
    ReportSeasonMatch(*this, played, false);
    if (!links_.season.Ssn_InProgress() && week >= 16) {
      links_.menus.Popup(links_.loc.L("S_Sorry"), week == 16 ? links_.loc.L("S_MissedPlayoffs") : links_.loc.L("S_Eliminated"));
    }
  }
  LoadGame(0);
}

MatchSummary Game::Summary() {
  const MenuState& state = State();
  // Called before the record's prefix is copied into the summary below.
  MatchPrefixGenerate();
  MatchSummary s;
  s.mode = state.GameMode;
  s.seed = state.RandomSeed;
  s.you = YourScore;
  s.opp = OppScore;
  s.kicks = KicksThisGame;
  s.makes = MakesThisGame;
  s.oppKicks = KicksThisGameOpp;
  s.oppMakes = MakesThisGameOpp;
  s.overtimes = Overtimes;
  // Time elapsed since the clock started, so it includes the wait for the last balls, unlike
  // Duration.
  s.duration = static_cast<float>(Time() - StartTime);
  // A tie counts as not won.
  s.won = YourScore > OppScore;
  s.season = IsSeason;
  s.online = IsOnline;
  s.replayedOpponent = state.IsSim;
  s.friendMatch = state.IsFriendMatch;
  s.rematch = state.IsRematch;
  s.yourName = YourName;
  s.oppName = OppName;
  s.opponentRegion = OpponentRegion;
  s.recordHeader = state.Record.Prefix();
  s.recordAction = state.Record.Action();
  return s;
}

}  // namespace kv
