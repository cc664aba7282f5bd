// The power meter, the weak-kick rule and the letterbox bars.
#include "match/meter.h"

#include <algorithm>

#include "engine/random.h"
#include "match/game.h"
#include "match/hud_names.h"
#include "match/menu_state.h"
#include "menus/menus.h"

namespace kv {

WeakKickOutcome WeakKickRule(float meterPower, bool weakKick, int consecutive, bool seen, int gamesPlayed,
                             std::string_view language) {
  WeakKickOutcome out;
  if (!(meterPower < Meter::kWeakBelow && weakKick)) return out;  // any other kick: the count restarts
  out.consecutive = consecutive + 1;
  if (out.consecutive == Meter::kHintAfter && !seen && gamesPlayed <= Meter::kHintGames) {
    out.markSeen = true;
    out.showHint = language == "English";
  }
  return out;
}

float FadeTowards(float a, float target, float deltaTime) {
  return a + (target - a) * std::clamp(10 * deltaTime, 0.0f, 1.0f);
}

}  // namespace kv

// --- The Game's meter and bars --------------------------------------------

namespace kv {

// The meter fills in 0.25 s, empties in 0.25 s, and goes on until the ball
// is kicked or the sequence is stopped; a kick on the first rise is weak.
Sequence Game::HandleMeter() {
  MeterPower = TheMode == 1 ? GetRandom().Game().Value() : 0;
  WeakKick = true;
  for (;;) {
    while (MeterPower < 1 && !Kicked) {
      MeterPower = std::clamp(MeterPower + Meter::kSpeed * DeltaTime(), 0.0f, 1.0f);
      SetHeight(hud::kScoreMeterDark, MeterBoosting ? 0 : 1 - MeterPower);
      co_await NextFrame();
    }
    while (MeterPower > 0 && !Kicked) {
      WeakKick = false;
      MeterPower = std::clamp(MeterPower - Meter::kSpeed * DeltaTime(), 0.0f, 1.0f);
      SetHeight(hud::kScoreMeterDark, MeterBoosting ? 0 : 1 - MeterPower);
      co_await NextFrame();
    }
    co_await NextFrame();
  }
}

void Game::PowerFading() {
  if (TheMode != 0 || State().GameMode == -9 || Kicked) return;
  float a = FadeTowards(Opacity(hud::kScoreMeter), TargetOpacity, DeltaTime());
  SetOpacity(hud::kScoreMeter, a);
  SetOpacity(hud::kScoreMeterBarGreen, a);
  SetOpacity(hud::kScoreMeterBarMulti, a);
  SetOpacity(hud::kScoreMeterDark, 0.7f * a);
}

void Game::MeterBarMatch() {
  float upper = PowerZoneHeight(PowerYou);
  SetHeight(hud::kScoreMeterBarMulti, upper);
  SetHeight(hud::kScoreMeterBarGreen, 1 - upper);
}

void Game::ToggleBars(bool visible, bool instantaneous) {
  BarsVisible = visible;
  BarsInstantaneous = instantaneous;
  Stop("ExecuteToggleBars");
  Start("ExecuteToggleBars", ExecuteToggleBars());
}

// The letterbox bars slide in or out over a second, or jump at once.
Sequence Game::ExecuteToggleBars() {
  float i = BarsCounter;
  if (BarsVisible) {
    SetShown(hud::kBarsMenu, true);
    for (;;) {
      if (i >= 1) co_return;
      if (BarsInstantaneous) i = 1;
      SetHeight(hud::kBarsTop, i);
      SetHeight(hud::kBarsBottom, i);
      BarsCounter = i;
      co_await NextFrame();
      i += DeltaTime();
    }
  }
  for (;;) {
    if (i <= 0) {
      SetShown(hud::kBarsMenu, false);
      co_return;
    }
    if (BarsInstantaneous) i = 0;
    SetHeight(hud::kBarsTop, i);
    SetHeight(hud::kBarsBottom, i);
    BarsCounter = i;
    co_await NextFrame();
    i -= DeltaTime();
  }
}

}  // namespace kv
