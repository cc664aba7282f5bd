// The lessons a new player meets: the first-launch match's lesson with its
// boxes, hands, kick and boost, in English and without a tap in the other
// languages; the menus' lesson after the first real match, taking only its
// button of the moment; and the way a load ends a lesson's hold on the
// menus.
#include <gtest/gtest.h>

#include <sstream>

#include "career/login_prizes.h"
#include "match/frame_names.h"
#include "match/hud_names.h"
#include "match/menu_names.h"
#include "match/tutorial.h"
#include "menus/loc.h"
#include "menus/text_helpers.h"
#include "menus/utf8.h"
#include "storage/save_date.h"
#include "storage/saver.h"
#include "tests/match/match_fixture.h"

namespace kv::match_test {
namespace {

class LessonGame : public MatchGame {
 public:
  explicit LessonGame(std::string language) : MatchGame(Options(std::move(language))) {}

  bool Shown(std::string_view name) {
    Node* n = GetMenus().NewUi() ? Element(name) : nullptr;
    return n && n->ActiveInHierarchy();
  }
  bool PictureOn(int lesson) {
    return Element(hud::Indexed(tutorial::kTutorialPrefix, lesson))->Get<ui::Image>()->Enabled();
  }
  std::string Text(std::string_view name) { return Element(name)->Get<ui::Text>()->Content(); }
  // A touch down and up again two frames later, on the screen's middle.
  void Tap() {
    Backend().TouchBegan(3, {480, 270});
    Frames(2);
    Backend().TouchEnded(3, {480, 270});
    Frames(2);
  }
  Saver& Store() { return App().GetSaver(); }
  bool InMenus() { return State().GameMode == 0 && !State().LoadingGame && Shown(menu::kMainMenu); }

 private:
  static MatchOptions Options(std::string language) {
    MatchOptions o;
    o.mode = std::nullopt;
    o.language = std::move(language);
    return o;
  }
};

bool LinesAtMost(const std::string& text, std::size_t length) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (DecodeUtf8(line).size() > length) return false;
  }
  return true;
}

TEST(TutorialTest, ALessonTextBreaksAtTwentyEightCharactersFlushLeft) {
  EXPECT_EQ(LessonText("Now swipe up to kick. The fuller the meter, the further the ball goes. Watch the wind!"),
            "Now swipe up to kick. The\nfuller the meter, the\nfurther the ball goes.\nWatch the wind!");
  EXPECT_EQ(LessonText("Short"), "Short");
}

TEST(TutorialTest, InEnglishThreeTapsTakeTheLessonThroughAndBackToTheMenus) {
  LessonGame m("English");
  ASSERT_TRUE(m.RunUntil([&] { return m.State().GameMode == -9; }, 200));
  const Vec2 distanceAt = m.Element(hud::kScoreDistance)->Get<ui::RectTransform>()->AnchoredPosition();
  // A finger put down before the first box shows does not answer it.
  m.Frames(30);
  m.Backend().TouchBegan(3, {480, 270});
  ASSERT_TRUE(m.RunUntil([&] { return m.Shown(tutorial::kTutorialMenu); }, 400));
  const Loc& loc = m.App().GetLoc();
  EXPECT_EQ(m.Text(tutorial::kTutorialText), LessonText(loc.L("Tutorial0")));
  EXPECT_NE(m.Text(tutorial::kTutorialText).find('\n'), std::string::npos);
  EXPECT_TRUE(LinesAtMost(m.Text(tutorial::kTutorialText), 28));
  EXPECT_TRUE(m.PictureOn(0));
  EXPECT_FALSE(m.PictureOn(1));
  EXPECT_GT(m.Element(hud::kScoreDistance)->Get<ui::RectTransform>()->AnchoredPosition().y, distanceAt.y);
  EXPECT_FALSE(m.Shown(hud::kScoreMenu));
  EXPECT_FALSE(m.Shown(hud::kBoostsMenu));
  EXPECT_FALSE(m.Shown(hud::kTimerFont) && !m.Text(hud::kTimerFont).empty());
  m.Frames(180);
  EXPECT_TRUE(m.Shown(tutorial::kTutorialMenu));
  // Lifted, it must come down again.
  m.Backend().TouchEnded(3, {480, 270});
  m.Frames(60);
  EXPECT_TRUE(m.Shown(tutorial::kTutorialMenu));
  m.Tap();
  EXPECT_FALSE(m.Shown(tutorial::kTutorialMenu));
  m.Frames(30);
  EXPECT_TRUE(m.Shown(hud::kScoreMenu));

  // The hand presses and the meter runs; the second box shows over them.
  ASSERT_TRUE(m.RunUntil([&] { return m.Shown(tutorial::kTutorialMenu); }, 400));
  EXPECT_TRUE(m.PictureOn(1));
  EXPECT_FALSE(m.PictureOn(0));
  EXPECT_EQ(m.Text(tutorial::kTutorialText), LessonText(loc.L("Tutorial1")));
  EXPECT_TRUE(m.Shown(tutorial::kTapTutorialHand0));
  EXPECT_FALSE(m.Shown(tutorial::kTapTutorialHand1));
  Node& hand = *m.Element(tutorial::kTapTutorialHand0);
  EXPECT_NEAR(hand.LocalScale().x, 0.7f, 1e-4);
  EXPECT_GT(m.GetGame().MeterPower, 0);
  EXPECT_TRUE(m.EventsOf("kick").empty());
  m.Tap();

  // The lesson kicks once by itself, then the third box.
  ASSERT_TRUE(m.RunUntil([&] { return m.GetGame().Kicked; }, 200));
  EXPECT_EQ(m.EventsOf("kick").size(), 1u);
  ASSERT_TRUE(m.RunUntil([&] { return m.Shown(tutorial::kTutorialMenu); }, 600));
  EXPECT_TRUE(m.PictureOn(2));
  EXPECT_FALSE(m.Shown(hud::kScoreMenu));
  m.Tap();
  ASSERT_TRUE(m.RunUntil([&] { return m.Shown(tutorial::kTapTutorialHand1); }, 200));
  EXPECT_TRUE(m.Shown(hud::kBoostsMenu));
  ASSERT_TRUE(m.RunUntil([&] { return m.InMenus(); }, 900));

  // The boost was shown and counted nowhere; so was the kick.
  ASSERT_EQ(m.EventsOf("boost").size(), 1u);
  EXPECT_EQ(m.EventsOf("boost")[0]["kind"], 0);
  for (const char* key : {"Boosts0", "Boosts1", "Boosts2"}) EXPECT_EQ(m.Store().GetInt(key), 2) << key;
  EXPECT_EQ(m.Store().GetInt("kicks"), 0);
  EXPECT_EQ(m.Store().GetInt("goals"), 0);
  EXPECT_TRUE(m.Settlements().empty());
  // The read-outs the lesson lifted clear of the letterbox bars are back
  // in their places for the next match.
  EXPECT_EQ(m.Element(hud::kScoreDistance)->Get<ui::RectTransform>()->AnchoredPosition(), distanceAt);
  // Back from the tutorial: no menu lesson.
  EXPECT_FALSE(m.GetMenus().IsTutorial());
  EXPECT_FALSE(m.Store().GetBoolean("ViewedMenuTutorial"));
}

TEST(TutorialTest, InTheOtherLanguagesTheLessonRunsThroughWithoutATap) {
  for (const char* language : {"Chinese", "French"}) {
    SCOPED_TRACE(language);
    LessonGame m(language);
    ASSERT_TRUE(m.RunUntil([&] { return m.State().GameMode == -9; }, 200));
    bool boxShown = false;
    bool handShown = false;
    ASSERT_TRUE(m.RunUntil([&] {
      boxShown = boxShown || m.Shown(tutorial::kTutorialMenu);
      handShown = handShown || m.Shown(tutorial::kTapTutorialHand0);
      return m.InMenus();
    }, 1500));
    EXPECT_FALSE(boxShown);
    EXPECT_TRUE(handShown);
    EXPECT_EQ(m.EventsOf("kick").size(), 1u);
    EXPECT_EQ(m.EventsOf("boost").size(), 1u);
    EXPECT_EQ(m.Store().GetInt("Boosts0"), 2);
  }
}

// After a launch that opens the menus, a real match and the way back.
class AfterAMatch : public LessonGame {
 public:
  AfterAMatch() : LessonGame("German") {
    Backend().SetNow(MakeDateTime(2026, 3, 14, 15, 9, 26));
    EXPECT_TRUE(RunUntil([this] { return InMenus(); }, 600));
    PlayAndReturn();
  }
  void PlayAndReturn() {
    GetGame().LoadGame(-2);
    EXPECT_TRUE(PlayStarted());
    GetGame().LoadGame(0);
    EXPECT_TRUE(RunUntil([this] { return InMenus(); }, 600));
  }
  // Through the framework's filter, as a click is.
  void Press(std::string_view name) {
    GetMenus().ButtonWasPressedBroadcast(name);
    Frames(1);
  }
  Color ColourOf(std::string_view name) { return Element(name)->Get<ui::Image>()->GetColor(); }
  // Whether the button dims within a second.
  bool Flashes(std::string_view name) {
    bool dim = false;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      dim = dim || ColourOf(name).a < 1;
    }
    return dim;
  }
};

TEST(TutorialTest, AfterTheFirstRealMatchTheMenuLessonTakesOnlyItsButtonsInOrder) {
  AfterAMatch m;
  Menus& menus = m.GetMenus();
  EXPECT_TRUE(m.Store().GetBoolean("ViewedMenuTutorial"));
  ASSERT_TRUE(menus.IsTutorial());
  EXPECT_EQ(menus.TutorialAllow(), menu::kMainShop);
  EXPECT_TRUE(m.Flashes(menu::kMainShop));
  const int gold = m.Store().GetInt("Currency");

  m.Press(menu::kMainProfile);
  EXPECT_FALSE(m.Shown(menu::kProfileMenu));
  m.Press(menu::kMainShop);
  EXPECT_TRUE(m.Shown(frame::kStoreMenu));
  m.Frames(1);
  EXPECT_EQ(menus.TutorialAllow(), prizes::kStorePrize);
  EXPECT_EQ(m.ColourOf(menu::kMainShop), (Color{1, 1, 1, 1}));
  EXPECT_TRUE(m.Flashes(prizes::kStorePrize));
  m.Press(frame::kStoreBack);
  m.Press(menu::kMainPlay);
  EXPECT_TRUE(m.Shown(frame::kStoreMenu));
  EXPECT_FALSE(m.Shown(menu::kPlayMenu));

  m.Press(prizes::kStorePrize);
  m.Frames(1);
  EXPECT_EQ(menus.TutorialAllow(), menu::kMainPlay);
  EXPECT_TRUE(m.Flashes(menu::kMainPlay));
  // The first claim's completion ends the lesson.
  ASSERT_TRUE(m.RunUntil([&] { return !menus.IsTutorial(); }, 120));
  m.Frames(1);
  EXPECT_EQ(m.Store().GetInt("Currency"), gold + 10);
  EXPECT_EQ(m.PopupShown(), " / " + m.App().GetLoc().L("PR_Claimed") + " " + m.App().GetLoc().L("PR_ComeBack"));
  EXPECT_TRUE(m.Shown(menu::kMainMenu));
  EXPECT_FALSE(m.Shown(frame::kStoreMenu));
  for (std::string_view b : {menu::kMainShop, prizes::kStorePrize, menu::kMainPlay}) {
    EXPECT_EQ(m.ColourOf(b), (Color{1, 1, 1, 1})) << b;
  }

  // Once only.
  m.PlayAndReturn();
  EXPECT_FALSE(menus.IsTutorial());
}

// A prize claimed before the first real match leaves the claim shut for a
// while: the lesson goes from the prize screen's button to Play.
TEST(TutorialTest, WithThePrizeAlreadyClaimedTheMenuLessonSkipsTheClaim) {
  AfterAMatch m;
  Menus& menus = m.GetMenus();
  m.Store().Set("LastPrize", m.Backend().Now());
  m.Frames(61);
  m.Press(menu::kMainShop);
  m.Frames(1);
  EXPECT_EQ(menus.TutorialAllow(), menu::kMainPlay);
  m.Press(menu::kMainPlay);
  ASSERT_TRUE(m.RunUntil([&] { return !menus.IsTutorial(); }, 10));
}

TEST(TutorialTest, AMatchLoadedDuringTheMenuLessonEndsItsFilter) {
  AfterAMatch m;
  Menus& menus = m.GetMenus();
  ASSERT_TRUE(menus.IsTutorial());
  m.Frames(20);
  m.GetGame().LoadGame(-2);
  ASSERT_TRUE(m.PlayStarted());
  EXPECT_FALSE(menus.IsTutorial());
  EXPECT_EQ(m.ColourOf(menu::kMainShop), (Color{1, 1, 1, 1}));
  // The match's buttons answer.
  m.Press(hud::kPauseButton);
  EXPECT_NE(m.PopupShown(), "");
}

}  // namespace
}  // namespace kv::match_test
