// Experience, levels, progress and ranks, at the boundaries that matter.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "career/experience.h"
#include "career/ranks.h"
#include "engine/behaviour.h"
#include "engine/engine.h"

namespace kv {
namespace {

// Keeps the values in memory, and a key that was never set reads as 0, so a fresh store means a
// player with no experience.
class MemoryIntStore : public IntStore {
 public:
  int GetInt(std::string_view key) const override {
    auto it = values_.find(std::string(key));
    return it == values_.end() ? 0 : it->second;
  }
  void SetInt(std::string_view key, int value) override { values_[std::string(key)] = value; }

 private:
  std::map<std::string, int> values_;
};

struct LevelListener : Behaviour {
  std::vector<int> gained;
  LevelListener() {
    On("GainedLevel", [this](const Message& m) { gained.push_back(m.Int(-1)); });
  }
};

// The order of the fields matters, as they are initialised from top to bottom: the camera needs
// the engine, the listener needs the camera, and xp needs both the store and the camera.
class ExperienceTest : public ::testing::Test {
 protected:
  Engine engine;
  Node& camera = engine.GetScene().CreateNode("Camera");
  LevelListener& listener = camera.Add<LevelListener>();
  MemoryIntStore store;
  ExperienceLevels xp{store, &camera};
};

TEST_F(ExperienceTest, TheCurve) {
  struct Case {
    int level;
    int toComplete;
    int atStart;
  };
  // Each start is the previous start plus the previous cost: level 3 starts at 100 + 119 = 219,
  // level 4 at 219 + 265 = 484.
  const Case cases[] = {
      {1, 100, 0},         {2, 119, 100},        {3, 265, 219},         {4, 468, 484},
      {5, 728, 952},       {10, 2820, 8256},     {15, 6142, 28536},     {20, 10560, 67672},
      {33, 26201, 293090}, {34, 27605, 319291},  {50, 52500, 942708},   {98, 118705, 5202039},
      {99, 200000, 5320744},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(xp.ExperienceForCompletingLevel(c.level), c.toComplete) << c.level;
    EXPECT_EQ(xp.TotalExperienceAtLevel(c.level), c.atStart) << c.level;
  }
  // Level 100 starts where level 99 is complete: 5320744 + 200000.
  EXPECT_EQ(xp.TotalExperienceAtLevel(100), 5520744);
  EXPECT_EQ(xp.TotalExperienceAtLevel(0), 0);
}

TEST_F(ExperienceTest, ThePowerCurve) {
  ExperienceLevels power{store, &camera, {.powerCurve = true}};
  // The values fit 150 times the level to the power 1.55, without the fraction: level 2 gives
  // 439.2, so 439.
  const int expected[][2] = {{0, 0}, {1, 150}, {2, 439}, {3, 823}, {10, 5322}};
  for (auto [level, toComplete] : expected) {
    EXPECT_EQ(power.ExperienceForCompletingLevel(level), toComplete) << level;
  }
}

TEST_F(ExperienceTest, LevelAndProgressAtTheThresholds) {
  struct Case {
    int total;
    int level;
    float progress;
  };
  // A total equal to a threshold already belongs to the new level, with progress 0. Progress is
  // the share of the current level's cost: 218 is 118 past the start of level 2, out of 119. At
  // level 100 there is nothing left to complete, so it stays at 1 however large the total.
  const Case cases[] = {
      {0, 1, 0.0f},          {99, 1, 0.99f},       {100, 2, 0.0f},
      {219, 3, 0.0f},        {218, 2, 118.0f / 119}, {5520743, 99, 199999.0f / 200000},
      {5520744, 100, 1.0f},  {INT_MAX, 100, 1.0f},
  };
  for (const Case& c : cases) {
    xp.SetExperience(c.total);
    EXPECT_EQ(xp.Experience(), c.total);
    EXPECT_EQ(xp.Level(), c.level) << c.total;
    EXPECT_FLOAT_EQ(xp.Progress(), c.progress) << c.total;
  }
  // Reads the last case's total past xp, which shows that SetExperience writes to the store and
  // pins the key: another key would read 0 here.
  EXPECT_EQ(store.GetInt("o9i6fv3vn"), INT_MAX);
}

TEST_F(ExperienceTest, GainedLevelIsSentOncePerRise) {
  EXPECT_EQ(xp.AddExperience(99), 99);
  EXPECT_TRUE(listener.gained.empty());
  EXPECT_EQ(xp.AddExperience(1), 100);
  EXPECT_EQ(listener.gained, (std::vector<int>{2}));
  EXPECT_EQ(xp.AddExperience(119), 219);  // level 3
  listener.gained.clear();
  // Two levels gained in one call send one message with the level reached, not one for 4 and
  // another for 5.
  EXPECT_EQ(xp.AddExperience(952 - 219), 952);  // 3 -> 5 in one call
  EXPECT_EQ(listener.gained, (std::vector<int>{5}));
  xp.AddExperience(0);
  // 952 - 500 = 452 lies between 219 and 484, so the level falls back to 3.
  xp.AddExperience(-500);  // lowers the total, sends nothing
  EXPECT_EQ(xp.Level(), 3);
  EXPECT_EQ(listener.gained, (std::vector<int>{5}));
}

TEST_F(ExperienceTest, TheTotalStopsAtTheIntRange) {
  xp.SetExperience(INT_MAX - 5);
  // A plain int sum would overflow here, so the total has to be limited before it is stored and
  // returned.
  EXPECT_EQ(xp.AddExperience(100), INT_MAX);
  EXPECT_EQ(xp.Level(), 100);
}

TEST(RankTest, NamesByLevel) {
  struct Case {
    int level;
    const char* name;
  };
  // Levels below 1, negative ones included, share the lowest name, and the highest name holds from
  // 33 upwards.
  const Case cases[] = {
      {-3, "TRIFLER"}, {0, "TRIFLER"},  {1, "BEGINNER"}, {14, "PROFESSIONAL"}, {24, "OLD-HAND"},
      {28, "CONNOISSEUR"}, {32, "VIRTUOSO"}, {33, "MASTER"},   {80, "MASTER"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetRankName(c.level), c.name) << c.level;
}

}  // namespace
}  // namespace kv
