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

// What a judged kick is called near the goal, from the ball's position at
// its verdict and whether it touched a post on the way. A miss is named in
// this order: off a post; wide left or right when it crossed the goal line
// outside the uprights (wide wins over low); otherwise short (under the
// bar, or never reaching the goal line). Left and right are the kicker's,
// looking down the field (x grows to the right).
enum class Callout { Good, GoodOffPost, OffThePost, WideLeft, WideRight, Short };
Callout CalloutFor(Verdict verdict, Vec3 p, bool touchedPost);

// The text key of a call-out ("CalloutWideLeft"); the good ones add their
// points themselves.
const char* CalloutKey(Callout callout);

// The points of a good kick: 2 while its kicker is on fire.
inline int KickPoints(bool onFire) { return onFire ? 2 : 1; }

}  // namespace kv
