// Text entry on an old-UI screen: the name screen with the platform keyboard
// (typed through the headless backend, as SDL text input types on the
// desktop), a tap elsewhere closing it, and the scene keyboard's keys.
#include <gtest/gtest.h>

#include <string>

#include "menus/name_filters.h"
#include "menus/text_entry.h"
#include "tests/oldui/old_ui_fixture.h"

namespace kv::test {
namespace {

namespace te = text_entry;

// The name screen (hidden at first) and a scene keyboard with its two pages.
constexpr std::string_view kTree = R"([
  {"name": "Login", "active": false, "children": [
    {"name": "LoginNameBox B", "rect": {"pin": [0.5, 0.5], "size": [300, 60], "position": [0, 100]}, "image": {},
     "children": [{"name": "LoginName", "text": {}}]},
    {"name": "LoginSubmit B", "rect": {"pin": [0.5, 0.5], "size": [200, 60], "position": [0, 0]}, "image": {}},
    {"name": "LoginError", "rect": {"pin": [0.5, 0.5], "size": [400, 40], "position": [0, -60]}, "text": {}}
  ]},
  {"name": "Blank", "children": [
    {"name": "Elsewhere B", "rect": {"pin": [0.5, 0.5], "size": [100, 60], "position": [-380, -280]}, "image": {}},
    {"name": "Code", "rect": {"pin": [0.5, 0.5], "size": [200, 40], "position": [380, 280]}, "text": {}}
  ]},
  {"name": "Keyboard", "children": [
    {"name": "KeyboardLetters", "children": [
      {"name": "KeyboardKeyA B", "rect": {"pin": [0.5, 0.5], "size": [40, 40], "position": [-200, -200]}, "image": {}}
    ]},
    {"name": "KeyboardNumbers", "active": false, "children": [
      {"name": "KeyboardKey1 B", "rect": {"pin": [0.5, 0.5], "size": [40, 40], "position": [-200, -200]}, "image": {}}
    ]}
  ]}
])";

struct EntryFixture : OldUiFixture {
  EntryFixture() : OldUiFixture(GuiTree(kTree)) {
    game->On(std::string(te::kLoginSubmitted), [this](const Message&) { ++submitted; });
  }
  TextEntry& Entry() { return menus->GetTextEntry(); }
  std::string Name() { return menus->GetText(te::kLoginName)->Content(); }
  std::string Error() { return menus->GetText(te::kLoginError)->Content(); }
  bool LoginShown() { return Find(te::kLogin)->ActiveSelf(); }
  void Type(const std::string& text) {
    backend.TypeText(text);
    Frame();
  }
  void Key(int key, int times = 1) {
    for (int i = 0; i < times; ++i) backend.PressKey(key);
    Frame();
  }
  void Tap(std::string_view name) {
    const PixelRect r = Find(name)->Get<ui::RectTransform>()->ScreenRect();
    OldUiFixture::Tap({r.x + r.width / 2, r.y + r.height / 2});
  }
  int submitted = 0;
};

TEST(OldUiLoginTest, TheNameScreenTakesANameOfFourOrMoreFromThePlatformKeyboard) {
  EntryFixture f;
  f.menus->Login();
  f.Frame();
  ASSERT_TRUE(f.LoginShown());
  ASSERT_TRUE(f.Entry().KeyboardIsOpen());
  // The generated name is stored and shown, and the keyboard edits it.
  const std::string generated = f.menus->PlayerName();
  EXPECT_EQ(f.saver.Get("PlayerName"), generated);
  EXPECT_EQ(f.Name(), KeyboardName(generated));
  f.Key(kKeyBackspace, static_cast<int>(generated.size()));
  f.Type("bo b!");
  EXPECT_EQ(f.Name(), "Bo B");
  f.Key(kKeyBackspace, 2);
  EXPECT_EQ(f.Name(), "Bo");
  // Return ends the entry; three characters are refused with the line.
  f.Type("b");
  f.Key(kKeyReturn);
  EXPECT_FALSE(f.Entry().KeyboardIsOpen());
  f.Type("zzz");  // no keyboard: nothing changes
  EXPECT_EQ(f.Name(), "Bob");
  f.Tap(te::kLoginSubmit);
  EXPECT_EQ(f.Error(), "Minimum characters: 4");
  EXPECT_TRUE(f.LoginShown());
  EXPECT_EQ(f.submitted, 0);

  // The box opens the keyboard again; a tap elsewhere closes it and is
  // no press.
  f.Tap(te::kLoginNameBox);
  ASSERT_TRUE(f.Entry().KeyboardIsOpen());
  f.Type("by");
  const std::size_t pressed = f.game->pressed.size();
  f.Tap("Elsewhere");
  EXPECT_FALSE(f.Entry().KeyboardIsOpen());
  EXPECT_EQ(f.game->pressed.size(), pressed);
  EXPECT_EQ(f.Name(), "Bobby");

  f.Tap(te::kLoginSubmit);
  EXPECT_FALSE(f.LoginShown());
  EXPECT_EQ(f.menus->PlayerName(), "Bobby");
  EXPECT_EQ(f.saver.Get("PlayerName"), "Bobby");
  EXPECT_EQ(f.submitted, 1);
}

TEST(OldUiLoginTest, AnEntryFiltersAndCutsWhatIsTypedAndEscapeCancels) {
  EntryFixture f;
  ui::Text& code = *f.menus->GetText("Code");
  int updates = 0;
  f.Entry().KeyboardEntry(code, 6, KeyboardLetNum, [&] { ++updates; });
  f.Type("ab-12!");
  EXPECT_EQ(code.Content(), "ab12");
  EXPECT_GE(updates, 1);
  // A name of 25 characters on a limit of 20 keeps its first 20.
  // A new entry takes over.
  code.SetContent("");
  f.Entry().KeyboardEntry(code, 20, KeyboardAnything);
  f.Type("abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(code.Content(), "abcdefghijklmnopqrst");
  f.Key(kKeyEscape);
  EXPECT_FALSE(f.Entry().KeyboardIsOpen());
  f.Type("more");
  EXPECT_EQ(code.Content(), "abcdefghijklmnopqrst");
}

TEST(OldUiLoginTest, TheSceneKeyboardTypesIntoTheRunningEntry) {
  EntryFixture f;
  ui::Text& code = *f.menus->GetText("Code");
  f.Entry().KeyboardEntry(code, 5, KeyboardName);
  f.Key(kKeyReturn);  // the platform keyboard goes; the edit's target stays
  struct Step {
    const char* key;
    const char* text;
  };
  for (const Step& s : {Step{"KeyboardKeyA", "A"}, Step{"KeyboardKeySpace", "A "}, Step{"KeyboardKeyA", "A A"},
                        Step{"KeyboardKeyDelete", "A "}, Step{"KeyboardKeyb", "A B"}, Step{"KeyboardKeyccc", "A Bcc"},
                        Step{"KeyboardKey", "A Bcc"}}) {
    SCOPED_TRACE(s.key);
    f.Entry().KeyboardWasPressed(s.key);
    EXPECT_EQ(code.Content(), s.text);
  }
  // The page keys switch the pages; a tap on a key button goes the same way.
  f.Tap("KeyboardKeyA");
  EXPECT_EQ(code.Content(), "A Bcc");  // full
  f.Entry().KeyboardWasPressed("KeyboardKeyNumbers");
  EXPECT_TRUE(f.Find(te::kKeyboardNumbers)->ActiveSelf());
  EXPECT_FALSE(f.Find(te::kKeyboardLetters)->ActiveSelf());
  f.Entry().KeyboardWasPressed("KeyboardKeyDelete");
  f.Tap("KeyboardKey1");
  EXPECT_EQ(code.Content(), "A Bc1");
  f.Entry().KeyboardWasPressed("KeyboardKeyLetters");
  EXPECT_TRUE(f.Find(te::kKeyboardLetters)->ActiveSelf());
  f.Entry().KeyboardWasPressed(te::kKeyboardExit);
  EXPECT_FALSE(f.Find(te::kKeyboard)->ActiveSelf());
}

}  // namespace
}  // namespace kv::test
