// The judging rule of a kick.
#include "sim/result.h"

#include <cmath>

namespace kv {

Verdict JudgeFrame(float timer, Vec3 start, Vec3 p) {
  bool young = timer < GoalRule::kMaxFlight;
  bool notLying = Distance(start, p) < 3 || p.y > -0.4f;
  bool notLow = timer < 1 || p.y > 0.5f;
  if (!(young && notLying && notLow)) return Verdict::Missed;
  if (p.z > GoalRule::kJudgeZ) {
    bool good = std::abs(p.x) < GoalRule::kUprightX && p.y > GoalRule::kCrossbarY;
    return good ? Verdict::Good : Verdict::Missed;
  }
  return Verdict::Flying;
}

}  // namespace kv
