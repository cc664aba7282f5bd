// The kickvale program playing scripts headless, as a person reporting a
// bug would run it: its exit statuses, the line a failure names, the
// screen events, and the bot playing the match a script waits through.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/files.h"
#include "menus/name_filters.h"
#include "platform/temporary_directory.h"
#include "tests/support/loopback_server.h"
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
  // Back in the menus between the quit match and the next one.
  bool menus = false;
  for (const auto& e : screens) menus = menus || e["shown"] == nlohmann::json({"MainMenu", "TickerMenu"});
  EXPECT_TRUE(menus);
  // Quit ended the match early: no match line, and the run stopped well
  // before the frames ran out.
  EXPECT_TRUE(Events(run, "match").empty());
  ASSERT_FALSE(Events(run, "exit").empty());
  EXPECT_LT(Events(run, "exit").back()["frames"].get<int>(), 4000);
}

// A whole season through the menus (tests/flows/scripts/season.txt): the
// team choice, each week's match played by the bot, to the season's end,
// whichever week that is. The season's lines follow the weeks one by one
// and its end's record is that of the last of them.
TEST(FlowProgramTest, AWholeSeasonIsPlayedThroughTheMenusToItsEnd) {
  TemporaryDirectory data;
  ProgramRun run = RunKickvale("--headless --seed 1 --bot 0.9 --events --frames 200000 --data-dir '" +
                                   data.Path().string() + "' --script '" + kScripts + "/season.txt'",
                               KeepErrors());
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(Events(run, "scriptFailed").empty());
  std::vector<nlohmann::json> weeks = Events(run, "season");
  ASSERT_FALSE(weeks.empty());
  for (std::size_t i = 0; i < weeks.size(); ++i) {
    EXPECT_EQ(weeks[i]["week"], static_cast<int>(i) + 1);
    // Only a regular week is played on after a loss.
    if (i + 1 < weeks.size() && weeks[i]["week"].get<int>() > 16) EXPECT_EQ(weeks[i]["won"], true);
  }
  std::vector<nlohmann::json> ends = Events(run, "seasonEnd");
  ASSERT_EQ(ends.size(), 1u);
  const int last = weeks.back()["week"];
  const bool champion = last == 19 && weeks.back()["won"] == true;
  const std::string n = std::to_string(last);
  EXPECT_EQ(ends[0]["history"], champion ? "5:19:19:19:1" : "5:-" + n + ":" + n + ":" + n + ":1");
  EXPECT_EQ(Events(run, "settlement").size(), weeks.size());
}

// A first launch on a fresh data folder, through the name dialog and into
// every screen the menus reach and back (tests/flows/scripts/menus_flow.txt).
TEST(FlowProgramTest, AFirstLaunchNamesThePlayerAndReachesEveryScreenAndBack) {
  // The name the game makes up with this seed, as a run that only opens
  // the dialog stores it.
  TemporaryDirectory first;
  ScriptFile opening(ReadFile(kScripts + "/tutorial.txt").value_or("") + "wait 1.5\ntap MainPlay\nawait Login shown 2\n");
  ProgramRun opened = RunKickvale("--headless --seed 4 --frames 2000 --data-dir '" + first.Path().string() +
                                  "' --script '" + opening.Path() + "'");
  ASSERT_EQ(opened.status, 0);
  ProgramRun generated = RunKickvale("save get PlayerName --data-dir '" + first.Path().string() + "'");
  ASSERT_EQ(generated.lines.size(), 1u);
  ASSERT_GE(generated.lines[0].size(), 4u);

  std::string flow = ReadFile(kScripts + "/menus_flow.txt").value_or("");
  const std::string marker = "@GENERATED@";
  ASSERT_NE(flow.find(marker), std::string::npos);
  // The dialog shows it as its name filter has it.
  for (std::size_t at; (at = flow.find(marker)) != std::string::npos;) {
    flow.replace(at, marker.size(), KeyboardName(generated.lines[0]));
  }
  ScriptFile script(flow);
  TemporaryDirectory data;
  // The board and the featured player come from the server: a week with a
  // winner before this one, and the game's device known to it.
  kv::testing::LoopbackServer server;
  ASSERT_TRUE(server.Started());
  server.SetTime(kv::testing::kWednesday - 7 * 86400);
  server.AddWins("star", 2, 3);
  server.SetTime(kv::testing::kWednesday);
  server.CheckIn("headless.device");
  ProgramRun run = RunKickvale("--headless --seed 4 --events --frames 20000 --data-dir '" + data.Path().string() +
                                   "' --server http://127.0.0.1:" + std::to_string(server.Port()) + " --script '" +
                                   script.Path() + "'",
                               KeepErrors());
  EXPECT_EQ(run.status, 0) << run.errors;
  // The tutorial match came first, then the menus.
  ASSERT_FALSE(Events(run, "setup").empty());
  EXPECT_EQ(Events(run, "setup").front()["mode"], -9);
  std::vector<nlohmann::json> screens = Events(run, "screen");
  ASSERT_GE(screens.size(), 2u);
  EXPECT_EQ(screens.front()["shown"], nlohmann::json::array());
  EXPECT_EQ(screens[1]["shown"], nlohmann::json({"MainMenu", "TickerMenu"}));
  std::set<std::string> seen;
  for (const auto& e : screens) {
    for (const auto& s : e["shown"]) seen.insert(s.get<std::string>());
  }
  for (const char* s : {"PlayMenu", "ChooseSeasonMenu", "ChooseOnlineMenu", "OnlineMenu", "BoostListMenu", "ProfileMenu",
                        "SettingsMenu", "StoreMenu", "MoreMenu", "FeatureMenu", "EquipmentMenu"}) {
    EXPECT_TRUE(seen.count(s)) << s;
  }
  EXPECT_EQ(screens.back()["shown"], nlohmann::json({"MainMenu", "TickerMenu"}));
  ProgramRun name = RunKickvale("save get PlayerName --data-dir '" + data.Path().string() + "'");
  EXPECT_EQ(name.status, 0);
  EXPECT_EQ(name.lines, std::vector<std::string>{"Kiper"});
}

// A new player's first minutes on a fresh data folder: the tutorial match
// (three taps in English), the menus, a bot's match, and the menu lesson
// taking only its buttons in order, the first claim paying 10 gold. In
// Chinese the tutorial runs through without a tap.
TEST(FlowProgramTest, TheTutorialAMatchAndTheMenuLessonOnAFreshDataFolder) {
  TemporaryDirectory data;
  const std::string dir = " --data-dir '" + data.Path().string() + "'";
  ProgramRun tutorial = RunKickvale("--headless --seed 4 --events --frames 3000" + dir + " --script '" + kScripts +
                                        "/tutorial.txt'",
                                    KeepErrors());
  ASSERT_EQ(tutorial.status, 0) << tutorial.errors;
  ASSERT_EQ(Events(tutorial, "setup").size(), 1u);
  EXPECT_EQ(Events(tutorial, "setup")[0]["mode"], -9);
  EXPECT_EQ(Events(tutorial, "screen").back()["shown"], nlohmann::json({"MainMenu", "TickerMenu"}));
  EXPECT_EQ(Events(tutorial, "kick").size(), 1u);  // the lesson's own
  EXPECT_EQ(Events(tutorial, "boost").size(), 1u);
  EXPECT_TRUE(Events(tutorial, "match").empty());

  ProgramRun lesson = RunKickvale("--headless --seed 4 --events --play -2 --matches 1 --bot 0.9 --frames 12000" + dir +
                                      " --script '" + kScripts + "/menu_lesson.txt'",
                                  KeepErrors());
  ASSERT_EQ(lesson.status, 0) << lesson.errors;
  ASSERT_EQ(Events(lesson, "settlement").size(), 1u);
  const int afterMatch = Events(lesson, "settlement")[0]["currency"].get<int>();
  auto get = [&](const std::string& key, const std::string& type) {
    ProgramRun run = RunKickvale("save get " + key + " --as " + type + dir);
    EXPECT_EQ(run.status, 0) << key;
    return run.lines.empty() ? std::string() : run.lines[0];
  };
  EXPECT_EQ(get("Currency", "int"), std::to_string(afterMatch + 10));
  EXPECT_EQ(get("ConsecutiveLogins", "int"), "1");
  EXPECT_EQ(get("ViewedMenuTutorial", "bool"), "true");

  TemporaryDirectory chinese;
  ScriptFile noTaps("await MainMenu shown 30\nexpect TutorialMenu hidden\n");
  ProgramRun run = RunKickvale("--headless --language Chinese --seed 4 --events --frames 3000 --data-dir '" +
                                   chinese.Path().string() + "' --script '" + noTaps.Path() + "'",
                               KeepErrors());
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(Events(run, "setup")[0]["mode"], -9);
  EXPECT_EQ(Events(run, "kick").size(), 1u);
  EXPECT_EQ(Events(run, "boost").size(), 1u);
}

// The screens no tap reaches before a season, a match's end or a rank-up
// exist, shown at once (--screen): their way out works.
TEST(FlowProgramTest, TheScreensShownAtOnceLeaveByTheirButtons) {
  struct Case {
    std::string screens;
    std::string script;
  };
  const std::vector<Case> cases = {
      {"SeasonRMenu,SeasonMatchMenu",
       "await SeasonMatchMenu shown 5\nexpect SeasonRMenu shown\nwait 1.5\ntap SeasonMatchBack\n"
       "await PlayMenu shown 2\nexpect SeasonRMenu hidden\nexpect SeasonMatchMenu hidden\n"},
      {"GameOverMenu", "await GameOverMenu shown 5\nwait 1.5\ntap GameOverQuit\nawait GameOverMenu hidden 5\n"
                       "expect MainMenu shown\n"},
      {"VideoGoldMenu", "await VideoGoldMenu shown 5\nwait 1.5\ntap VideoGoldButtonNo\nawait VideoGoldMenu hidden 5\n"},
  };
  for (const Case& c : cases) {
    ScriptFile file(c.script);
    ProgramRun run = RunKickvale("--headless --seed 4 --frames 3000 --screen " + c.screens + " --script '" +
                                     file.Path() + "'",
                                 KeepErrors());
    EXPECT_EQ(run.status, 0) << c.screens << run.errors;
  }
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
      // The back key quits the game, as on a phone, with the script unfinished.
      {"await MainMenu shown 5\nkey back\nwait 1\n", "--frames 2000 --language German",
       ":3: wait 1: the run ended before the script did", 3},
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
