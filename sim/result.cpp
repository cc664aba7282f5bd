// The judging rule of a kick.
#include "sim/result.h"

#include <cmath>

namespace kv {

Verdict JudgeFrame(float timer, Vec3 start, Vec3 p) {
  bool young = timer < GoalRule::kMaxFlight;
  // Within 3 units of the tee the -0.4 floor does not apply, so a ball that starts low is not
  // missed in its first second while still near it.
  bool notLying = Distance(start, p) < 3 || p.y > -0.4f;
  bool notLow = timer < 1 || p.y > 0.5f;
  // These limits come before the goal line test, so a ball beyond z = 47 at exactly 3 s is missed
  // even between the uprights.
  if (!(young && notLying && notLow)) return Verdict::Missed;
  if (p.z > GoalRule::kJudgeZ) {
    bool good = std::abs(p.x) < GoalRule::kUprightX && p.y > GoalRule::kCrossbarY;
    return good ? Verdict::Good : Verdict::Missed;
  }
  return Verdict::Flying;
}

Callout CalloutFor(Verdict verdict, Vec3 p, bool touchedPost) {
  if (verdict == Verdict::Good) return touchedPost ? Callout::GoodOffPost : Callout::Good;
  if (touchedPost) return Callout::OffThePost;
  bool crossed = p.z > GoalRule::kJudgeZ;
  // Both sides include the upright itself, so a ball at exactly x = 2.294, which JudgeFrame
  // refuses, is named wide rather than short.
  if (crossed && p.x <= -GoalRule::kUprightX) return Callout::WideLeft;
  if (crossed && p.x >= GoalRule::kUprightX) return Callout::WideRight;
  return Callout::Short;
}

const char* CalloutKey(Callout callout) {
  switch (callout) {
    case Callout::Good: return "CalloutGood";
    case Callout::GoodOffPost: return "CalloutGood";
    case Callout::OffThePost: return "CalloutOffThePost";
    case Callout::WideLeft: return "CalloutWideLeft";
    case Callout::WideRight: return "CalloutWideRight";
    case Callout::Short: return "CalloutShort";
  }
  return "CalloutShort";
}

}  // namespace kv
