// Text entry and names in the game's (new-UI) menus: the filters, the
// profanity mask, and the name dialog typed into through the headless
// backend as a window's keyboard would type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/career_progress.h"
#include "engine/random.h"
#include "engine/ui/unicode.h"
#include "menus/name_filters.h"
#include "menus/profanity.h"
#include "menus/text_entry.h"
#include "platform/temporary_directory.h"
#include "startup/game_app.h"
#include "support/program_run.h"
#include "tests/menus/menus_fixture.h"

namespace kv::test {
namespace {

namespace te = text_entry;

TEST(NameFiltersTest, EachFilterKeepsWhatItsRuleAllows) {
  struct Case {
    TextFilter filter;
    const char* name;
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {KeyboardLet, "Let", "ab-1 Cé!", "abC"},
      {KeyboardLetNum, "LetNum", "ab-12!", "ab12"},
      {KeyboardLetNumSpace, "LetNumSpace", "a b_2 é", "a b2 "},
      {KeyboardLetNumUnd, "LetNumUnd", "Zoë_9.x y!踢", "Zoë_9.xy踢"},
      {KeyboardEmail, "Email", "me+1@x.org ", "me+1@x.org "},
      {KeyboardAnything, "Anything", "  !? 踢", "  !? 踢"},
      {KeyboardName, "Name", "  jOHN   smith!", "John Smith"},
      {KeyboardName, "Name", " ", ""},
      {KeyboardName, "Name", "", ""},
      {KeyboardName, "Name", "!!", ""},
      {KeyboardName, "Name", "a.b_c", "A.b_c"},
      {KeyboardName, "Name", "élan vital", "Élan Vital"},
      {KeyboardName, "Name", "踢球 王", "踢球 王"},
      {KeyboardName, "Name", "ivan ПЕТРОВ", "Ivan Петров"},
      {KeyboardNameNoSpaces, "NameNoSpaces", "  jOHN   smith!", "Johnsmith"},
      {KeyboardNameNoSpaces, "NameNoSpaces", "élan VITAL", "Élanvital"},
      {KeyboardNameNoCapRules, "NameNoCapRules", "  jOHN   smith!", "jOHN smith"},
      {KeyboardNameNoCapRules, "NameNoCapRules", "a  b", "a b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " of \"" + c.in + "\"");
    EXPECT_EQ(c.filter(c.in), c.out);
  }
}

TEST(ProfanityTest, CleanNamesStayAndListedWordsAreMaskedInLowerCase) {
  const std::vector<std::string> words = {"darn", "heck"};
  RandomStream random(7);
  // No listed word: unchanged, case and all.
  EXPECT_EQ(Profanity("SwiftOtter42", words, random), "SwiftOtter42");
  EXPECT_EQ(Profanity("Dar n", words, random), "Dar n");

  std::string masked = Profanity("MrDARNyDarn", words, random);
  ASSERT_EQ(masked.size(), 11u);
  EXPECT_EQ(masked.substr(0, 2), "mr");
  EXPECT_EQ(masked[6], 'y');
  std::string first = masked.substr(2, 4), second = masked.substr(7, 4);
  // One filler for both occurrences, of the replacement letters only.
  EXPECT_EQ(first, second);
  for (char c : first) EXPECT_NE(kProfanityFiller.find(c), std::string_view::npos) << c;
  // Each listed word gets its own filler; the rest is lower-cased.
  std::string both = Profanity("Heck-DARN", words, random);
  EXPECT_EQ(both[4], '-');
  EXPECT_EQ(both.find("heck"), std::string::npos);
  EXPECT_EQ(both.find("darn"), std::string::npos);
}

TEST(ProfanityTest, TheListIsReadBoundedAndBadLinesAreLeftOut) {
  std::vector<std::string> problems;
  std::vector<std::string> words = ParseProfanityList("# words\nheck\n\n  darn \r\nNo Caps\nx-y\n", &problems);
  EXPECT_EQ(words, (std::vector<std::string>{"heck", "darn"}));
  EXPECT_EQ(problems.size(), 2u);

  // The game's list: nine words, none of them made only of the filler's
  // letters (a masked name never holds a listed word again).
  MenusFixture f;
  std::vector<std::string> game = LoadProfanityList(f.engine.GetResources(), f.engine.GetLog());
  ASSERT_EQ(game.size(), 9u);
  for (const std::string& w : game) {
    EXPECT_NE(w.find_first_not_of(kProfanityFiller), std::string::npos) << w;
  }
}

// The game's menus with the name dialog, up and uncovered.
struct DialogFixture : MenusFixture {
  DialogFixture() {
    AddTextInputUi(engine);
    Start();
    game->On(std::string(te::kLoginSubmitted), [this](const Message&) { ++submitted; });
  }
  ui::InputField& Field() { return *Find(te::kLoginBox)->Get<ui::InputField>(); }
  bool Shown() { return Find(te::kLogin)->ActiveInHierarchy(); }
  std::string Error() { return Find(te::kLoginError)->Get<ui::Text>()->Content(); }
  bool SubmitClickable() { return Find(te::kLoginSubmit)->Get<ui::Button>()->IsInteractable(); }
  void Type(const std::string& text) {
    backend.TypeText(text);
    Frame();
  }
  void Key(int key, int times = 1) {
    for (int i = 0; i < times; ++i) backend.PressKey(key);
    Frame();
  }
  int submitted = 0;
};

TEST(NameDialogTest, OpensWithAGeneratedNameAndTakesOnlyANameOfFourOrMore) {
  DialogFixture f;
  ASSERT_TRUE(f.menus->PlayerName().empty());
  f.menus->Login();
  f.Frame();
  ASSERT_TRUE(f.Shown());
  // A generated name, already stored, in the focused field.
  const std::string generated = f.menus->PlayerName();
  EXPECT_GE(generated.size(), 7u);
  EXPECT_EQ(f.saver.Get("PlayerName"), generated);
  // The dialog's filter holds for the name it opens on too.
  EXPECT_EQ(f.Field().GetText(), KeyboardName(generated));
  EXPECT_TRUE(f.Field().IsFocused());
  EXPECT_TRUE(f.SubmitClickable());
  EXPECT_EQ(f.Find(te::kLoginHead)->Get<ui::Text>()->Content(), "CHOOSE YOUR NAME");

  // Erased and typed again, headless, as the window's keyboard would.
  f.Key(kKeyBackspace, static_cast<int>(generated.size()));
  EXPECT_EQ(f.Field().GetText(), "");
  EXPECT_EQ(f.Error(), "");
  EXPECT_FALSE(f.SubmitClickable());
  f.Type("abc");
  EXPECT_EQ(f.Field().GetText(), "Abc");
  EXPECT_EQ(f.Error(), "Minimum characters: 4");
  EXPECT_FALSE(f.SubmitClickable());
  // Neither the button nor Return submits it; the field keeps the focus.
  f.Tap(te::kLoginSubmit);
  f.Key(kKeyReturn);
  EXPECT_TRUE(f.Shown());
  EXPECT_TRUE(f.Field().IsFocused());
  EXPECT_EQ(f.submitted, 0);
  EXPECT_EQ(f.saver.Get("PlayerName"), generated);
  // A touch on the dialog's panel leaves the field typed into.
  f.Tap(te::kLoginHead);
  EXPECT_TRUE(f.Field().IsFocused());
  // Erasing everything clears the line.
  f.Key(kKeyBackspace, 3);
  EXPECT_EQ(f.Error(), "");

  f.Type("  kICK  vale!");
  EXPECT_EQ(f.Field().GetText(), "Kick Vale");
  EXPECT_TRUE(f.SubmitClickable());
  f.Tap(te::kLoginSubmit);
  EXPECT_FALSE(f.Shown());
  EXPECT_EQ(f.menus->PlayerName(), "Kick Vale");
  EXPECT_EQ(f.saver.Get("PlayerName"), "Kick Vale");
  EXPECT_EQ(f.submitted, 1);
}

TEST(NameDialogTest, ReturnSubmitsAndTheLimitHoldsForWideCharacters) {
  DialogFixture f;
  f.menus->GetTextEntry().SetPlayerName("Keeper");
  f.menus->Login();
  f.Frame();
  EXPECT_EQ(f.Field().GetText(), "Keeper");  // an existing name is kept
  // Backspace takes one character, however many bytes it is; a symbol is
  // no name character.
  f.Type("é踢😀");
  EXPECT_EQ(f.Field().GetText(), "Keeperé踢");
  f.Key(kKeyBackspace);
  EXPECT_EQ(f.Field().GetText(), "Keeperé");
  // Twenty characters at most, counted as characters.
  f.Type("球球球球球球球球球球球球球球球球");
  EXPECT_EQ(ui::CodePointCount(f.Field().GetText()), 20u);
  f.Key(kKeyReturn);
  EXPECT_FALSE(f.Shown());
  EXPECT_EQ(f.saver.Get("PlayerName"), "Keeperé球球球球球球球球球球球球球");
  EXPECT_EQ(f.submitted, 1);
}

TEST(NameDialogTest, AnotherDialogReplacesTheChecksAndTheAction) {
  DialogFixture f;
  TextEntry& entry = f.menus->GetTextEntry();
  std::vector<std::string> got;
  entry.TextInput("ab", "HEAD", 2, 6, [](const std::string& s) { return s != "no"; }, KeyboardLetNum,
                  [&](const std::string& s) { got.push_back("first " + s); });
  entry.TextInput("x-1", "CODE", 3, 6, [](const std::string& s) { return s != "bad"; }, KeyboardLetNum,
                  [&](const std::string& s) { got.push_back("second " + s); });
  f.Frame();
  EXPECT_EQ(f.Field().GetText(), "x1");  // parsed at once
  EXPECT_EQ(f.Error(), "Minimum characters: 3");
  f.Key(kKeyBackspace, 2);
  f.Type("bad");
  EXPECT_EQ(f.Error(), "");
  EXPECT_FALSE(f.SubmitClickable());  // long enough, but the check refuses it
  f.Type("-1!");
  EXPECT_TRUE(f.SubmitClickable());
  f.Key(kKeyReturn);
  EXPECT_EQ(got, (std::vector<std::string>{"second bad1"}));
  // The name itself did not change: this dialog's action was not the name's.
  EXPECT_EQ(f.saver.Get("PlayerName"), "");
}

// The header's name, as the career's header strip would show it.
class RecordingCareer : public CareerProgress {
 public:
  void AddCurrency(int) override {}
  void AddXP(int) override {}
  void TickerName(std::string_view name) override { names.emplace_back(name); }
  void RankedUp(int) override {}
  int GetCurrency() override { return 0; }
  bool EnoughGold(int) override { return false; }
  std::vector<std::string> names;
};

TEST(NameDialogTest, InTheGamesSceneTheNameIsSavedAndTheHeaderFollows) {
  TemporaryDirectory dir;
  HeadlessOptions headless;
  headless.screen = {960, 540, 326};
  headless.dataDirectory = dir.Path();
  HeadlessBackend backend(headless);
  RecordingCareer career;
  GameAppOptions options;
  options.assetsDirectory = kAssets;
  options.features.career = &career;
  {
    GameApp app(backend, backend, options);
    app.GetEngine().GetLog().SetQuiet(true);
    for (int i = 0; i < 3; ++i) app.RunFrame();
    Menus& menus = *app.GetMenus();
    menus.Login();
    app.RunFrame();
    Node* dialog = menus.FindActiveOrInactive(menus.NewUi(), te::kLogin);
    ASSERT_TRUE(dialog && dialog->ActiveInHierarchy());
    // One frame each, as a script's lines come.
    for (std::size_t i = 0; i < menus.PlayerName().size(); ++i) backend.PressKey(kKeyBackspace);
    app.RunFrame();
    backend.TypeText("robin");
    app.RunFrame();
    backend.PressKey(kKeyReturn);
    app.RunFrame();
    EXPECT_FALSE(dialog->ActiveInHierarchy());
    ASSERT_FALSE(career.names.empty());
    EXPECT_EQ(career.names.back(), "Robin");
  }
  testing::ProgramRun run = testing::RunKickvale("save get PlayerName --as text --data-dir '" + dir.Path().string() + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.lines, (std::vector<std::string>{"Robin"}));
}

}  // namespace
}  // namespace kv::test
