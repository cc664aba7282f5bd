// Scripted touches on an old-UI screen: touch zones, which of two buttons
// under a finger wins, what makes a press, the close area, and dragging a
// scroll area that coasts within its limits.
#include <gtest/gtest.h>

#include "tests/oldui/old_ui_fixture.h"

namespace kv::test {
namespace {

// On a 960 x 640 screen (scale 2) authored positions are screen pixels from
// the centre.
constexpr std::string_view kTree = R"([
  {"name": "Main", "children": [
    {"name": "Zone B,1.2,1.5", "rect": {"pin": [0.5, 0.5], "size": [200, 100]}, "image": {}},
    {"name": "Low B", "rect": {"pin": [0.5, 0.5], "size": [100, 100], "position": [-300, 200]},
     "canvas": {"sortingOrder": 2, "overrideSorting": true}, "image": {}},
    {"name": "High B", "rect": {"pin": [0.5, 0.5], "size": [100, 100], "position": [-300, 200]},
     "canvas": {"sortingOrder": 5, "overrideSorting": true}, "image": {}},
    {"name": "EqualA B", "rect": {"pin": [0.5, 0.5], "size": [100, 100], "position": [300, 200]}, "image": {}},
    {"name": "EqualB B", "rect": {"pin": [0.5, 0.5], "size": [100, 100], "position": [300, 200]}, "image": {}},
    {"name": "Left B", "rect": {"pin": [0.5, 0.5], "size": [160, 80], "position": [-300, -200]},
     "image": {"color": [0.9, 0.8, 0.1, 1]},
     "children": [{"name": "LeftText", "text": {"color": [1, 1, 1, 1]}}]},
    {"name": "Right B", "rect": {"pin": [0.5, 0.5], "size": [160, 80], "position": [300, -200]}, "image": {}},
    {"name": "List S,V,0.5", "rect": {"pin": [0.5, 0.5], "size": [200, 100], "position": [0, -200]}, "image": {}}
  ]},
  {"name": "Overlay", "active": false, "children": [{"name": "EXIT B", "image": {"color": [0, 0, 0, 0.2]}}]}
])";

TEST(OldUiTouchesTest, ZoneFactorsWidenTheHitAreaAroundThePicture) {
  OldUiFixture f(GuiTree(kTree));
  // 200 x 100 at the centre with factors 1.2 and 1.5: 240 x 150.
  struct Case {
    float x, y;
    bool hit;
  };
  for (const Case& c : {Case{0, 0, true}, Case{119, 0, true}, Case{121, 0, false}, Case{-119, 74, true},
                        Case{-121, 0, false}, Case{0, 76, false}, Case{0, -74, true}, Case{0, -76, false}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(f.Old().CheckButtonTouch(*f.Find("Zone"), f.Old().ButtonsTouchZones()[0], f.At(c.x, c.y)), c.hit);
  }
  f.Tap(f.At(115, 70));
  EXPECT_EQ(f.game->pressed, (std::vector<std::string>{"Zone"}));
}

// Wherever the pivot sits, the zone is the picture, widened about its
// centre.
TEST(OldUiTouchesTest, TheZoneFollowsThePictureWhereverItsPivotIs) {
  OldUiFixture f(GuiTree(kTree));
  Node& zone = *f.Find("Zone");
  ui::RectTransform& rect = *zone.Get<ui::RectTransform>();
  for (float pivot : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(pivot);
    rect.SetPivot({pivot, 0.5f});
    const PixelRect r = rect.ScreenRect();
    const float y = r.y + r.height / 2;
    EXPECT_TRUE(f.Old().CheckButtonTouch(zone, {1, 1}, {r.x + r.width / 2, y}));
    EXPECT_TRUE(f.Old().CheckButtonTouch(zone, {1, 1}, {r.x + 1, y}));
    EXPECT_FALSE(f.Old().CheckButtonTouch(zone, {1, 1}, {r.x - 1, y}));
    EXPECT_TRUE(f.Old().CheckButtonTouch(zone, {3, 1}, {r.x - r.width + 1, y}));
    EXPECT_FALSE(f.Old().CheckButtonTouch(zone, {3, 1}, {r.x + 2 * r.width + 1, y}));
  }
}

TEST(OldUiTouchesTest, TheHigherSortingOrderWinsAPressAndOnEqualOrdersTheFirstRegistered) {
  OldUiFixture f(GuiTree(kTree));
  f.Tap(f.At(-300, 200));
  f.Tap(f.At(300, 200));
  EXPECT_EQ(f.game->pressed, (std::vector<std::string>{"High", "EqualA"}));
  EXPECT_EQ(f.game->gameBegan, 0);  // the menus took both touches
}

TEST(OldUiTouchesTest, APressNeedsTheTouchToEndOnTheButtonItBeganOn) {
  OldUiFixture f(GuiTree(kTree));
  ui::Image& left = *f.Find("Left")->Get<ui::Image>();
  ui::Text& label = *f.Find("LeftText")->Get<ui::Text>();
  const Color before = left.GetColor();
  f.backend.TouchBegan(0, f.At(-300, -200));
  f.Frame();
  // Held: darkened, and so is its label.
  EXPECT_FLOAT_EQ(left.GetColor().r, 0.25f);
  EXPECT_FLOAT_EQ(left.GetColor().a, before.a);
  EXPECT_FLOAT_EQ(label.GetColor().a, 0.5f);
  EXPECT_EQ(f.game->touched, (std::vector<std::string>{"Left"}));

  // A second finger does not reach the menus while the first holds them.
  f.Tap(f.At(300, -200), 1);
  EXPECT_TRUE(f.game->pressed.empty());
  EXPECT_EQ(f.game->gameBegan, 1);

  f.backend.TouchMoved(0, f.At(300, -200));
  f.backend.TouchEnded(0, f.At(300, -200));
  f.Frame(3);
  EXPECT_TRUE(f.game->pressed.empty());
  EXPECT_EQ(f.game->untouched, (std::vector<std::string>{"Right"}));
  EXPECT_FLOAT_EQ(left.GetColor().r, before.r);
  EXPECT_FLOAT_EQ(label.GetColor().a, 1);
  EXPECT_EQ(f.Old().TouchOnMenuButton(), -1);

  f.Tap(f.At(-300, -200));
  EXPECT_EQ(f.game->pressed, (std::vector<std::string>{"Left"}));
  EXPECT_FLOAT_EQ(left.GetColor().r, before.r);
}

TEST(OldUiTouchesTest, ACanceledTouchFreesTheMenusWithoutAPress) {
  OldUiFixture f(GuiTree(kTree));
  f.backend.TouchBegan(0, f.At(-300, -200));
  f.backend.TouchCanceled(0);
  f.Frame(3);
  EXPECT_EQ(f.Old().TouchOnMenuButton(), -1);
  f.Tap(f.At(300, -200));
  EXPECT_EQ(f.game->pressed, (std::vector<std::string>{"Right"}));
}

TEST(OldUiTouchesTest, TheTutorialLetsOnlyItsButtonThroughAndCountsItsPresses) {
  OldUiFixture f(GuiTree(kTree));
  f.menus->SetTutorial(true);
  f.menus->SetTutorialAllow("Right");
  f.Tap(f.At(-300, -200));
  EXPECT_TRUE(f.game->pressed.empty());
  EXPECT_EQ(f.Old().HighlightedButton(), nullptr);  // released all the same
  f.Tap(f.At(300, -200));
  EXPECT_EQ(f.game->pressed, (std::vector<std::string>{"Right"}));
  EXPECT_EQ(f.menus->TutorialState(), 1);
}

TEST(OldUiTouchesTest, ATouchThatClosesThePlatformKeyboardIsNoPress) {
  OldUiFixture f(GuiTree(kTree));
  bool open = true;
  f.Old().isPlatformKeyboardOpen = [&] { return open; };
  f.Old().closePlatformKeyboard = [&] { open = false; };
  f.Tap(f.At(300, -200));
  EXPECT_FALSE(open);
  EXPECT_TRUE(f.game->pressed.empty());
  EXPECT_EQ(f.game->gameBegan, 0);  // nor the game's
  EXPECT_EQ(f.Old().KeyboardDirtyTouch(), -1);
  f.Tap(f.At(300, -200));
  EXPECT_EQ(f.game->pressed, (std::vector<std::string>{"Right"}));
}

TEST(OldUiTouchesTest, TheCloseAreaShutsItsOverlayAndSendsNothing) {
  OldUiFixture f(GuiTree(kTree));
  f.menus->Sho("Overlay");
  // Sized to the screen and more, wherever it was authored.
  EXPECT_FLOAT_EQ(f.Rect("EXIT").SizeDelta().x, 980);
  f.Tap(f.At(400, 0));
  EXPECT_FALSE(f.Find("Overlay")->ActiveSelf());
  EXPECT_TRUE(f.game->pressed.empty());
}

TEST(OldUiTouchesTest, ADragWithInertiaCoastsAndStopsAtTheScrollLimits) {
  OldUiFixture f(GuiTree(kTree));
  // From -200 it may travel half the screen's height up: to 120.
  auto y = [&] { return f.Rect("List").AnchoredPosition().y; };
  Vec2 finger = f.At(0, -200);
  f.backend.TouchBegan(0, finger);
  for (int i = 0; i < 3; ++i) f.backend.TouchMoved(0, finger = finger + Vec2{0, 20});
  f.backend.TouchEnded(0, finger);
  f.Frame(4);
  EXPECT_FLOAT_EQ(y(), -140);  // followed the finger
  EXPECT_GT(f.Old().Inertia(), 0.02f);
  f.Frame(120);
  EXPECT_GT(y(), -139);  // coasted on after the release
  EXPECT_LT(y(), -120);
  EXPECT_LE(std::fabs(f.Old().Inertia()), 0.02f);

  // A long fast flick ends at the top limit, and one back at the bottom.
  for (float step : {60.0f, -60.0f}) {
    SCOPED_TRACE(step);
    finger = f.At(0, y());
    f.backend.TouchBegan(0, finger);
    for (int i = 0; i < 12; ++i) f.backend.TouchMoved(0, finger = finger + Vec2{0, step});
    f.backend.TouchEnded(0, finger);
    f.Frame(200);
    EXPECT_FLOAT_EQ(y(), step > 0 ? 120 : -200);
    EXPECT_EQ(f.Old().ActiveScroll(), nullptr);
  }
  EXPECT_TRUE(f.game->pressed.empty());
}

}  // namespace
}  // namespace kv::test
