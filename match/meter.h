// The power meter and the weak-kick hint. The Game's HandleMeter,
// PowerFading, MeterBarMatch and the letterbox bars are in meter.cpp.
#pragma once

#include <string_view>

namespace kv {

struct Meter {
  // Fill per second, up and down: full in 0.25 s, empty again in 0.25 s.
  static constexpr float kSpeed = 4;
  // A kick below this fill on the meter's first rise is weak.
  static constexpr float kWeakBelow = 0.7f;
  // Weak kicks in a row that bring up the hint.
  static constexpr int kHintAfter = 4;
  // The hint shows only within the first games.
  static constexpr int kHintGames = 3;
  // Opacity targets: reached in finite time by aiming past 1 and 0.
  static constexpr float kShownOpacity = 1.1f;
  static constexpr float kHiddenOpacity = -0.1f;
};

// What the weak-kick rule decides for one kick.
struct WeakKickOutcome {
  int consecutive = 0;   // the new count of weak kicks in a row
  bool markSeen = false; // "SeenWeakKickPopup" becomes true (and is saved)
  bool showHint = false; // the popup shows (English only)
};

// `seen` is the saved "SeenWeakKickPopup", `gamesPlayed` the saved count.
WeakKickOutcome WeakKickRule(float meterPower, bool weakKick, int consecutive, bool seen, int gamesPlayed,
                             std::string_view language);

// One frame of the meter's fade: opacity a moves towards the target.
float FadeTowards(float a, float target, float deltaTime);

}  // namespace kv
