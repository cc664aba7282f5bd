// Judging a kick: the rule that decides, frame by frame, whether a flight
// goes on, is good or is missed. The Game's result sequences and scoring
// (DetectResult, DetectResultOpp, IncrementScore, OpponentScore, the fire,
// the fireworks) are in match/result.cpp; the net and post contacts in match/net.cpp.
#pragma once

#include "engine/math.h"

namespace kv {

struct GoalRule {
  static constexpr float kJudgeZ = 47;
  static constexpr float kUprightX = 2.294f;
  static constexpr float kCrossbarY = 2.6f;
  static constexpr float kMaxFlight = 3;
};

enum class Verdict { Flying, Good, Missed };

// The verdict of one frame of a flight, `timer` seconds after its launch
// from `start`, with the ball at `p`. The flight goes on while it is under
// 3 s old, the ball is either near its tee or above y = -0.4, and after
// the first second above y = 0.5. The first frame beyond z = 47 decides:
// good exactly when |x| < 2.294 and y > 2.6 (both strict).
Verdict JudgeFrame(float timer, Vec3 start, Vec3 p);

// The points of a good kick: 2 while its kicker is on fire.
inline int KickPoints(bool onFire) { return onFire ? 2 : 1; }

}  // namespace kv
