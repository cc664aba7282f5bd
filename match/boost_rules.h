// The boosts' rules, as pure functions: which kind may be used when, what
// an opponent's boost becomes, and the frames of the boost animations. The
// Game's boosts (boosts.cpp) decide by these; the tests check them by
// tables.
//
// A boost is a single-use power-up for its kicker's next kick. There are
// three kinds, kept as counts in the save store under "Boosts0".."Boosts2":
//
//   0  no wind    the wind's force on that side's ball is zero for the whole
//                 flight
//   1  power      the player's kick gets forward power 700 whatever the
//                 meter (an opponent's kick vector already carries its power)
//   2  re-ignite  lights that side's fire at once, so its next good kicks
//                 score 2
//
// Each side uses at most one boost a match; a kind the opponent used first
// is closed to the player; nothing can be started while the player's ball
// flies; re-ignite opens only after a miss has put the fire out, and closes
// with the next kick. The boost stays in effect until that side's next kick
// has been judged and its ball put back on the tee.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/math.h"

namespace kv {

struct BoostKind {
  static constexpr int kNoWind = 0;
  static constexpr int kPower = 1;
  static constexpr int kReignite = 2;
  static constexpr int kCount = 3;
};

// One flag per kind.
using BoostFlags = std::array<bool, BoostKind::kCount>;

struct BoostAnimation {
  // The flashing of an active badge: its phase grows by this a second.
  static constexpr float kFlashSpeed = 10;
  // A used badge flies to the score board in 1/3 s ...
  static constexpr float kShuffleSpeed = 3;
  // ... and fades out in 0.5 s once its boost is over.
  static constexpr float kFadeSpeed = 2;
  // The power boost's meter turns green over 2/3 s and pulses for 1 s.
  static constexpr float kMeterGreenSpeed = 1.5f;
};

// The saved counts: what a first launch gives of each kind, and each level
// gained.
struct BoostCounts {
  static constexpr int kFirstLaunch = 2;
  static constexpr int kLevelUpGift = 1;
};

bool IsBoostKind(int kind);
// The save key of a kind's count: "Boosts" + kind.
std::string BoostCountKey(int kind);

// Whether the player could use the kind now: never while the player's ball
// is kicked and not yet back on its tee; re-ignite only while the player
// may re-ignite (after a miss put the fire out, until the next kick).
bool BoostUsableNow(int kind, bool kicked, bool canReignite);

// Whether the kind's button is pressable: usable, not used by the opponent,
// no boost of the player's yet this match, and some left in the store.
bool BoostButtonPressable(bool usable, bool usedByOpponent, bool youBoosted, bool noneRemaining);

// Whether a press of a pressable button counts: not once the clock has run
// out, nor while play is held (the countdown, the menus).
bool BoostPressCounts(bool pressable, bool gameEnded, bool playHeld);

// The kind an opponent's boost takes effect as, or none when it is
// dropped. A replayed opponent cannot take a kind the player has used: its
// power boost becomes the no-wind boost and the no-wind boost the power
// boost, and a kind the player has used too is dropped. A live opponent's
// boost is taken as it comes (its own device kept it to the rules).
std::optional<int> OpponentBoostKind(int kind, bool replay, const BoostFlags& usedByYou);

// Whether a boost's badge flies to the score board and flashes: always,
// except in a live match of mode 2 or above, where a kind the player has
// used is not animated again.
bool AnimateBoost(int gameMode, bool replay, bool usedByYou);

// The colour the boost's particles burst in.
Color BoostParticleColor(int kind);

// One frame of the badge's flight from its button to its score-board spot,
// `i` of the way (clamped to 0..1): the position, and the uniform scale from
// 1 to the spot's horizontal scale.
struct BadgePlace {
  Vec2 position;
  float scale = 1;
};
BadgePlace ShuffleFrame(Vec2 button, Vec2 spot, float spotScale, float i);

// The grey level of an active badge's flashing at phase `counter`: 0.2..1.
float FlashShade(float counter);

// The opacity of a fading badge, `c` of the way (clamped) from `start` to 0.
float FadeOpacity(float start, float c);

// The power boost's meter after `c` seconds: the lower bar's colour moves
// from `start` to green (0, 0.75, 0) over 2/3 s, keeping its opacity; the
// meter frame's grey level pulses |0.7 sin c| + 0.6.
Color MeterBoostBar(Color start, float c);
float MeterBoostFrameShade(float c);

}  // namespace kv
