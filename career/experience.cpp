/*
 * Turns a stored XP total into a level and a progress fraction by adding up level costs from level
 * 1 on each query. AddExperience compares the level before and after its write to decide whether
 * to notify the menu object. LevelFor, TotalExperienceAtLevel and Progress share
 * ExperienceForCompletingLevel, so a change to the curve moves them together.
 */
#include "career/experience.h"

#include <climits>
#include <cmath>

namespace kv {

namespace {

int ClampToInt(long long v) {
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

// The curve's product, widened and rounded half to even (727.5 -> 728,
// 6142.5 -> 6142).
int RoundXp(float product) {
  double rounded = std::nearbyint(static_cast<double>(product));
  return rounded >= INT_MAX ? INT_MAX : rounded <= INT_MIN ? INT_MIN : static_cast<int>(rounded);
}

}  // namespace

int ExperienceLevels::Experience() const { return store_.GetInt(kExperienceKey); }

void ExperienceLevels::SetExperience(int experience) { store_.SetInt(kExperienceKey, experience); }

int ExperienceLevels::AddExperience(int amount) {
  // Read before SetExperience, since Level() works from the stored total.
  int before = Level();
  // Widened so that the sum cannot overflow int before it is clamped.
  int total = ClampToInt(static_cast<long long>(Experience()) + amount);
  SetExperience(total);
  int after = LevelFor(total);
  if (after > before) {
    if (Node* node = menuObject_.Get()) node->Send("GainedLevel", after);
  }
  return total;
}

int ExperienceLevels::Level() const { return LevelFor(Experience()); }

// With the defaults, a total of 150 covers level 1's 100 but not the 219 reached when level 2 adds
// 119, so the level is 2. A negative total gives 1.
int ExperienceLevels::LevelFor(int total) const {
  long long sum = 0;
  for (int level = 1; level <= curve_.maxLevel;) {
    sum += ExperienceForCompletingLevel(level);
    ++level;
    if (total < sum) return level - 1;
  }
  return curve_.maxLevel;
}

int ExperienceLevels::ExperienceForCompletingLevel(int level) const {
  if (curve_.powerCurve) {
    if (level < 1) return 0;
    float a = std::pow(static_cast<float>(level), 1.55f);
    return RoundXp(a * 150.0f);
  }
  if (level == 1) return curve_.factor * 5;
  // Far above its neighbours on the curve: the last step to the top is long.
  if (level == 99) return curve_.factor * 10000;
  float b = static_cast<float>(level) / static_cast<float>(curve_.maxLevel) * 10.0f;
  float a = b * (b * 150.0f) + b * (b * (b * -9.0f));
  return RoundXp(a * static_cast<float>(curve_.factor));
}

int ExperienceLevels::TotalExperienceAtLevel(int level) const {
  long long sum = 0;
  for (int k = 1; k < level; ++k) sum += ExperienceForCompletingLevel(k);
  return ClampToInt(sum);
}

float ExperienceLevels::Progress() const {
  int total = Experience();
  int level = LevelFor(total);
  // At the top there is no next level to measure against, so this returns before the division.
  if (level == curve_.maxLevel) return 1.0f;
  return static_cast<float>(total - TotalExperienceAtLevel(level)) /
         static_cast<float>(ExperienceForCompletingLevel(level));
}

}  // namespace kv
