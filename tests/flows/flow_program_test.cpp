// The kickvale program playing scripts headless, as a person reporting a
// bug would run it: its exit statuses, the line a failure names, the
// screen events, and the bot playing the match a script waits through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files.h"
#include "platform/temporary_directory.h"
#include "tests/support/program_run.h"

namespace kv::testing {
namespace {

const std::string kScripts = KICKVALE_FLOW_SCRIPTS;

std::vector<nlohmann::json> Events(const ProgramRun& run, std::string_view name) {
  std::vector<nlohmann::json> found;
  for (const auto& e : JsonLines(run)) {
    if (e.value("event", "") == name) found.push_back(e);
  }
  return found;
}

RunOptions KeepErrors() {
  RunOptions o;
  o.keepErrors = true;
  return o;
}

// A script written for one test.
struct ScriptFile {
  explicit ScriptFile(const std::string& text) { EXPECT_EQ(WriteFileDurably(Path(), text), ""); }
  std::string Path() const { return (dir.Path() / "s.txt").string(); }
  TemporaryDirectory dir;
};

TEST(FlowProgramTest, InAMatchPauseAsksAndQuitReturnsToTheMenus) {
  ProgramRun run = RunKickvale("--headless --play -2 --seed 3 --events --frames 4000 --script '" + kScripts +
                                   "/pause_quit.txt'",
                               KeepErrors());
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(Events(run, "scriptEnded").size(), 1u);
  EXPECT_TRUE(Events(run, "scriptFailed").empty());
  // The screens' first line comes with the first frame.
  std::vector<nlohmann::json> screens = Events(run, "screen");
  ASSERT_FALSE(screens.empty());
  EXPECT_TRUE(screens.front()["shown"].is_array());
  // Quit ended the match early: no match line, and the run stopped well
  // before the frames ran out.
  EXPECT_TRUE(Events(run, "match").empty());
  ASSERT_FALSE(Events(run, "exit").empty());
  EXPECT_LT(Events(run, "exit").back()["frames"].get<int>(), 4000);
}

TEST(FlowProgramTest, TheBotPlaysTheMatchTheScriptWaitsThrough) {
  ProgramRun run = RunKickvale("--headless --play -2 --seed 5 --bot 1 --events --frames 3000 --script '" +
                               kScripts + "/bot_match.txt'");
  EXPECT_EQ(run.status, 0);
  int ownKicks = 0;
  for (const auto& kick : Events(run, "kick")) ownKicks += kick["side"] == "you";
  EXPECT_GE(ownKicks, 2);
}

TEST(FlowProgramTest, AFailingLineStopsTheRunWithStatus3AndIsNamed) {
  struct Case {
    std::string script;
    std::string flags;
    std::string says;
    int line;
  };
  const std::vector<Case> cases = {
      // At the first frame the match has not shown its pause button yet.
      {"# first\ntap Pause\nwait 1\n", "--play -2 --frames 2000", ":2: tap Pause: Pause is not shown", 2},
      {"wait 0.2\nexpect TickerNowhere shown\n", "--frames 2000", ":2: expect TickerNowhere shown: there is no element named",
       2},
      {"await Pause shown 10\nawait Popup shown 1\n", "--play -2 --frames 2000", ":2: await Popup shown 1: Popup is still hidden after 1 s", 2},
      {"wait 1\nwait 10\n", "--frames 120", ":2: wait 10: the run ended before the script did", 2},
  };
  for (const Case& c : cases) {
    ScriptFile file(c.script);
    ProgramRun run = RunKickvale("--headless --seed 2 " + c.flags + " --script '" + file.Path() + "'",
                                 KeepErrors());
    EXPECT_EQ(run.status, 3) << c.script << run.errors;
    EXPECT_NE(run.errors.find(file.Path() + c.says), std::string::npos) << run.errors;
    std::vector<nlohmann::json> failed = Events(run, "scriptFailed");
    ASSERT_EQ(failed.size(), 1u) << c.script;
    EXPECT_EQ(failed[0]["line"], c.line);
    EXPECT_TRUE(Events(run, "scriptEnded").empty());
  }
}

// In the window (drawn offscreen here) the same script plays and takes its
// pictures of the frames as shown.
TEST(FlowProgramTest, InTheWindowAShotWritesThePictureOfTheFrame) {
  TemporaryDirectory dir;
  const std::string picture = (dir.Path() / "popup.png").string();
  ScriptFile file("await Pause shown 10\ntap Pause\nawait Popup shown 2\nshot " + picture + "\n");
  ProgramRun run = RunKickvale("--play -2 --seed 3 --size 640x360 --frames 2000 --script '" + file.Path() + "'",
                               KeepErrors());
  EXPECT_EQ(run.status, 0) << run.errors;
  std::vector<nlohmann::json> shots = Events(run, "screenshot");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]["file"], picture);
  EXPECT_EQ(shots[0]["width"], 640);
  EXPECT_EQ(shots[0]["height"], 360);
  auto png = ReadFile(picture);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->substr(1, 3), "PNG");
}

TEST(FlowProgramTest, AScriptThatDoesNotParseIsRefusedBeforeTheGameStarts) {
  struct Case {
    std::string script;
    std::string flags;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"wait 1\ntapp MainPlay\n", "--headless", "s.txt:2: 'tapp MainPlay': unknown action tapp"},
      {"wait 1\n\nawait MainMenu shown soon\n", "--headless", "s.txt:3: 'await MainMenu shown soon': soon is not"},
      {"wait 1\nshot a.png\n", "--headless", "s.txt:2: shot draws the frame with the renderer"},
      {"wait 1\n", "--screenshot a.png", "use one or the other"},
  };
  for (const Case& c : cases) {
    ScriptFile file(c.script);
    ProgramRun run = RunKickvale(c.flags + " --script '" + file.Path() + "'", KeepErrors());
    EXPECT_EQ(run.status, 2) << c.script;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
    EXPECT_TRUE(Events(run, "exit").empty()) << "the game never started";
  }
  ProgramRun missing = RunKickvale("--headless --script /nonexistent/s.txt", KeepErrors());
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.errors.find("no such file"), std::string::npos);
}

}  // namespace
}  // namespace kv::testing
