// The popup and the loading overlay of the game's UI tree, answered by real
// taps.
#include <gtest/gtest.h>

#include "tests/menus/menus_fixture.h"
#include "tests/ui/raster.h"
#include "menus/element_names.h"

namespace kv::test {
namespace {

std::string TextOf(MenusFixture& f, std::string_view element) {
  Node* n = f.Find(element);
  return n && n->Get<ui::Text>() ? n->Get<ui::Text>()->Content() : "(none)";
}

bool Shown(MenusFixture& f, std::string_view element) {
  Node* n = f.Find(element);
  return n && n->ActiveInHierarchy();
}

TEST(PopupsTest, ATwoButtonPopupClosesBroadcastsTheButtonAndAnswers) {
  for (const auto& [button, yes] : {std::pair{names::kPopupButton1, true}, std::pair{names::kPopupButton2, false}}) {
    SCOPED_TRACE(button);
    MenusFixture f;
    Menus& menus = f.Start();
    std::vector<std::string> heard;
    menus.Popup(f.loc.L("QuitWarning"), f.loc.L("Quit"), f.loc.L("Resume"), [&](bool answer) {
      // The press has been broadcast by the time the answer comes.
      heard.push_back(f.game->pressed.empty() ? "(no press)" : f.game->pressed.back());
      heard.push_back(answer ? "yes" : "no");
    });
    f.Frame();
    EXPECT_TRUE(Shown(f, names::kPopup));
    EXPECT_EQ(TextOf(f, names::kPopupText), "Are you sure you want to quit this match?");
    EXPECT_EQ(TextOf(f, names::kPopupButton1Text), "QUIT");
    EXPECT_EQ(TextOf(f, names::kPopupButton2Text), "RESUME");
    EXPECT_FALSE(Shown(f, names::kPopupButtonIcon));

    // Beside the buttons the popup does not answer.
    f.Tap(Vec2{40, 40});
    EXPECT_TRUE(Shown(f, names::kPopup));
    EXPECT_TRUE(heard.empty());

    f.Tap(button);
    EXPECT_FALSE(Shown(f, names::kPopup));
    EXPECT_EQ(heard, (std::vector<std::string>{std::string(button), yes ? "yes" : "no"}));
    EXPECT_EQ(f.game->pressed, (std::vector<std::string>{std::string(button)}));  // once: the registry's hook is gone
    EXPECT_EQ(f.game->gameBegan, 0);
  }
}

TEST(PopupsTest, ASinglePopupClosesOnATapAnywhereAfterItsDelay) {
  MenusFixture f;
  Menus& menus = f.Start();
  int closed = 0;
  menus.Popup("Sorry!", "Your team has missed the playoffs this season.", [&] { ++closed; }, 2);
  f.Frame();
  EXPECT_EQ(TextOf(f, names::kPopupHeadText), "Sorry!");
  EXPECT_EQ(TextOf(f, names::kPopupText), "Your team has missed the playoffs this season.");
  EXPECT_FALSE(Shown(f, names::kPopupButton1));
  EXPECT_FALSE(Shown(f, names::kPopupButton2));
  f.Tap(Vec2{40, 40});
  EXPECT_TRUE(Shown(f, names::kPopup));
  f.RunFor(2);
  f.Tap(Vec2{40, 40});
  EXPECT_FALSE(Shown(f, names::kPopup));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(f.game->pressed, (std::vector<std::string>{}));  // the tap area was hooked over by the popup
  EXPECT_EQ(f.game->gameBegan, 0);

  // A two-button popup, then a single one without a delay: the tap area
  // works again from the next frame.
  menus.Popup("Question?", [](bool) {});
  f.Frame();
  menus.Popup("Done.");
  f.Tap(Vec2{40, 40});
  EXPECT_FALSE(Shown(f, names::kPopup));
}

TEST(PopupsTest, WithoutAHeadingElementTheHeadingLeadsTheText) {
  MenusFixture f;
  f.engine.GetScene().Destroy(*f.Find(names::kPopupHeadText));
  Menus& menus = f.Start();
  menus.Popup("Sorry!", "Your team has been knocked out.");
  EXPECT_EQ(TextOf(f, names::kPopupText), "Sorry!. Your team has been knocked out.");
  menus.Popup("", "Just this.");
  EXPECT_EQ(TextOf(f, names::kPopupText), "Just this.");
}

TEST(PopupsTest, TwoButtonPopupsDefaultToYesAndNoAndCanWait) {
  MenusFixture f("Spanish");
  Menus& menus = f.Start();
  int answers = 0;
  menus.Popup(f.loc.L("S_Sorry"), "Texto", [&](bool) { ++answers; }, 1.0f);
  f.Frame();
  EXPECT_EQ(TextOf(f, names::kPopupButton1Text), "SÍ");
  EXPECT_EQ(TextOf(f, names::kPopupButton2Text), "NO");
  f.Tap(names::kPopupButton1);
  EXPECT_EQ(answers, 0);  // not yet
  f.RunFor(1);
  f.Tap(names::kPopupButton1);
  EXPECT_EQ(answers, 1);
}

// The translated quit question fits its panel in every language, in glyphs
// the fonts have; the pictures are written to look at.
TEST(PopupsTest, TheQuitQuestionFitsThePopupInEveryLanguage) {
  for (const char* language : {"English", "Spanish", "French", "Chinese"}) {
    SCOPED_TRACE(language);
    MenusFixture f(language, "");
    Menus& menus = f.Start();
    auto [yesColor, noColor] = menus.PopupButtonColors();
    EXPECT_NE(yesColor, noColor);
    menus.WarningPopup(f.loc.L("QuitWarning"), f.loc.L("Quit"), f.loc.L("Resume"), [](bool) {});
    f.Frame();
    // Quit ends the match and looks like it; Resume is the safe answer.
    EXPECT_EQ(menus.PopupButtonColors(), std::pair(noColor, yesColor));
    Image picture = Rasterise(f.engine.GetUiDrawList(), 960, 540, {0.2f, 0.45f, 0.25f, 1});
    WritePng(picture, std::filesystem::path(KICKVALE_TEST_PICTURES) / ("popup_quit_" + std::string(language) + ".png"));
    const PixelRect panel = f.Find(names::kPopupImage)->Get<ui::RectTransform>()->ScreenRect();
    for (std::string_view element : {names::kPopupText, names::kPopupButton1Text, names::kPopupButton2Text}) {
      SCOPED_TRACE(element);
      const ui::TextLayout& layout = f.Find(element)->Get<ui::Text>()->LastLayout();
      EXPECT_FALSE(layout.glyphs.empty());
      EXPECT_EQ(layout.missing, 0);
      const PixelRect box = element == names::kPopupText
                                ? panel
                                : f.Find(element)->Parent()->Get<ui::RectTransform>()->ScreenRect();
      for (const auto& g : layout.glyphs) {
        EXPECT_TRUE(box.Contains({g.rect.x, g.rect.y}) && box.Contains({g.rect.x + g.rect.width, g.rect.y + g.rect.height}));
      }
    }
    EXPECT_LE(f.Find(names::kPopupText)->Get<ui::Text>()->LastLayout().lines, 3);
    // The next plain question is drawn yes/no again.
    menus.Popup("Question?", [](bool) {});
    EXPECT_EQ(menus.PopupButtonColors(), std::pair(yesColor, noColor));
  }
}

// A save that fails is told to the player with its reason, in the player's
// language, once a run: the next failure is in the log only.
TEST(PopupsTest, AFailedSaveIsToldOnceWithItsReason) {
  for (const auto& [language, head] : {std::pair{"English", "Progress not saved"},
                                       std::pair{"French", "Progression non sauvegardée"}}) {
    SCOPED_TRACE(language);
    MenusFixture f(language, "");
    f.Start();
    std::filesystem::path blocker = f.backend.DataDirectory() / "faults.def.new";
    std::filesystem::create_directory(blocker);
    f.saver.Set("Currency", 3);
    EXPECT_FALSE(f.saver.Save());
    f.Frame();
    ASSERT_TRUE(Shown(f, "Popup"));
    EXPECT_EQ(TextOf(f, "PopupHeadText"), head);
    EXPECT_NE(TextOf(f, "PopupText").find(blocker.string() + ": Is a directory"), std::string::npos)
        << TextOf(f, "PopupText");
    EXPECT_EQ(TextOf(f, "PopupText").find("_XXX_"), std::string::npos);
    EXPECT_TRUE(f.engine.GetLog().Contains("was not saved", LogLevel::Error));

    f.Tap(Vec2{40, 40});
    EXPECT_FALSE(Shown(f, "Popup"));
    EXPECT_FALSE(f.saver.Save());
    f.Frame(3);
    EXPECT_FALSE(Shown(f, "Popup"));
  }
}

TEST(PopupsTest, TheLoadingOverlayPulsesAndItsExitClosesIt) {
  MenusFixture f;
  Menus& menus = f.Start();
  menus.LoadingExit("Finding an opponent");
  menus.LoadingMatchTextSet("vs. Kicker");
  f.Frame();
  EXPECT_TRUE(Shown(f, names::kLoading));
  EXPECT_EQ(TextOf(f, names::kLoadingText), "FINDING AN OPPONENT");
  EXPECT_EQ(TextOf(f, names::kLoadingMatchText), "vs. Kicker");  // the second line keeps its case
  EXPECT_TRUE(f.Find(names::kLoading)->Get<ui::Image>()->Enabled());
  const Color before = f.Find(names::kLoadingText)->Get<ui::Text>()->GetColor();
  f.Frame(10);
  EXPECT_NE(f.Find(names::kLoadingText)->Get<ui::Text>()->GetColor(), before);

  f.Tap(Vec2{40, 40});
  EXPECT_FALSE(Shown(f, names::kLoading));
  EXPECT_EQ(menus.SelectedButton(), "EXIT");
  EXPECT_EQ(f.game->pressed, (std::vector<std::string>{"EXIT"}));
  EXPECT_EQ(menus.Running("CycleWheel"), 0);  // the pulse ends with the overlay

  // Without a way out the overlay swallows taps and stays.
  menus.Loading("Loading");
  f.Frame();
  EXPECT_FALSE(f.Find(names::kLoading)->Get<ui::Image>()->Enabled());
  f.Tap(Vec2{40, 40});
  EXPECT_TRUE(Shown(f, names::kLoading));
  EXPECT_EQ(f.game->gameBegan, 0);
  menus.LoadingDark("Loading");
  EXPECT_TRUE(f.Find(names::kLoading)->Get<ui::Image>()->Enabled());
  menus.Hid("Loading");
  f.Frame(2);
  EXPECT_EQ(menus.Running("CycleWheel"), 0);
}

}  // namespace
}  // namespace kv::test
