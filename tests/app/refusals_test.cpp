// What the program refuses and what it tells: flag values out of their
// ranges, recorded matches it cannot play, and a data directory it cannot
// write or read. Every run has a time limit, so a refusal that regresses
// into a run that never ends fails instead of hanging the suite.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/files.h"
#include "sim/record.h"
#include "platform/temporary_directory.h"
#include "support/program_run.h"

namespace kv {
namespace {

using testing::ProgramRun;

// `args` goes through the shell; `prefix` runs before the program (setpriv).
// Every run has a time limit.
ProgramRun Kickvale(const std::string& args, const std::string& prefix = "") {
  return testing::RunKickvale(args, {.prefix = prefix + "timeout 120 ", .keepErrors = true});
}

TEST(FlagRefusalTest, ValuesOutsideTheirRangesAreRefusedInPlainNumbers) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"--headless --bot nan", "--bot: nan is not a number from 0 to 1"},
      {"--headless --bot inf", "--bot: inf is not a number from 0 to 1"},
      {"--headless --bot -inf", "--bot: -inf is not a number from 0 to 1"},
      {"--headless --bot 1.5", "--bot: 1.5 is not a number from 0 to 1"},
      {"--headless --dpi nan", "--dpi: nan is not a number from 20 to 2000"},
      {"--headless --dpi 1e-30", "--dpi: 1e-30 is not a number from 20 to 2000"},
      {"--headless --dpi -1", "--dpi: -1 is not a number from 20 to 2000"},
      {"--headless --frames 99999999999999999999", "is not a whole number from 0 to 1000000000000"},
      {"--headless --frames -1", "--frames: -1 is not a whole number from 0 to 1000000000000"},
      {"--headless --seed 99999999999999999999",
       "is not a whole number from -9223372036854775808 to 9223372036854775807"},
      {"--headless --seed 1.5", "--seed: 1.5 is not a whole number"},
      {"--headless --play -2 --matches 0", "--matches: 0 is not a whole number from 1 to 1000000"},
      {"--headless --play -2 --matches 1e3", "--matches: 1e3 is not a whole number from 1 to 1000000"},
      {"--headless --play 1e3", "--play: 1e3 is not a mode --play starts: -1 (a season match) or -2"},
      {"--headless --size 0x5", "each side from 1 to 16384 pixels"},
      {"--headless --size 99999x5", "each side from 1 to 16384 pixels"},
      {"--screenshot ''", "--screenshot: expected a PNG file name, not the empty text"},
      {"--screenshot a.png --at nan", "--at: nan is not a number from 0 to 3600"},
      {"--screenshot a.png --at 1e300", "--at: 1e300 is not a number from 0 to 3600"},
      {"--headless --opponent-record ''", "--opponent-record: expected a file name"},
      {"--headless --play -2 --record-out ''", "--record-out: expected a file name"},
      {"--headless --server ftp://127.0.0.1", "--server: expected an http:// or https:// address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ProgramRun run = Kickvale(c.args);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.status, 124) << "timed out";
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_EQ(run.out, "");  // refused before the game starts
  }
  // Values at the ends of their ranges are taken.
  EXPECT_EQ(Kickvale("--headless --frames 1 --bot 1 --dpi 20 --seed -9223372036854775808 --server "
                     "https://127.0.0.1:1").status,
            0);
}

std::string WriteRecord(const std::filesystem::path& dir, std::string_view mode) {
  std::filesystem::path file = dir / "record.txt";
  EXPECT_EQ(WriteFileDurably(file, std::string(mode) + ",5821,Kicker,-734,,,,3,,,1,,,12,,,7,,,1,,,,2.5,0,600\n"), "");
  return "'" + file.string() + "'";
}

// A record whose mode has no clock (or is no match) would start a match
// that never ends; it is refused with the reason, before the game starts.
TEST(RecordRefusalTest, ARecordInAModeNoMatchIsPlayedInIsRefusedBeforeTheGameStarts) {
  TemporaryDirectory dir;
  for (const char* mode : {"9", "0", "-9", "1000", "-2147483648"}) {
    SCOPED_TRACE(mode);
    ProgramRun run = Kickvale("--headless --opponent-record " + WriteRecord(dir.Path(), mode) + " --matches 1");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.errors.find(std::string("is not a recorded match: the response's mode ") + mode +
                              " is not one a match is played in"),
              std::string::npos)
        << run.errors;
  }
}

// A record file past the limit is refused without being loaded: an endless
// one too.
TEST(RecordRefusalTest, ARecordFileLargerThanARecordMayBeIsRefusedUnread) {
  TemporaryDirectory dir;
  std::filesystem::path big = dir.Path() / "big.txt";
  std::string text = "1,5821,Kicker,-734,,,,3,,,1,,,12,,,7,,,1,,,,2.5,0,600";
  while (text.size() <= kMaxRecordBytes) text += ",,2.5,0,600";
  ASSERT_EQ(WriteFileDurably(big, text), "");
  for (const std::string& file : {big.string(), std::string("/dev/zero")}) {
    SCOPED_TRACE(file);
    ProgramRun run = Kickvale("--headless --opponent-record '" + file + "' --matches 1");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("is larger than the 65536 bytes a match record may hold"), std::string::npos)
        << run.errors;
  }
}

// The player is told when the progress cannot be saved or read: an error
// line on the log and the popup (its event line). Root writes anywhere, so
// as root the game runs as the unprivileged user "nobody" through setpriv.
class DataDirectoryTest : public ::testing::Test {
 protected:
  static constexpr uid_t kNobody = 65534;

  void SetUp() override {
    if (::geteuid() == 0) {
      if (std::system("setpriv --version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "runs as root and setpriv is missing: permissions cannot stop a root's write";
      }
      prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    std::filesystem::permissions(scratch.Path(), std::filesystem::perms(0755));
    data = scratch.Path() / "data";
    std::filesystem::create_directory(data);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(data.c_str(), kNobody, kNobody), 0);
    }
  }
  void TearDown() override { std::filesystem::permissions(data, std::filesystem::perms(0755)); }

  ProgramRun Play() {
    return Kickvale("--headless --play -2 --bot 0.9 --seed 3 --matches 1 --data-dir '" + data.string() + "'", prefix);
  }

  TemporaryDirectory scratch;
  std::filesystem::path data;
  std::string prefix;
};

TEST_F(DataDirectoryTest, AReadOnlyDirectoryIsToldAndTheProgressIsSavedOnceItIsWritable) {
  std::filesystem::permissions(data, std::filesystem::perms(0555));
  ProgramRun readOnly = Play();
  EXPECT_EQ(readOnly.status, 0);  // the game plays on
  EXPECT_NE(readOnly.errors.find("[error] Saver: faults.def was not saved: create " + (data / "faults.def.new").string() +
                                 ": Permission denied"),
            std::string::npos)
      << readOnly.errors;
  EXPECT_NE(readOnly.out.find(R"({"event":"popup","name":"SaveFailed","reason":"create )"), std::string::npos)
      << readOnly.out;
  // Told in the menus once the match is over: a popup over a match would take its touches.
  EXPECT_LT(readOnly.out.find(R"("event":"match")"), readOnly.out.find(R"("event":"popup")"));
  EXPECT_FALSE(std::filesystem::exists(data / "faults.def"));

  std::filesystem::permissions(data, std::filesystem::perms(0755));
  ProgramRun writable = Play();
  EXPECT_EQ(writable.status, 0);
  EXPECT_EQ(writable.out.find(R"("event":"popup")"), std::string::npos) << writable.out;
  EXPECT_EQ(writable.errors.find("[error] Saver"), std::string::npos) << writable.errors;
  std::optional<std::string> saved = ReadFile(data / "faults.def");
  ASSERT_TRUE(saved);
  EXPECT_GT(saved->size(), 20u);
}

// A directory, or a save file, the game cannot read is told, and a file that
// is there but unreadable is never replaced by the empty store of this run.
TEST_F(DataDirectoryTest, ProgressThatCannotBeReadIsToldAndNotWrittenOver) {
  std::filesystem::permissions(data, std::filesystem::perms(0));
  ProgramRun closed = Play();
  EXPECT_EQ(closed.status, 0);
  EXPECT_NE(closed.errors.find("[error] Saver: the saved progress cannot be read: read " + (data / "faults.def").string() +
                               ": Permission denied"),
            std::string::npos)
      << closed.errors;
  EXPECT_NE(closed.out.find(R"({"event":"popup","name":"SaveUnreadable")"), std::string::npos) << closed.out;

  std::filesystem::permissions(data, std::filesystem::perms(0755));
  ASSERT_EQ(WriteFileDurably(data / "faults.def", "progress of an earlier day\n"), "");
  std::filesystem::permissions(data / "faults.def", std::filesystem::perms(0));
  ProgramRun unreadable = Play();
  EXPECT_EQ(unreadable.status, 0);
  EXPECT_NE(unreadable.out.find(R"({"event":"popup","name":"SaveUnreadable")"), std::string::npos) << unreadable.out;
  EXPECT_EQ(ReadFile(data / "faults.def"), "progress of an earlier day\n");
  EXPECT_FALSE(std::filesystem::exists(data / "2faults.def"));
}

}  // namespace
}  // namespace kv
