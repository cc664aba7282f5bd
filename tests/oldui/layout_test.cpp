// Old-UI layout for the screen: sizes and font sizes follow the scale,
// anchored elements keep their distance from their screen edge, and a new
// resolution lays everything out again from the authored places.
#include <gtest/gtest.h>

#include "tests/oldui/old_ui_fixture.h"
#include "engine/resources.h"
#include "menus/old_ui_space.h"

namespace kv::test {
namespace {

constexpr std::string_view kTree = R"([
  {"name": "Fade", "image": {}},
  {"name": "Thing 1,0", "rect": {"pin": [0.5, 0.5], "size": [100, 50], "position": [300, 0]}, "image": {}},
  {"name": "TopRight 1,1", "children": [
    {"name": "Badge 'Corner'", "rect": {"pin": [0.5, 0.5], "size": [100, 100], "position": [430, 270]}, "image": {}},
    {"name": "Score", "rect": {"pin": [0.5, 0.5], "size": [100, 40], "position": [400, 300]}, "text": {"size": 24}}
  ]},
  {"name": "Foot 'Corner' -1,-1", "rect": {"pin": [0.5, 0.5], "size": [100, 100], "position": [-430, -270]},
   "image": {}},
  {"name": "DARK", "image": {"color": [0, 0, 0, 0.5]},
   "children": [{"name": "Inside", "rect": {"pin": [0.5, 0.5], "size": [40, 40], "position": [10, 10]}, "image": {}}]}
])";

Vec2 At(OldUiFixture& f, std::string_view name) { return GuiPosition(*f.Find(name), *f.Find("GUI")); }

TEST(OldUiLayoutTest, AnImageAnchoredRightKeepsItsDistanceFromTheRightEdge) {
  OldUiFixture f(GuiTree(kTree), {1280, 640, 326});  // scale 2
  ASSERT_FLOAT_EQ(f.settings.scale, 2);
  EXPECT_EQ(f.settings.suffix, "@2x");
  EXPECT_FLOAT_EQ(f.Rect("Thing").SizeDelta().x, 100);
  EXPECT_FLOAT_EQ(f.Rect("Thing").SizeDelta().y, 50);
  EXPECT_FLOAT_EQ(At(f, "Thing").x, 460);  // 640 - 2 * (480 - 300 - 50) * 0.5 - 50
  EXPECT_FLOAT_EQ(f.Rect("Thing").ScreenRect().x, 640 + 460 - 50);
}

TEST(OldUiLayoutTest, ElementsWithoutAnAnchorTakeTheirNearestAncestorsAndReachTheirEdges) {
  OldUiFixture f(GuiTree(kTree), {1280, 640, 326});
  const PixelRect badge = f.Rect("Badge").ScreenRect();
  EXPECT_FLOAT_EQ(badge.x + badge.width, 1280);  // authored touching the top right corner
  EXPECT_FLOAT_EQ(badge.y + badge.height, 640);
  const PixelRect foot = f.Rect("Foot").ScreenRect();
  EXPECT_FLOAT_EQ(foot.x, 0);
  EXPECT_FLOAT_EQ(foot.y, 0);
  EXPECT_FLOAT_EQ(At(f, "Score").x, 640 - 2 * (480 - 400) * 0.5f);
  EXPECT_FLOAT_EQ(At(f, "Score").y, 320 - 2 * (320 - 300) * 0.5f);
  // The dimmer covers the screen; what it holds keeps its authored place.
  EXPECT_FLOAT_EQ(f.Rect("DARK").SizeDelta().x, 1300);
  EXPECT_FLOAT_EQ(At(f, "Inside").x, 10);
  EXPECT_FLOAT_EQ(f.Rect("Inside").SizeDelta().x, 40);
}

TEST(OldUiLayoutTest, FontSizesFollowTheScaleRoundingHalvesToEven) {
  struct Case {
    ScreenInfo screen;
    int authored, laidOut;
  };
  for (const Case& c : {Case{{720, 480, 326}, 24, 18}, Case{{480, 320, 163}, 25, 12},
                        Case{{480, 320, 163}, 27, 14}, Case{{960, 640, 326}, 27, 27}}) {
    SCOPED_TRACE(c.authored);
    std::string tree = R"([{"name": "Label 0,0", "text": {"size": )" + std::to_string(c.authored) + "}}]";
    OldUiFixture f(GuiTree(tree), c.screen);
    EXPECT_EQ(f.Find("Label")->Get<ui::Text>()->FontSize(), c.laidOut);
  }
}

TEST(OldUiLayoutTest, ANewResolutionLaysEverythingOutAgainFromTheAuthoredPlaces) {
  OldUiFixture f(GuiTree(kTree), {1280, 640, 326});
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    f.engine.GetInput().SetScreen({1920, 1080, 326});
    f.menus->GetNode().Send("ResolutionChanged");
    EXPECT_FLOAT_EQ(f.settings.scale, 3.375f);
    EXPECT_EQ(f.settings.suffix, "@2x~ipad");
    const PixelRect badge = f.Rect("Badge").ScreenRect();
    EXPECT_NEAR(badge.x + badge.width, 1920, 1e-3);
    EXPECT_NEAR(badge.y + badge.height, 1080, 1e-3);
    EXPECT_NEAR(badge.width, 168.75, 1e-3);
    EXPECT_FLOAT_EQ(f.Rect("DARK").SizeDelta().x, 1940);
    // The picture for the denser screen falls back to the "@2x" file.
    EXPECT_NE(f.menus->GetTexture("Badge")->Texture(), nullptr);
    // Names are cut again.
    EXPECT_EQ(f.Find("TopRight")->Name(), "TopRight");
  }
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

// The --old-ui-demo screen on a wide phone: its corner elements sit in the
// screen's corners and the Back button against the top left edges.
TEST(OldUiLayoutTest, TheDemoScreenPutsItsCornerElementsInTheCorners) {
  std::string tree = *Resources(kAssets).LoadText("ui/old_ui_demo");
  OldUiFixture f(tree, {2340, 1080, 400});
  EXPECT_TRUE(f.treeProblems.empty());
  ASSERT_EQ(f.menus->Mode(), UiMode::Old);
  struct Corner {
    const char* name;
    bool right, top;
  };
  for (const Corner& c : {Corner{"Coins", true, true}, Corner{"Settings", true, false}, Corner{"Help", false, false},
                          Corner{"Back", false, true}}) {
    SCOPED_TRACE(c.name);
    const PixelRect r = f.Rect(c.name).ScreenRect();
    EXPECT_NEAR(c.right ? r.x + r.width : r.x, c.right ? 2340 : 0, 1);
    EXPECT_NEAR(c.top ? r.y + r.height : r.y, c.top ? 1080 : 0, 1);
    EXPECT_NE(f.menus->GetTexture(c.name)->Texture(), nullptr);
  }
  f.Tap(f.At(0, -170 * 3.375f * 0.5f));
  EXPECT_EQ(f.game->pressed, (std::vector<std::string>{"Play"}));
}

}  // namespace
}  // namespace kv::test
