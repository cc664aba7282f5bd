// The scripted player on a small UI of its own: how each line parses or is
// refused, and how each action plays through the backend's touches and the
// frame's typing, with the line it stops at when the screen is not as the
// script says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/screen_events.h"
#include "startup/script_player.h"
#include "tests/ui/ui_fixture.h"

namespace kv::test {
namespace {

TEST(ScriptParseTest, ReadsEveryActionAndSkipsBlankAndCommentLines) {
  ScriptParse p = ParseScript(
      "# a flow\n"
      "\n"
      "wait 1.5\r\n"
      "  await MainMenu shown 5\n"
      "tap MainPlay\n"
      "swipe 0.5 0.1 0.45 0.6 0.25 0.1\n"
      "type Kick  er\n"
      "key backspace\n"
      "shot pictures/main menu.png\n"
      "expect PlayMenu hidden\n"
      "expect-text TickerName  KICK ER\n"
      "expect-text TickerName",
      "flow.txt");
  ASSERT_TRUE(p.script) << p.error;
  const auto& a = p.script->actions;
  ASSERT_EQ(a.size(), 10u);
  using K = ScriptAction::Kind;
  EXPECT_EQ(a[0].kind, K::Wait);
  EXPECT_DOUBLE_EQ(a[0].seconds, 1.5);
  EXPECT_EQ(a[0].line, 3);
  EXPECT_EQ(a[1].kind, K::Await);
  EXPECT_EQ(a[1].element, "MainMenu");
  EXPECT_TRUE(a[1].shown);
  EXPECT_DOUBLE_EQ(a[1].seconds, 5);
  EXPECT_EQ(a[2].element, "MainPlay");
  EXPECT_EQ(a[3].kind, K::Swipe);
  EXPECT_FLOAT_EQ(a[3].to.x, 0.45f);
  EXPECT_DOUBLE_EQ(a[3].hold, 0.25);
  EXPECT_DOUBLE_EQ(a[3].move, 0.1);
  EXPECT_EQ(a[4].argument, "Kick  er");  // the rest of the line, inner spaces kept
  EXPECT_EQ(a[5].key, ScriptAction::KeyName::Backspace);
  EXPECT_EQ(a[6].argument, "pictures/main menu.png");
  EXPECT_FALSE(a[7].shown);
  EXPECT_EQ(a[8].argument, "KICK ER");
  EXPECT_EQ(a[9].argument, "");  // an empty text is one to expect
  EXPECT_EQ(p.script->FirstShotLine(), 9);
}

TEST(ScriptParseTest, ALineThatDoesNotParseNamesItsFileAndLine) {
  struct Case {
    std::string line;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"wiat 2", "unknown action wiat"},
      {"wait", "wait takes the seconds"},
      {"wait -1", "-1 is not a number of seconds"},
      {"wait nan", "nan is not a number of seconds"},
      {"wait 3601", "from 0 to 3600"},
      {"await MainMenu shown", "await takes an element"},
      {"await MainMenu visible 2", "expected shown or hidden, not visible"},
      {"expect MainMenu", "expect takes an element"},
      {"tap", "tap takes one element"},
      {"tap Main Play", "tap takes one element"},
      {"swipe 0.5 0.1 0.5 1.2 0 0.1", "1.2 is not a fraction"},
      {"swipe 0.5 0.1 0.5", "swipe takes X1 Y1 X2 Y2 HOLD MOVE"},
      {"type", "type takes the text"},
      {"key escape", "key takes back, enter or backspace"},
      {"shot", "shot takes the PNG file"},
      {"expect-text", "expect-text takes an element"},
      {"tap " + std::string(300, 'x'), "at most 256 bytes"},
      {"tap-if", "tap-if takes one element"},
      {"end-if MainMenu", "end-if takes an element and shown or hidden"},
      {"end-if MainMenu up", "expected shown or hidden, not up"},
      {"await MainMenu||PlayMenu shown 2", "an empty element name"},
      {"await MainMenu| shown 2", "an empty element name"},
      {std::string(5000, 'w'), "longer than the 4096 bytes"},
  };
  for (const Case& c : cases) {
    ScriptParse p = ParseScript("wait 1\n# fine\n" + c.line + "\nwait 1\n", "s.txt");
    EXPECT_FALSE(p.script) << c.line;
    EXPECT_EQ(p.error.rfind("s.txt:3: ", 0), 0u) << p.error;
    EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
  }
  EXPECT_NE(ParseScript(std::string(kMaxScriptBytes + 1, '\n'), "big.txt").error.find("larger than"),
            std::string::npos);
  EXPECT_NE(LoadScript("/nonexistent/flow.txt").error.find("no such file"), std::string::npos);
}

// A screen with a button that counts its clicks, a disabled one, a hidden
// one inside a hidden parent, and a field with its text.
struct PlayerFixture : UiFixture {
  PlayerFixture() {
    engine.GetEvents().SetCapture(true);
    Node& canvas = MakeCanvas("UI");
    ui::Button& go = MakeButton("Go", canvas, {0.25f, 0.5f}, {120, 60});
    go.Clicked().AddListener([this] { ++clicks; });
    MakeButton("Off", canvas, {0.75f, 0.5f}, {120, 60}).SetInteractable(false);
    GetScene().Find("Off")->Get<ui::Button>()->Clicked().AddListener([this] { ++clicks; });
    Node& menu = GetScene().CreateNode("MainMenu", &canvas);
    menu.SetActive(false);
    MakeButton("Hidden", menu, {0.5f, 0.2f}, {100, 50});
    Node& box = MakeBox("Field", canvas, {0.5f, 0.8f}, {300, 50});
    field = &box.Add<ui::InputField>();
    Node& text = GetScene().CreateNode("FieldText", &box);
    text.Add<ui::RectTransform>().Stretch(5);
    text.Add<ui::Text>().SetUpperCase(true);
    field->SetTextComponent(&text);
  }

  // Plays `script` to its end or its failure, at most `frames` frames.
  int Play(const std::string& text, int frames = 600) {
    ScriptParse p = ParseScript(text, "t.txt");
    EXPECT_TRUE(p.script) << p.error;
    ScriptPlayer player(engine, backend, *p.script);
    for (int i = 0; i < frames && !player.Finished(); ++i) {
      Frame();
      player.AfterFrame();
    }
    return player.Finish();
  }

  // The failure event's line and reason, if there was one.
  nlohmann::json Failure() {
    for (const auto& e : engine.GetEvents().Captured()) {
      if (e["event"] == "scriptFailed") return e;
    }
    return {};
  }

  int clicks = 0;
  ui::InputField* field = nullptr;
};

TEST(ScriptPlayerTest, ATapIsAFingerOnTheElementsCentreAndADisabledButtonIgnoresIt) {
  PlayerFixture f;
  EXPECT_EQ(f.Play("tap Go\ntap Go\ntap Off\nexpect Go shown\nexpect MainMenu hidden\n"), 0);
  EXPECT_EQ(f.clicks, 2);
  EXPECT_TRUE(f.Failure().is_null());
  // The same button moved: the tap follows it on the screen.
  f.GetScene().Find("Go")->Get<ui::RectTransform>()->Pin({0.9f, 0.1f}, {80, 40});
  EXPECT_EQ(f.Play("tap Go\n"), 0);
  EXPECT_EQ(f.clicks, 3);
}

TEST(ScriptPlayerTest, StopsAtTheLineWhoseElementIsHiddenMissingOrNotAsExpected) {
  struct Case {
    std::string script;
    int line;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"tap Go\n\ntap Hidden\ntap Go\n", 3, "Hidden is not shown"},
      {"expect Go shown\ntap Nowhere\n", 2, "no element named Nowhere"},
      {"expect MainMenu shown\n", 1, "MainMenu is hidden"},
      {"wait 0.5\nawait MainMenu shown 0.5\n", 2, "MainMenu is still hidden after 0.5 s"},
      {"expect-text FieldText SOMETHING\n", 1, "FieldText shows \"\""},
      {"expect-text Go x\n", 1, "Go has no text"},
      {"type abc\n", 1, "no input field has the focus"},
      {"shot a.png\n", 1, "draws no frames"},
  };
  for (const Case& c : cases) {
    PlayerFixture f;
    EXPECT_EQ(f.Play(c.script), 3) << c.script;
    nlohmann::json failure = f.Failure();
    ASSERT_FALSE(failure.is_null()) << c.script;
    EXPECT_EQ(failure["line"], c.line) << c.script;
    EXPECT_NE(failure["reason"].get<std::string>().find(c.says), std::string::npos) << failure.dump();
    EXPECT_EQ(f.clicks, c.script.rfind("tap Go", 0) == 0 ? 1 : 0) << "nothing after the failing line plays";
  }
}

TEST(ScriptPlayerTest, AwaitWaitsForTheElementAndWaitCountsGameTime) {
  PlayerFixture f;
  Node* menu = f.GetScene().Find("MainMenu");
  // The menu appears at 1 s of game time.
  struct Shower : Behaviour {
    Node* menu = nullptr;
    void OnUpdate() override {
      if (GetEngine().GetClock().Time() >= 1) menu->SetActive(true);
    }
  };
  f.GetScene().CreateNode("Shower").Add<Shower>().menu = menu;
  EXPECT_EQ(f.Play("await MainMenu shown 3\ntap Hidden\nwait 2\n"), 0);
  EXPECT_NEAR(f.engine.GetClock().Time(), 3.0, 0.1);
}

// For flows that may go one of several ways (a season that ends early):
// an await of any of several elements, a tap of what may not be there, and
// an end of the script where the flow has ended.
TEST(ScriptPlayerTest, BranchingFlowsAwaitAnyTapIfShownAndEndEarly) {
  {
    PlayerFixture f;
    // Go is shown, MainMenu not: the await takes Go; Hidden's tap is none.
    EXPECT_EQ(f.Play("await MainMenu|Go shown 1\ntap-if Hidden\ntap-if Go\nend-if MainMenu shown\ntap Go\n"), 0);
    EXPECT_EQ(f.clicks, 2);
  }
  {
    PlayerFixture f;
    // The flow has ended here: what follows (a tap that would fail) is not played.
    EXPECT_EQ(f.Play("tap Go\nend-if Go shown\ntap Hidden\n"), 0);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_TRUE(f.Failure().is_null());
    int ended = 0;
    for (const auto& e : f.engine.GetEvents().Captured()) ended += e["event"] == "scriptEnded";
    EXPECT_EQ(ended, 1);
  }
  {
    PlayerFixture f;
    EXPECT_EQ(f.Play("await MainMenu|Hidden shown 0.5\n"), 3);
    EXPECT_NE(f.Failure()["reason"].get<std::string>().find("none of MainMenu|Hidden is shown after 0.5 s"),
              std::string::npos)
        << f.Failure().dump();
  }
  {
    PlayerFixture f;
    EXPECT_EQ(f.Play("await Go|Nowhere hidden 1\n"), 3);
    EXPECT_NE(f.Failure()["reason"].get<std::string>().find("no element named Nowhere"), std::string::npos);
  }
}

TEST(ScriptPlayerTest, TypingAndKeysReachTheFocusedFieldAndATapOnAButtonKeepsItsFocus) {
  PlayerFixture f;
  EXPECT_EQ(f.Play("tap Field\ntype héllo\ntap Go\ntype !\nkey backspace\nkey backspace\n"
                   "expect-text Field héll\nexpect-text FieldText HÉLL\nexpect-text FieldText héll\nkey enter\n"),
            0);
  EXPECT_EQ(f.clicks, 1);
  // Return ended the edit: typing has nowhere to go now.
  EXPECT_FALSE(f.field->IsFocused());
  EXPECT_EQ(f.Play("type x\n"), 3);
  EXPECT_EQ(f.field->GetText(), "héll");
}

// Records the touches each frame brings.
struct TouchLog : Behaviour {
  std::vector<Touch> seen;
  void OnUpdate() override {
    for (const Touch& t : GetEngine().GetInput().Touches()) seen.push_back(t);
  }
};

TEST(ScriptPlayerTest, ASwipeGoesDownHoldsMovesOverItsTimeAndLiftsAtItsEnd) {
  PlayerFixture f;  // 960 x 540
  TouchLog& log = f.GetScene().CreateNode("Log").Add<TouchLog>();
  EXPECT_EQ(f.Play("swipe 0.5 0.1 0.25 0.9 0.5 0.25\n"), 0);
  ASSERT_GE(log.seen.size(), 40u);
  EXPECT_EQ(log.seen.front().phase, TouchPhase::Began);
  EXPECT_EQ(log.seen.front().position, (Vec2{480, 54}));
  EXPECT_EQ(log.seen.back().phase, TouchPhase::Ended);
  EXPECT_EQ(log.seen.back().position, (Vec2{240, 486}));
  int stationary = 0, moved = 0;
  for (const Touch& t : log.seen) {
    EXPECT_EQ(t.fingerId, ScriptPlayer::kFinger);
    stationary += t.phase == TouchPhase::Stationary;
    moved += t.phase == TouchPhase::Moved;
  }
  // Half a second held and a quarter moved, at 60 frames a second.
  EXPECT_NEAR(stationary, 30, 2);
  EXPECT_NEAR(moved, 15, 2);
}

TEST(ScreenEventsTest, ALineEachTimeTheShownScreensChangeCountingTheirParents) {
  UiFixture f;
  f.engine.GetEvents().SetCapture(true);
  Node& canvas = f.MakeCanvas("UI");
  Node& group = f.GetScene().CreateNode("Group", &canvas);
  Node& main = f.GetScene().CreateNode("MainMenu", &group);
  Node& play = f.GetScene().CreateNode("PlayMenu", &canvas);
  f.GetScene().CreateNode("TickerMenu", &canvas);
  play.SetActive(false);
  ScreenEvents::Add(f.engine);
  auto screens = [&] {
    std::vector<nlohmann::json> lines;
    for (const auto& e : f.engine.GetEvents().Captured()) {
      if (e["event"] == "screen") lines.push_back(e["shown"]);
    }
    return lines;
  };
  f.Frame(3);
  main.SetActive(false);
  play.SetActive(true);
  f.Frame(2);
  group.SetActive(false);  // MainMenu stays off: nothing changes
  main.SetActive(true);
  f.Frame();
  group.SetActive(true);
  f.Frame();
  ASSERT_EQ(screens().size(), 3u);
  EXPECT_EQ(screens()[0], nlohmann::json({"MainMenu", "TickerMenu"}));
  EXPECT_EQ(screens()[1], nlohmann::json({"TickerMenu", "PlayMenu"}));
  EXPECT_EQ(screens()[2], nlohmann::json({"MainMenu", "TickerMenu", "PlayMenu"}));
}

}  // namespace
}  // namespace kv::test
