// Matches in a row from the command line, as the demo plays them: each
// settlement line pays what the tables give for its score, with the win
// streak carried from one match to the next, and the gold the save store
// holds afterwards is the sum of what was paid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "platform/temporary_directory.h"
#include "support/program_run.h"

namespace {

using kv::testing::JsonLines;
using kv::testing::ProgramRun;
using kv::testing::RunKickvale;

std::vector<nlohmann::json> Of(const ProgramRun& run, const std::string& kind) {
  std::vector<nlohmann::json> out;
  for (const nlohmann::json& e : JsonLines(run)) {
    if (e["event"] == kind) out.push_back(e);
  }
  return out;
}

// The tables, worked out here on their own: score XP is 50 × the score
// (0 to 15) ÷ 15 to the nearest, halves to even; a win adds 50 and 10 a
// straight win up to 80 and pays 2 × (XP div 5 + 7), a loss 2 × (XP div 10 + 2).
struct Expected {
  int scoreXP, winBonus, streakBonus, xp, gold;
};
Expected Tables(int score, bool won, int streak) {
  const float part = static_cast<float>(std::clamp(score, 0, 15)) / 15.0f * 50.0f;
  const int scoreXP = static_cast<int>(std::nearbyint(part));
  if (!won) return {scoreXP, 0, 0, scoreXP, 2 * (scoreXP / 10 + 2)};
  const int streakBonus = std::min(10 * streak, 80);
  return {scoreXP, 50, streakBonus, 50 + streakBonus + scoreXP, 2 * (scoreXP / 5 + 7)};
}

struct Totals {
  int wins = 0, losses = 0, longestStreak = 0;
};

// Checks five settled matches of one run against the tables and the store.
Totals CheckRun(const ProgramRun& run, const std::filesystem::path& data) {
  Totals totals;
  EXPECT_EQ(run.status, 0);
  const std::vector<nlohmann::json> settled = Of(run, "settlement");
  const std::vector<nlohmann::json> matches = Of(run, "match");
  EXPECT_EQ(settled.size(), 5u);
  EXPECT_EQ(matches.size(), settled.size());
  int streak = 0, gold = 0;
  for (std::size_t i = 0; i < settled.size() && i < matches.size(); ++i) {
    const nlohmann::json& s = settled[i];
    const int you = s["yourScore"].get<int>(), opp = s["oppScore"].get<int>();
    EXPECT_EQ(you, matches[i]["you"].get<int>()) << i;
    EXPECT_EQ(opp, matches[i]["opp"].get<int>()) << i;
    const bool won = you > opp;
    EXPECT_EQ(s["won"].get<bool>(), won) << i;
    streak = won ? streak + 1 : 0;
    (won ? totals.wins : totals.losses) += 1;
    totals.longestStreak = std::max(totals.longestStreak, streak);
    const Expected e = Tables(you, won, streak);
    EXPECT_EQ(s["scoreXP"].get<int>(), e.scoreXP) << i;
    EXPECT_EQ(s["winBonus"].get<int>(), e.winBonus) << i;
    EXPECT_EQ(s["streakBonus"].get<int>(), e.streakBonus) << i;
    EXPECT_EQ(s["xp"].get<int>(), e.xp) << i;
    EXPECT_EQ(s["gold"].get<int>(), e.gold) << i;
    gold += e.gold;
    EXPECT_EQ(s["currency"].get<int>(), gold) << i;
  }
  ProgramRun held = RunKickvale("save get Currency --as int --data-dir '" + data.string() + "'");
  EXPECT_EQ(held.status, 0);
  EXPECT_EQ(held.out, std::to_string(gold) + "\n");
  return totals;
}

TEST(SettlementProgramTest, MatchesInARowPayWhatTheTablesSayAndTheStoreHoldsTheSum) {
  kv::TemporaryDirectory scratch;
  const std::filesystem::path solo = scratch.Path() / "solo", versus = scratch.Path() / "versus";
  std::filesystem::create_directories(solo);
  std::filesystem::create_directories(versus);
  const std::string record = (scratch.Path() / "record.txt").string();

  // Solo matches: no opponent scores, so the streak grows match by match.
  ProgramRun first = RunKickvale("--headless --play -2 --bot 0.8 --seed 5 --matches 5 --events --data-dir '" +
                                 solo.string() + "'");
  Totals soloTotals = CheckRun(first, solo);
  EXPECT_GE(soloTotals.longestStreak, 2);

  // Against a bot's match as a recorded opponent of mode 1 (an online
  // match): wins and a loss, the streak broken and built again.
  ProgramRun recorded = RunKickvale("--headless --play -2 --bot 0.8 --seed 5 --matches 1 --data-dir '" +
                                    (scratch.Path() / "recorder").string() + "' --record-out '" + record + "'");
  ASSERT_EQ(recorded.status, 0);
  std::optional<std::string> text = kv::ReadFile(record);
  ASSERT_TRUE(text && text->find(',') != std::string::npos);
  ASSERT_EQ(kv::WriteFileDurably(record, "1" + text->substr(text->find(','))), "");
  ProgramRun second = RunKickvale("--headless --opponent-record '" + record +
                                  "' --bot 0.8 --seed 6 --matches 5 --events --data-dir '" + versus.string() + "'");
  for (const nlohmann::json& setup : Of(second, "setup")) EXPECT_EQ(setup["mode"], 1);
  Totals versusTotals = CheckRun(second, versus);
  EXPECT_GT(versusTotals.losses, 0);
  EXPECT_GE(versusTotals.longestStreak, 2);
}

}  // namespace
