// Experience: the one stored career number, and the levels and progress
// derived from it.
//
// Only the total is stored (int save key "o9i6fv3vn"); level, progress and
// rank are worked out from it on every query. The curve to complete level L,
// with b = L / maxLevel * 10, is 150·b² − 9·b³ times the factor, in single
// precision and rounded half to even; level 1 costs factor × 5 and level 99
// factor × 10000. With the defaults: level 2 starts at 100 XP, level 3 at
// 219, level 100 (the top) at 5,520,744.
#pragma once

#include <string_view>

#include "engine/node.h"

namespace kv {

// Seam: the int get and set of the save store (Saver). A missing key reads 0.
class IntStore {
 public:
  virtual ~IntStore() = default;
  virtual int GetInt(std::string_view key) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
};

// The shape of the curve; the menu object's settings.
struct ExperienceCurve {
  int maxLevel = 100;        // the top level, and the divisor of the curve
  int factor = 20;           // multiplier of the curve and of the two fixed levels
  bool powerCurve = false;   // the alternative curve 150 · L^1.55
};

class ExperienceLevels {
 public:
  static constexpr std::string_view kExperienceKey = "o9i6fv3vn";

  // `menuObject` receives "GainedLevel"; it may be null.
  ExperienceLevels(IntStore& store, NodeRef menuObject, ExperienceCurve curve = {})
      : store_(store), menuObject_(menuObject), curve_(curve) {}

  const ExperienceCurve& Curve() const { return curve_; }

  int Experience() const;
  // Writes the total; saving the store to disk is the caller's.
  void SetExperience(int experience);
  // Adds to the total (clamped to the int range) and returns the new total.
  // When the level rose, the menu object is sent "GainedLevel" with the new
  // level, once however many levels were gained.
  int AddExperience(int amount);

  // The largest level whose starting total is at most the stored total,
  // 1 to maxLevel.
  int Level() const;
  int ExperienceForCompletingLevel(int level) const;
  // The XP of levels 1 .. level−1; 0 for level 1 and below.
  int TotalExperienceAtLevel(int level) const;
  // The fraction of the current level done, 0 <= p < 1; exactly 1 at the top.
  float Progress() const;

 private:
  int LevelFor(int total) const;

  IntStore& store_;
  NodeRef menuObject_;
  ExperienceCurve curve_;
};

}  // namespace kv
