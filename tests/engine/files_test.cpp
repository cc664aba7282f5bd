// Durable files, the preference store and resources by path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/resources.h"
#include "engine/text.h"

namespace kv {
namespace {

// Checks text going to and from disk: durable writes, size-limited reads, preferences, resource
// lookup and number parsing. The file tests share this fixture, which gives each one an empty
// folder before it runs and removes the folder afterwards. Write functions report through an error
// string that is empty on success, while reads yield an empty optional-like result when there is
// no text. The number tests at the end need no folder and stand outside the fixture.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("kickvale-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run under the same name may have left if it stopped before TearDown;
    // the tests that count directory entries rely on starting from none.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  Log log;
};

TEST_F(FilesTest, ADurableWriteReplacesTheFileAndLeavesNoTemporary) {
  auto file = dir / "faults.def";
  EXPECT_EQ(WriteFileDurably(file, "old"), "");
  EXPECT_EQ(WriteFileDurably(file, "new\ncontent"), "");
  EXPECT_EQ(ReadFile(file), "new\ncontent");
  // Counts every entry in the folder, so a temporary file left beside the target would make this
  // 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  EXPECT_NE(WriteFileDurably(dir / "missing" / "x", "y"), "");  // a failure says what went wrong
  EXPECT_FALSE(ReadFile(dir / "missing" / "x"));
}

TEST_F(FilesTest, ADurableWriteFlushesBeforeItRenamesAndARefusedStepKeepsTheOldFile) {
  auto file = dir / "faults.def";
  ASSERT_EQ(WriteFileDurably(file, "old"), "");
  std::vector<WriteStep> steps;
  // The hook is asked before each step and stops the write by returning false. Refusing only
  // Rename lets all the earlier steps run, which leaves a finished new file that must be cleaned
  // up.
  auto record = [&](WriteStep step, const std::filesystem::path&) {
    steps.push_back(step);
    return step != WriteStep::Rename;
  };
  const std::string_view pieces[] = {"new ", "pieces"};
  EXPECT_NE(WriteFileDurably(file, pieces, record).find("rename"), std::string::npos);
  // Write appears twice because there are two pieces. Flush has to come before Rename: otherwise a
  // crash could leave the final name on data that never reached the disk. Rename is listed
  // although refused, since the hook records a step before answering.
  const std::vector<WriteStep> expected = {WriteStep::Create, WriteStep::Write, WriteStep::Write,
                                           WriteStep::Flush, WriteStep::Close, WriteStep::Rename};
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(ReadFile(file), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // the new file is gone
  EXPECT_EQ(WriteFileDurably(file, pieces), "");
  EXPECT_EQ(ReadFile(file), "new pieces");
}

// A limited read takes a file up to its limit and refuses a larger one
// without holding more than the limit: an endless stream ends the read too.
// A missing file is told apart from one that is there but cannot be read.
TEST_F(FilesTest, ALimitedReadRefusesWhatIsLargerAndSaysWhyThereIsNoText) {
  ASSERT_EQ(WriteFileDurably(dir / "ten", "0123456789"), "");
  EXPECT_EQ(ReadFileUpTo(dir / "ten", 10).text, "0123456789");
  // The file holds ten bytes, so a limit of 9 is one short, while the limit of 10 above is still
  // accepted: the limit is inclusive.
  FileText large = ReadFileUpTo(dir / "ten", 9);
  EXPECT_FALSE(large.text);
  EXPECT_TRUE(large.tooLarge);
  EXPECT_EQ(large.error, "read " + (dir / "ten").string() + ": larger than 9 bytes");
  // This device never reaches an end of file, so only a limit on the bytes actually read can stop
  // the call.
  FileText endless = ReadFileUpTo("/dev/zero", 1 << 20);
  EXPECT_TRUE(endless.tooLarge);

  FileText missing = ReadFileUpTo(dir / "none", 10);
  EXPECT_TRUE(missing.missing);
  EXPECT_FALSE(missing.text);
  // A folder exists but has no text to read, so it must give an error without being reported as
  // missing.
  FileText folder = ReadFileUpTo(dir, 10);
  EXPECT_FALSE(folder.missing);
  EXPECT_FALSE(folder.text);
  EXPECT_EQ(folder.error, "read " + dir.string() + ": Is a directory");
}

TEST_F(FilesTest, PreferencesKeepAnyTextAcrossLaunches) {
  auto file = dir / "preferences.txt";
  {
    // The inner scope ends this store's life before the next one is built, so the values checked
    // below can only have come from the file.
    Preferences prefs(file, log);
    prefs.SetString("UseGyro", "1");
    // Tab, newline and backslash are the characters a line-based text format is most likely to
    // confuse with its own marks, so both key and value carry some.
    prefs.SetString("Odd key\twith tab", "line one\nline two \\ done");
    prefs.SetFloat("Volume", 0.25f);
    prefs.SetInt("Launches", -3);
    EXPECT_TRUE(prefs.Save());
  }
  Preferences again(file, log);
  EXPECT_EQ(again.GetString("UseGyro"), "1");
  EXPECT_EQ(again.GetString("Odd key\twith tab"), "line one\nline two \\ done");
  EXPECT_FLOAT_EQ(again.GetFloat("Volume"), 0.25f);
  EXPECT_EQ(again.GetInt("Launches"), -3);
  // Stored as the text "1" and read as a number: the getter converts whatever text parses as a
  // whole integer.
  EXPECT_EQ(again.GetInt("UseGyro"), 1);
  EXPECT_EQ(again.GetInt("Missing", 9), 9);
  EXPECT_EQ(again.GetInt("Odd key\twith tab", 5), 5);  // not a number: the fallback
  again.Delete("UseGyro");
  again.Save();
  // A fresh store reads the file again, which shows that the deletion was saved and not just
  // applied in memory.
  EXPECT_FALSE(Preferences(file, log).Has("UseGyro"));
}

TEST_F(FilesTest, ResourcesAreFoundWithoutExtensionAndNeverOutsideTheirFolder) {
  std::filesystem::create_directories(dir / "Localization" / "English");
  std::ofstream(dir / "Localization" / "English" / "English.txt") << "\"Play\" \"Play\"";
  // Sits one level above the resource root and has the .txt extension, so "../secret" would find
  // it if the path were simply joined to the root.
  std::ofstream(dir / "secret.txt") << "no";
  Resources resources(dir / "Localization");
  EXPECT_EQ(resources.LoadText("English/English"), "\"Play\" \"Play\"");
  EXPECT_FALSE(resources.LoadText("English/German"));
  EXPECT_FALSE(resources.LoadText("../secret"));
  // Joining an absolute path with std::filesystem discards the root on the left, so this case
  // needs refusing separately from "..".
  EXPECT_FALSE(resources.LoadText((dir / "secret").string()));
}

TEST(TextTest, NumbersAreLocaleFreeAndParsedWhole) {
  EXPECT_EQ(ParseInt("42"), 42);
  EXPECT_EQ(ParseInt("+7"), 7);
  EXPECT_EQ(ParseInt("-3"), -3);
  EXPECT_FALSE(ParseInt("4x"));
  EXPECT_FALSE(ParseInt(""));
  // Eleven digits do not fit a 32-bit int; overflow gives no value instead of a wrapped or clamped
  // one.
  EXPECT_FALSE(ParseInt("99999999999"));
  EXPECT_EQ(ParseFloat("2.5"), 2.5f);
  EXPECT_FALSE(ParseFloat("2,5"));
  EXPECT_FALSE(ParseFloat("nan"));
  // 0.1f widened to double is about 0.100000001, so the text must be the short form that still
  // names the same float.
  EXPECT_EQ(FormatFloat(0.1f), "0.1");
  EXPECT_EQ(FormatFloat(-2.5f), "-2.5");
  EXPECT_EQ(FormatInt(-12), "-12");
}

}  // namespace
}  // namespace kv
