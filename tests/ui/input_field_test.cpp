// Input fields: focus by touch, typing and editing keys, the character limit
// and the filter, value-changed and edit-ended.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"

namespace kv::test {
namespace {

constexpr Vec2 kOnField{480, 270};
constexpr Vec2 kElsewhere{50, 50};

struct FieldFixture : UiFixture {
  FieldFixture() {
    Node& canvas = MakeCanvas("UI");
    Node& box = MakeBox("LoginBox", canvas, {0.5f, 0.5f}, {300, 50});
    field = &box.Add<ui::InputField>();
    Node& text = GetScene().CreateNode("LoginText", &box);
    text.Add<ui::RectTransform>().Stretch(5);
    text.Add<ui::Text>().SetFontSize(24);
    field->SetTextComponent(&text);
    field->ValueChanged().AddListener([this](const std::string& s) { changes.push_back(s); });
    field->EditEnded().AddListener([this](const std::string& s) { ended.push_back(s); });
    Frame();
  }
  void Type(const std::string& s) {
    backend.TypeText(s);
    Frame();
  }
  void Key(int key) {
    backend.PressKey(key);
    Frame();
  }
  std::string Shown() { return GetScene().Find("LoginText")->Get<ui::Text>()->Content(); }

  ui::InputField* field = nullptr;
  std::vector<std::string> changes;
  std::vector<std::string> ended;
};

TEST(InputFieldTest, ATouchFocusesItAndTypingAndKeysEditAtTheCaret) {
  FieldFixture f;
  f.Type("ignored");  // not focused yet
  EXPECT_EQ(f.field->GetText(), "");
  f.Tap(kOnField);
  ASSERT_TRUE(f.field->IsFocused());
  EXPECT_TRUE(f.Ui().TextEntryActive());
  f.Type("Helo");
  f.Key(kKeyLeft);
  f.Type("l");
  EXPECT_EQ(f.field->GetText(), "Hello");
  EXPECT_EQ(f.Shown(), "Hello");
  f.Key(kKeyHome);
  f.Key(kKeyDelete);
  f.Key(kKeyEnd);
  f.Key(kKeyBackspace);
  EXPECT_EQ(f.field->GetText(), "ell");
  // What one frame typed is one change.
  EXPECT_EQ(f.changes, (std::vector<std::string>{"Helo", "Hello", "ello", "ell"}));
  f.Type("o w");
  EXPECT_EQ(f.changes.back(), "ello w");
  // The caret is drawn while focused: the last quad, a thin bar.
  const auto& quads = f.engine.GetUiDrawList().quads;
  ASSERT_FALSE(quads.empty());
  EXPECT_EQ(quads.back().image, nullptr);
  EXPECT_LT(quads.back().rect.width, 4);
  EXPECT_TRUE(f.ended.empty());

  f.Key(kKeyReturn);
  EXPECT_FALSE(f.field->IsFocused());
  EXPECT_EQ(f.ended, (std::vector<std::string>{"ello w"}));
  // Focus again, and a touch elsewhere ends the edit too.
  f.Tap(kOnField);
  f.Tap(kElsewhere);
  EXPECT_EQ(f.ended.size(), 2u);
  EXPECT_FALSE(f.Ui().TextEntryActive());
}

TEST(InputFieldTest, TheLimitAndTheFilterHoldForTypedAndSetText) {
  FieldFixture f;
  f.field->SetCharacterLimit(6);
  // Letters and digits only, as a friend code wants.
  f.field->SetFilter([](const std::string& s) {
    std::string out;
    for (char c : s) {
      if (std::isalnum(static_cast<unsigned char>(c))) out.push_back(c);
    }
    return out;
  });
  f.Tap(kOnField);
  f.Type("ab-12!");
  EXPECT_EQ(f.field->GetText(), "ab12");
  f.Type("cdefg");  // two more fit
  EXPECT_EQ(f.field->GetText(), "ab12cd");
  f.Key(kKeyHome);
  f.Type("X");  // full: refused, nothing pushed off the end
  EXPECT_EQ(f.field->GetText(), "ab12cd");
  f.field->SetText("9 8 7 6 5 4 3");
  EXPECT_EQ(f.field->GetText(), "987654");
  EXPECT_EQ(f.Shown(), "987654");

  // The limit counts characters, not bytes, and never splits one.
  f.field->SetFilter(nullptr);
  f.field->SetCharacterLimit(3);
  f.field->SetText("踢球对决");
  EXPECT_EQ(f.field->GetText(), "踢球对");
  f.field->SetText("a\nb\tc");
  EXPECT_EQ(f.field->GetText(), "abc");  // one line
  f.field->SetText(std::string("\xE8\xB8") + "x");  // a cut character
  EXPECT_EQ(f.field->GetText(), "\xEF\xBF\xBDx");
}

TEST(InputFieldTest, AListenerThatSetsTheTextAgainSettles) {
  FieldFixture f;
  // A value-changed listener that cleans the text, as a name dialog does.
  f.field->ValueChanged().AddListener([&](const std::string& s) {
    std::string upper;
    for (char c : s) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    f.field->SetText(upper);
  });
  f.field->SetText("abc");
  EXPECT_EQ(f.field->GetText(), "ABC");
  // One that never settles is stopped, with an error line.
  f.engine.GetLog().SetCapture(true);
  f.engine.GetLog().SetQuiet(true);
  f.field->ValueChanged().AddListener([&](const std::string& s) { f.field->SetText(s + "!"); });
  f.field->SetCharacterLimit(0);
  f.field->SetText("x");
  EXPECT_TRUE(f.engine.GetLog().Contains("keep changing", LogLevel::Error));
}

TEST(InputFieldTest, APlaceholderShowsWhileEmptyAndNotWhenNotInteractable) {
  FieldFixture f;
  Node& hint = f.GetScene().CreateNode("Hint", f.GetScene().Find("LoginBox"));
  hint.Add<ui::RectTransform>().Stretch(5);
  hint.Add<ui::Text>().SetContent("Your name");
  f.field->SetPlaceholder(&hint);
  EXPECT_TRUE(hint.Get<ui::Text>()->Enabled());
  f.field->SetText("Ann");
  EXPECT_FALSE(hint.Get<ui::Text>()->Enabled());
  f.field->SetInteractable(false);
  f.Tap(kOnField);
  EXPECT_FALSE(f.field->IsFocused());
}

TEST(InputFieldTest, BackspaceTakesOneCharacterWhateverItsBytes) {
  struct Case {
    const char* typed;
    const char* left;
  };
  for (const Case& c : {Case{"Zoë", "Zo"}, Case{"踢球", "踢"}, Case{"a😀", "a"}, Case{"Ω", ""}}) {
    SCOPED_TRACE(c.typed);
    FieldFixture f;
    f.Tap(kOnField);
    f.Type(c.typed);
    f.Key(kKeyBackspace);
    EXPECT_EQ(f.field->GetText(), c.left);
    EXPECT_EQ(f.Shown(), c.left);
  }
}

TEST(InputFieldTest, KeysAndTextOfOneFrameApplyInTheOrderTheyCame) {
  FieldFixture f;
  f.Tap(kOnField);
  f.Type("xy");
  // A fast typist (or a script) within one frame: Backspace, "c", Left, "b".
  f.backend.PressKey(kKeyBackspace);
  f.backend.TypeText("c");
  f.backend.PressKey(kKeyLeft);
  f.backend.TypeText("b");
  f.Frame();
  EXPECT_EQ(f.field->GetText(), "xbc");
  EXPECT_EQ(f.field->Caret(), 2u);
}

TEST(InputFieldTest, ReturnSubmitsAndATapOnAButtonKeepsTheFocus) {
  FieldFixture f;
  Node& canvas = *f.GetScene().Find("UI");
  ui::Button& ok = f.MakeButton("Ok", canvas, {0.5f, 0.5f}, {100, 50}, {0, -150});
  ui::Button& off = f.MakeButton("Off", canvas, {0.5f, 0.5f}, {100, 50}, {200, -150});
  off.SetInteractable(false);
  int clicks = 0;
  ok.Clicked().AddListener([&] { ++clicks; });
  std::vector<std::string> submitted;
  f.field->Submitted().AddListener([&](const std::string& s) {
    // The edit has ended when the submit listeners hear of it.
    EXPECT_FALSE(f.field->IsFocused());
    submitted.push_back(s);
  });
  f.Frame();
  f.Tap(kOnField);
  f.Type("ab");
  // A button, enabled or not, leaves the field typed into.
  f.Tap({480, 270 - 150});
  f.Tap({680, 270 - 150});
  EXPECT_EQ(clicks, 1);
  ASSERT_TRUE(f.field->IsFocused());
  f.Type("c");
  EXPECT_EQ(f.field->GetText(), "abc");
  // The window's text input is wanted exactly while the field is focused.
  EXPECT_TRUE(f.engine.GetInput().TextInputWanted());
  f.Key(kKeyReturn);
  EXPECT_EQ(submitted, (std::vector<std::string>{"abc"}));
  EXPECT_EQ(f.ended, (std::vector<std::string>{"abc"}));
  f.Frame();
  EXPECT_FALSE(f.engine.GetInput().TextInputWanted());
  // Return while not focused submits nothing.
  f.Key(kKeyReturn);
  EXPECT_EQ(submitted.size(), 1u);
}

TEST(InputFieldTest, AnInputMethodsCompositionShowsAtTheCaretUntilCommitted) {
  FieldFixture f;
  f.Tap(kOnField);
  f.Type("ab");
  f.Key(kKeyLeft);
  // Pinyin being composed: shown where the caret is, not yet the text.
  f.backend.SetComposition("ti");
  f.Frame();
  EXPECT_EQ(f.Shown(), "atib");
  EXPECT_EQ(f.field->GetText(), "ab");
  EXPECT_EQ(f.changes.size(), 1u);
  // Committed: the input method's character is typed, the composition gone.
  f.backend.SetComposition("");
  f.Type("踢");
  EXPECT_EQ(f.field->GetText(), "a踢b");
  EXPECT_EQ(f.Shown(), "a踢b");
  // A composition cut off by the focus going is not left on show.
  f.backend.SetComposition("qiu");
  f.Frame();
  f.Tap(kElsewhere);
  EXPECT_EQ(f.Shown(), "a踢b");
}

}  // namespace
}  // namespace kv::test
