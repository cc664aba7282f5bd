// What a match takes from the career: the balls' stats, the counters, the
// tuning table, the made-up names and the flags.
#include <gtest/gtest.h>

#include <cctype>

#include "career/equipment.h"
#include "career/experience.h"
#include "career/flags.h"
#include "career/statistics.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "sim/report_check.h"
#include "sim/tuning.h"
#include "platform/headless/headless_backend.h"
#include "storage/saver.h"
#include "menus/loc.h"
#include "menus/player_name.h"
#include "match/game.h"

namespace kv {
namespace {

TEST(EquipmentTest, BallStatsFromTheTable) {
  auto equipment = MakeEquipment();
  ASSERT_EQ(equipment.size(), 1u);
  ASSERT_EQ(equipment[0].Items.size(), 11u);
  struct Case {
    int item, tier;
    float power, accuracy, resistance;
  } cases[] = {
      {0, 0, 0.01f, 0.01f, 0.9934f},  // a fresh save's ball
      {10, 0, 1, 1, 0.34f},           // the diamond ball reads 1 everywhere
      {7, 0, 0.78f, 0.72f, 0.538f},
      {1, 2, 0.86f, 0.87f, 1 - 0.66f * 0.92f},  // two tiers up
  };
  for (const Case& c : cases) {
    KickerStats s = BallStats(equipment, c.item, c.tier);
    EXPECT_NEAR(s.power, c.power, 1e-5) << c.item;
    EXPECT_NEAR(s.accuracy, c.accuracy, 1e-5) << c.item;
    EXPECT_NEAR(s.resistance, c.resistance, 1e-5) << c.item;
  }
  // A damaged save's item outside the table reads as nothing, not a crash.
  EXPECT_EQ(EquipmentStatsCalculate(equipment, 0, 42, 0, 0), 0);
  EXPECT_EQ(EquipmentStatsCalculate(equipment, 0, -1, 0, 1), 0);
  EXPECT_EQ(EquipmentStatsCalculate(equipment, 3, 1, 0, 1), 0);
}

// The server's record check knows the game's balls, levels and first tee;
// were they to part, the game's own reports would be refused.
TEST(EquipmentTest, TheRecordCheckKnowsTheBallsLevelsAndTee) {
  EXPECT_EQ(MakeEquipment()[kBallKind].Items.size(), static_cast<std::size_t>(kReportedBallItems));
  EXPECT_EQ(ExperienceCurve{}.maxLevel, kMaxReportedLevel);
  EXPECT_EQ(Game::kFirstSpawn, kReportedFirstTeeZ);
  EXPECT_EQ(Game::kAimZ, kReportedAimZ);
}

TEST(StatisticsTest, CountingAndHighScores) {
  HeadlessBackend device;
  EngineOptions options;
  options.dataDirectory = device.DataDirectory();
  Engine engine(options);
  Saver saver(engine);
  std::vector<std::string> posts;
  ScoreMirror mirror{[&](std::string_view id, int board, int value) {
    posts.push_back(std::string(id) + " " + std::to_string(board) + " " + std::to_string(value));
  }};
  EXPECT_TRUE(Score(saver, "kicks", mirror));
  EXPECT_TRUE(Score(saver, "kicks", mirror));
  EXPECT_TRUE(Score(saver, "goals", mirror));
  EXPECT_EQ(saver.GetInt("kicks"), 2);
  EXPECT_EQ(saver.GetInt("goals"), 1);
  EXPECT_FALSE(Score(saver, "careerCoins", mirror));  // no such board
  EXPECT_EQ(saver.GetInt("careerCoins"), 0);
  saver.Set("level", 7);
  EXPECT_FALSE(ReportScore(saver, "level", 7, true, mirror));
  EXPECT_TRUE(ReportScore(saver, "level", 8, true, mirror));
  EXPECT_EQ(posts, (std::vector<std::string>{"kicks 6 1", "kicks 6 2", "goals 5 1", "level 3 8"}));
  saver.Set("kicks", 2147483647);
  Score(saver, "kicks", mirror);
  EXPECT_EQ(saver.GetInt("kicks"), 2147483647);  // stops at the top instead of wrapping
}

TEST(TuningTest, RegisteredNumbersAndMissingOnes) {
  Log log;
  log.SetCapture(true);
  log.SetQuiet(true);
  TuneTable tunes(log);
  tunes.TuneAdd("TuneWind", 0.7f);
  tunes.TuneAdd("TuneWind", 0.2f);  // a second registration keeps the value
  EXPECT_FLOAT_EQ(tunes.Tune("TuneWind"), 0.7f);
  EXPECT_EQ(tunes.Tune("TuneNothing"), 0);
  EXPECT_TRUE(log.Contains("Tune key TuneNothing not present in Tunes dictionary", LogLevel::Error));
}

TEST(PlayerNameTest, EnglishHandlesAndTranslatedWords) {
  Log log;
  Resources resources(KICKVALE_ASSETS_DIR);
  std::string language = "English";
  Loc loc(resources, log, [&] { return language; });
  RandomStream random(5);
  for (int i = 0; i < 200; ++i) {
    std::string name = GeneratePlayerName(loc, "English", random);
    EXPECT_GE(name.size(), 7u) << name;
    EXPECT_LE(name.size(), 12u) << name;
    EXPECT_EQ(name.find(' '), std::string::npos) << name;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(name[name.size() - 1])) &&
                std::isdigit(static_cast<unsigned char>(name[name.size() - 2])))
        << name;
  }
  language = "French";
  ASSERT_TRUE(loc.LoadResource());
  std::string french = GeneratePlayerName(loc, "French", random);
  EXPECT_EQ(french.substr(0, 6), "Joueur") << french;
  EXPECT_EQ(french.size(), 8u) << french;
}

TEST(FlagsTest, EveryTeamAndRegionHasItsOwnFlag) {
  FlagImages flags;
  for (int r = 0; r < 4; ++r) ASSERT_NE(flags.Region(r), nullptr);
  for (int t = 0; t < 16; ++t) ASSERT_NE(flags.Team(t), nullptr);
  EXPECT_EQ(flags.Region(-1), nullptr);  // no region chosen yet
  EXPECT_EQ(flags.Region(4), nullptr);
  EXPECT_EQ(flags.Get("Countries/WEST"), flags.Region(0));
  EXPECT_EQ(flags.Get("WEST"), nullptr);
  EXPECT_EQ(DrawFlag("NORTH")->Rgba(), flags.Region(1)->Rgba());  // the same every run
  int distinct = 0;
  for (int r = 1; r < 4; ++r) distinct += flags.Region(r)->Rgba() != flags.Region(0)->Rgba();
  EXPECT_EQ(distinct, 3);
}

}  // namespace
}  // namespace kv
