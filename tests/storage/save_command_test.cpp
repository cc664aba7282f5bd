// `kickvale save dump|get` as support runs it, on real data directories.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/save_values.h"
#include "support/program_run.h"
#include "store_fixture.h"

namespace kv {
namespace {

using kv::testing::ProgramRun;

ProgramRun Kickvale(const std::string& args) { return kv::testing::RunKickvale(args); }

class SaveCommandTest : public StoreTest {
 protected:
  // The backup holds an older state than the main file.
  void SetUp() override {
    StoreTest::SetUp();
    auto app = NewLaunch();
    // These three values go into the backup through Save(true). What is set after that save
    // reaches only the main file, so a later answer shows which file it came from: Currency is 35
    // from main and 20 from the backup.
    app->saver.Set("Currency", 20);
    app->saver.Set("PlayerName", "Kicker");
    app->saver.Set("LastPrize", MakeDateTime(2024, 3, 14, 15, 9, 26));
    ASSERT_TRUE(app->saver.Save(true));
    app->saver.Set("Currency", 35);
    app->saver.Set("PlayerName", "Kicker Two");
    app->saver.Set("Sensitivity", 1.5f);
    app->saver.Set("ClaimedPrizeBefore", true);
    ASSERT_TRUE(app->saver.Save());
  }
  std::string Args() const { return "--data-dir '" + dir.string() + "'"; }
};

TEST_F(SaveCommandTest, DumpOfATamperedMainFileShowsTheBackupAndSaysSo) {
  ProgramRun good = Kickvale("save dump " + Args());
  ASSERT_EQ(good.status, 0);
  // The source line and one line for each of the five keys in the main file.
  ASSERT_EQ(good.lines.size(), 6u);
  EXPECT_EQ(good.lines[0], "source: main " + (dir / "faults.def").string());
  // Only the key and its tab, 19 characters, are compared: a true bool is stored as a varying odd
  // number.
  EXPECT_EQ(good.lines[1].substr(0, 19), "ClaimedPrizeBefore\t");
  // Dump prints the stored text, not the decoded value: 35 is held as 3 * 35 + 471 = 576.
  EXPECT_EQ(good.lines[2], "Currency\t" + DisguiseInt(35));

  // The first character of a value changed by hand.
  std::string text = Text(Saver::kFileName);
  // Scrambled keys never hold the grave accent, so the first one ends the first key and the value
  // starts right after it.
  std::size_t value = text.find('`') + 1;
  // The new digit must differ from the old one. Verification counts a value's first character; a
  // later digit of the same length would pass unnoticed.
  text[value] = text[value] == '9' ? '8' : '9';
  Write(Saver::kFileName, text);

  ProgramRun run = Kickvale("save dump " + Args());
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> expected = {
      "source: backup " + (dir / "2faults.def").string() + " (the main file is missing or damaged)",
      "Currency\t" + DisguiseInt(20),
      "LastPrize\t3/14/2024 3:09:26 PM",
      "PlayerName\tKicker",
  };
  EXPECT_EQ(run.lines, expected);
  EXPECT_EQ(Text(Saver::kFileName), text);  // the command changes nothing
}

TEST_F(SaveCommandTest, GetDecodesOneValue) {
  struct Case {
    const char* args;
    const char* out;
  };
  // A missing key, or text that does not parse as the type, prints that type's default and still
  // exits with 0.
  const Case cases[] = {
      {"Currency --as int", "35"},
      {"Sensitivity --as float", "1.5"},
      {"ClaimedPrizeBefore --as bool", "true"},
      {"PlayerName --as text", "Kicker Two"},
      {"PlayerName", "Kicker Two"},  // text unless told
      {"Missing --as int", "0"},
      {"Missing --as date", "1/1/2011 1:00:00 AM"},
      {"PlayerName --as int", "0"},
  };
  for (const Case& c : cases) {
    ProgramRun run = Kickvale(std::string("save get ") + c.args + " " + Args());
    EXPECT_EQ(run.status, 0) << c.args;
    EXPECT_EQ(run.lines, std::vector<std::string>{c.out}) << c.args;
  }
  // With the main file gone, get has to read LastPrize from the backup, which was saved after it
  // was set.
  std::filesystem::remove(dir / Saver::kFileName);
  ProgramRun fromBackup = Kickvale("save get LastPrize --as date " + Args());
  EXPECT_EQ(fromBackup.lines, std::vector<std::string>{"3/14/2024 3:09:26 PM"});
}

TEST_F(SaveCommandTest, BadUseIsAnError) {
  EXPECT_EQ(Kickvale("save dump --data-dir '" + (dir / "nowhere").string() + "'").status, 1);
  // A mistyped directory must not be created by a command that only reads.
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
  EXPECT_NE(Kickvale("save get Currency --as number " + Args()).status, 0);
  EXPECT_NE(Kickvale("save get --as int " + Args()).status, 0);
  EXPECT_NE(Kickvale("save").status, 0);
}

}  // namespace
}  // namespace kv
