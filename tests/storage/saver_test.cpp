// The store as the game uses it: typed values across a save and a launch,
// what opening gives for every kind of main file and backup, and the
// changes the verification catches and those it lets through.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "storage/save_values.h"
#include "store_fixture.h"

namespace kv {
namespace {

using SaverTest = StoreTest;

TEST_F(SaverTest, AFreshInstallReadsZerosAndTheFirstSaveCreatesTheFile) {
  auto app = NewLaunch();
  EXPECT_EQ(app->saver.GetInt("Currency"), 0);
  EXPECT_EQ(app->saver.GetFloat("Sensitivity"), 0.0f);
  EXPECT_FALSE(app->saver.GetBoolean("ClaimedPrizeBefore"));
  EXPECT_EQ(app->saver.Get("PlayerName"), "");
  EXPECT_EQ(app->saver.GetDate("LastPrize"), MakeDateTime(2011, 1, 1, 1, 0, 0));
  EXPECT_FALSE(app->saver.IsOpen());  // nothing to open: every get tries again

  app->saver.Set("Currency", 5);
  EXPECT_EQ(app->saver.State(), SaverState::Changed);
  EXPECT_FALSE(std::filesystem::exists(dir / "faults.def"));  // sets never touch the disk
  EXPECT_TRUE(app->saver.Save());
  EXPECT_EQ(app->saver.State(), SaverState::Written);
  EXPECT_TRUE(std::filesystem::exists(dir / "faults.def"));
  EXPECT_FALSE(std::filesystem::exists(dir / "2faults.def"));
  EXPECT_EQ(NewLaunch()->saver.GetInt("Currency"), 5);
}

TEST_F(SaverTest, EveryTypeSurvivesASaveAndALaunch) {
  const DateTime when = MakeDateTime(2024, 3, 14, 15, 9, 26);
  {
    auto app = NewLaunch();
    Saver& s = app->saver;
    s.Set("Currency", 1234);
    s.Set("OnlineTeam", -1);
    s.Set("Highest", std::numeric_limits<int>::max());
    s.Set("Lowest", std::numeric_limits<int>::min());
    s.SetFloat("Sensitivity", 1.25f);
    s.Set("Volume", 0.1f);
    s.Set("ClaimedPrizeBefore", true);
    s.Set("MusicOff", false);
    s.Set("LastPrize", when);
    s.Set("PlayerName", "Kick`er `` Ünal 😀");
    s.Set("Note", "two\nlines");
    s.Set("Escape", "-_-_X_-_-");
    ASSERT_TRUE(s.Save());
  }
  auto app = NewLaunch();
  Saver& s = app->saver;
  EXPECT_EQ(s.GetInt("Currency"), 1234);
  EXPECT_EQ(s.GetInt("OnlineTeam"), -1);
  EXPECT_EQ(s.GetInt("Highest"), std::numeric_limits<int>::max());
  EXPECT_EQ(s.GetInt("Lowest"), std::numeric_limits<int>::min());
  EXPECT_EQ(s.GetFloat("Sensitivity"), 1.25f);
  EXPECT_NEAR(s.GetFloat("Volume"), 0.1f, 1e-6f);  // the disguise costs a rounding
  EXPECT_TRUE(s.GetBoolean("ClaimedPrizeBefore"));
  EXPECT_FALSE(s.GetBoolean("MusicOff"));
  EXPECT_EQ(s.GetDate("LastPrize"), when);
  EXPECT_EQ(s.Get("LastPrize"), "3/14/2024 3:09:26 PM");
  EXPECT_EQ(s.Get("PlayerName"), "Kick`er `` Ünal 😀");
  EXPECT_EQ(s.Get("Note"), "0");  // a newline cannot be kept: the value becomes "0"
  EXPECT_EQ(s.Get("Escape"), "`");  // the escape itself reads as a grave accent
  EXPECT_EQ(s.Source(), SaveSource::Main);
}

TEST_F(SaverTest, TypedReadsOfOtherTextsAndRoundingToInts) {
  auto app = NewLaunch();
  Saver& s = app->saver;
  s.Set("Name", "Kicker");
  EXPECT_EQ(s.GetInt("Name"), 0);
  EXPECT_EQ(s.GetFloat("Name"), 0.0f);
  EXPECT_FALSE(s.GetBoolean("Name"));
  EXPECT_EQ(s.GetDate("Name"), DefaultSaveDate());
  // Stored ints are disguised: the plain number is not what the file holds.
  s.Set("Currency", 40);
  EXPECT_NE(s.Get("Currency"), "40");

  const std::pair<float, int> rounding[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.49f, 0}, {7.51f, 8}, {1e20f, 2147483647}};
  for (auto [in, out] : rounding) {
    s.SetInt("Rounded", in);
    EXPECT_EQ(s.GetInt("Rounded"), out) << in;
  }
}

TEST_F(SaverTest, EmptyTextRemovesTheKey) {
  auto app = NewLaunch();
  app->saver.Set("PlayerName", "Kicker");
  app->saver.Set("PlayerName", "");
  EXPECT_EQ(app->saver.Get("PlayerName"), "");
  EXPECT_EQ(app->saver.Data().count("PlayerName"), 0u);
  app->saver.Set("Other", 1);
  ASSERT_TRUE(app->saver.Save());
  auto next = NewLaunch();
  next->saver.VerifySaver();
  EXPECT_EQ(next->saver.Data().size(), 1u);
}

TEST_F(SaverTest, TrueBoolsAreStoredAsDifferentNumbers) {
  auto app = NewLaunch();
  Saver& s = app->saver;
  std::set<std::string> stored;
  for (int i = 0; i < 20; ++i) {
    std::string key = "Flag" + std::to_string(i);
    s.Set(key, true);
    EXPECT_TRUE(s.GetBoolean(key));
    int n = *RevealInt(s.Get(key));
    EXPECT_TRUE(n >= kBoolLowest && n <= kBoolHighest && n % 2 == 1) << n;
    stored.insert(s.Get(key));
    s.Set("Off" + std::to_string(i), false);
    EXPECT_FALSE(s.GetBoolean("Off" + std::to_string(i)));
  }
  EXPECT_GT(stored.size(), 10u);
}

// How a file ends up for the outcomes below.
enum class FileIs { Good, Missing, DamagedLine1, FailsVerification };

struct OutcomeCase {
  const char* name;
  FileIs main;
  FileIs backup;
  SaveSource source;  // None: empty table
  bool open;
};

class SaverOutcomeTest : public StoreTest, public ::testing::WithParamInterface<OutcomeCase> {
 protected:
  void Make(std::string_view file, FileIs how) {
    switch (how) {
      case FileIs::Good: return;
      case FileIs::Missing: std::filesystem::remove(dir / file); return;
      case FileIs::DamagedLine1: {
        std::string text = Text(file);
        Write(file, "12x" + text.substr(text.find('\n')));
        return;
      }
      case FileIs::FailsVerification: {
        std::string text = Text(file);
        text.erase(text.size() - 2, 1);  // the last character of line 2
        Write(file, text);
        return;
      }
    }
  }
};

TEST_P(SaverOutcomeTest, OpenGivesTheTableOfTheOutcome) {
  const OutcomeCase& c = GetParam();
  {
    auto app = NewLaunch();
    app->saver.Set("From", "backup");
    app->saver.Set("Currency", 20);
    ASSERT_TRUE(app->saver.Save(true));
    app->saver.Set("From", "main");
    app->saver.Set("Currency", 35);
    ASSERT_TRUE(app->saver.Save());
  }
  Make(Saver::kFileName, c.main);
  Make(Saver::kBackupFileName, c.backup);

  auto app = NewLaunch();
  app->saver.Open();
  EXPECT_EQ(app->saver.Source(), c.source);
  EXPECT_EQ(app->saver.IsOpen(), c.open);
  switch (c.source) {
    case SaveSource::Main:
      EXPECT_EQ(app->saver.Get("From"), "main");
      EXPECT_EQ(app->saver.GetInt("Currency"), 35);
      break;
    case SaveSource::Backup:
      EXPECT_EQ(app->saver.Get("From"), "backup");
      EXPECT_EQ(app->saver.GetInt("Currency"), 20);
      break;
    case SaveSource::None: EXPECT_TRUE(app->saver.Data().empty()); break;
  }
  // A production build never stops over a bad file.
  EXPECT_FALSE(app->engine.QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SaverOutcomeTest,
    ::testing::Values(
        OutcomeCase{"MainGood", FileIs::Good, FileIs::FailsVerification, SaveSource::Main, true},
        OutcomeCase{"MainMissing", FileIs::Missing, FileIs::Good, SaveSource::Backup, true},
        OutcomeCase{"MainLine1Damaged", FileIs::DamagedLine1, FileIs::Good, SaveSource::Backup, true},
        OutcomeCase{"MainFailsVerification", FileIs::FailsVerification, FileIs::Good, SaveSource::Backup, true},
        OutcomeCase{"BothFailVerification", FileIs::FailsVerification, FileIs::FailsVerification, SaveSource::None, true},
        OutcomeCase{"MainMissingBackupFails", FileIs::Missing, FileIs::FailsVerification, SaveSource::None, true},
        OutcomeCase{"BothMissing", FileIs::Missing, FileIs::Missing, SaveSource::None, false},
        OutcomeCase{"MainFailsBackupMissing", FileIs::FailsVerification, FileIs::Missing, SaveSource::None, false},
        OutcomeCase{"MainFailsBackupLine1Damaged", FileIs::FailsVerification, FileIs::DamagedLine1, SaveSource::None, false},
        OutcomeCase{"BothLine1Damaged", FileIs::DamagedLine1, FileIs::DamagedLine1, SaveSource::None, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct EditCase {
  const char* name;
  // Changes line 2 of the main file; `value` is where the first value starts.
  void (*edit)(std::string& line, std::size_t value);
  SaveSource source;
  int currency;
};

class SaverEditTest : public StoreTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(SaverEditTest, HandEditsOfTheMainFile) {
  const EditCase& c = GetParam();
  {
    auto app = NewLaunch();
    app->saver.Set("Currency", 500);
    ASSERT_TRUE(app->saver.Save(true));
    app->saver.Set("Currency", 1000);  // the only pair: "<key>`3471" (3 * 1000 + 471)
    ASSERT_TRUE(app->saver.Save());
  }
  std::string text = Text(Saver::kFileName);
  std::size_t lineStart = text.find('\n') + 1;
  std::string line = text.substr(lineStart, text.size() - lineStart - 1);
  ASSERT_EQ(line.substr(line.find('`')), "`3471");
  c.edit(line, line.find('`') + 1);
  Write(Saver::kFileName, text.substr(0, lineStart) + line + "\n");

  auto app = NewLaunch();
  Saver& s = app->saver;
  EXPECT_EQ(s.GetInt("Currency"), c.currency);
  EXPECT_EQ(s.Source(), c.source);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, SaverEditTest,
    ::testing::Values(
        EditCase{"FirstCharacterOfAValue", [](std::string& l, std::size_t v) { l[v] = '9'; }, SaveSource::Backup, 500},
        EditCase{"CharacterAdded", [](std::string& l, std::size_t v) { l.insert(v + 1, "0"); }, SaveSource::Backup, 500},
        EditCase{"CharacterRemoved", [](std::string& l, std::size_t v) { l.erase(v + 1, 1); }, SaveSource::Backup, 500},
        // Same length, same first characters: the check cannot see it.
        EditCase{"LaterDigit", [](std::string& l, std::size_t v) { l[v + 1] = '7'; }, SaveSource::Main, 1100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaverTest, ADevelopmentBuildStopsOnADamagedFileAndLogsIt) {
  {
    auto app = NewLaunch();
    app->saver.Set("Currency", 1);
    ASSERT_TRUE(app->saver.Save());
    ASSERT_TRUE(app->saver.Save(true));
  }
  Write(Saver::kFileName, "oops\nline two\n");
  {
    auto app = NewLaunch(/*development=*/true);
    app->engine.GetLog().SetCapture(true);
    app->engine.GetLog().SetQuiet(true);
    app->saver.Open();
    EXPECT_TRUE(app->engine.GetLog().Contains("SaverFailed000False: oops\nline two\n", LogLevel::Error));
    EXPECT_TRUE(app->engine.QuitRequested());
    EXPECT_FALSE(app->saver.IsOpen());
  }
  // A backup that fails its check, with the main file gone.
  std::filesystem::remove(dir / Saver::kFileName);
  std::string backup = Text(Saver::kBackupFileName);
  backup.insert(backup.size() - 1, "x");
  Write(Saver::kBackupFileName, backup);
  auto app = NewLaunch(true);
  app->engine.GetLog().SetCapture(true);
  app->engine.GetLog().SetQuiet(true);
  app->saver.Open();
  EXPECT_TRUE(app->engine.GetLog().Contains("SaverFailed111True: " + backup, LogLevel::Error));
  EXPECT_TRUE(app->engine.QuitRequested());
}

TEST_F(SaverTest, AFailedSaveKeepsTheChangesForTheNextSave) {
  auto app = NewLaunch();
  app->saver.Set("Currency", 9);
  app->saver.SetWriteStepHook([](WriteStep step, const std::filesystem::path&) { return step != WriteStep::Write; });
  EXPECT_FALSE(app->saver.Save());
  EXPECT_TRUE(app->saver.NeedsSave());
  EXPECT_FALSE(std::filesystem::exists(dir / Saver::kFileName));
  app->saver.SetWriteStepHook({});
  EXPECT_TRUE(app->saver.Save());
  EXPECT_FALSE(app->saver.NeedsSave());
  EXPECT_EQ(NewLaunch()->saver.GetInt("Currency"), 9);
}

// Trouble with the disk is told: an error line for every failed save, the
// first problem of the run for the player once, and the changes go out with
// the first save the disk takes. A directory where the new file is made
// stops a save even for root, as a read-only or full disk does for a player.
TEST_F(SaverTest, AFailedSaveIsToldOnceAndItsProgressGoesOutWhenTheDiskTakesItAgain) {
  auto app = NewLaunch();
  Log& log = app->engine.GetLog();
  log.SetCapture(true);
  log.SetQuiet(true);
  std::filesystem::create_directory(dir / "faults.def.new");
  app->saver.Set("Currency", 9);
  EXPECT_FALSE(app->saver.Save());
  EXPECT_TRUE(log.Contains("Saver: faults.def was not saved: create " + (dir / "faults.def.new").string(),
                           LogLevel::Error));
  EXPECT_NE(app->saver.LastFailure().find("Is a directory"), std::string::npos) << app->saver.LastFailure();
  std::optional<SaveProblem> problem = app->saver.TakeProblemToReport();
  ASSERT_TRUE(problem);
  EXPECT_FALSE(problem->unreadable);
  EXPECT_EQ(problem->reason, app->saver.LastFailure());

  // The next save point fails again: logged again, not told again.
  log.ClearCaptured();
  app->saver.Set("Level", 3);
  EXPECT_FALSE(app->saver.Save());
  EXPECT_TRUE(log.Contains("was not saved", LogLevel::Error));
  EXPECT_FALSE(app->saver.TakeProblemToReport());

  std::filesystem::remove(dir / "faults.def.new");
  EXPECT_TRUE(app->saver.Save());
  EXPECT_EQ(app->saver.LastFailure(), "");
  EXPECT_FALSE(app->saver.NeedsSave());
  auto next = NewLaunch();
  EXPECT_EQ(next->saver.GetInt("Currency"), 9);
  EXPECT_EQ(next->saver.GetInt("Level"), 3);
}

// A main file that is a directory cannot be read. Alone it leaves nothing
// to start from: the player is told and no save writes an empty store
// beside it. With a good backup the backup's progress is played, and the
// main file's saves fail, told as failed saves, while the backup still goes.
TEST_F(SaverTest, AMainFileThatIsADirectoryIsToldAndLosesNothing) {
  std::filesystem::create_directory(dir / Saver::kFileName);
  {
    auto app = NewLaunch();
    Log& log = app->engine.GetLog();
    log.SetCapture(true);
    log.SetQuiet(true);
    EXPECT_EQ(app->saver.GetInt("Currency"), 0);
    EXPECT_TRUE(log.Contains("Saver: the saved progress cannot be read: read " + (dir / Saver::kFileName).string() +
                                 ": Is a directory",
                             LogLevel::Error));
    app->saver.Set("Currency", 5);
    EXPECT_FALSE(app->saver.Save(true));
    EXPECT_FALSE(app->saver.Save());
    EXPECT_TRUE(log.Contains("nothing is written over it", LogLevel::Error));
    EXPECT_FALSE(std::filesystem::exists(dir / Saver::kBackupFileName));
    std::optional<SaveProblem> problem = app->saver.TakeProblemToReport();
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->unreadable);
    EXPECT_NE(problem->reason.find("Is a directory"), std::string::npos) << problem->reason;
  }
  std::filesystem::remove(dir / Saver::kFileName);
  {
    auto app = NewLaunch();
    app->saver.Set("Currency", 7);
    ASSERT_TRUE(app->saver.Save(true));
  }
  std::filesystem::create_directory(dir / Saver::kFileName);
  auto app = NewLaunch();
  app->engine.GetLog().SetCapture(true);
  app->engine.GetLog().SetQuiet(true);
  EXPECT_EQ(app->saver.GetInt("Currency"), 7);
  EXPECT_EQ(app->saver.Source(), SaveSource::Backup);
  app->saver.Set("Currency", 8);
  EXPECT_FALSE(app->saver.Save());
  EXPECT_TRUE(app->saver.Save(true));
  std::optional<SaveProblem> problem = app->saver.TakeProblemToReport();
  ASSERT_TRUE(problem);
  EXPECT_FALSE(problem->unreadable);
  EXPECT_EQ(NewLaunch()->saver.GetInt("Currency"), 8);
}

}  // namespace
}  // namespace kv
