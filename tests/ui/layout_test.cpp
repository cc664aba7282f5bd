// Layout rectangles on phone screens: anchors, pivots, stretching, nesting
// and local scale, under a canvas scaled from its reference resolution.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/ui/ui_fixture.h"

namespace kv::test {
namespace {

// Expected rectangles are x, y, width and height in screen pixels, with y counted up from the
// bottom: the top bar's 460 + 80 reaches 540.
struct RectCase {
  const char* element;
  PixelRect on960;   // 960×540: one pixel per canvas unit
  PixelRect on2340;  // 2340×1080: the canvas follows the height, two pixels per unit
};

// The tree every case is read from; the canvas is authored for 960×540.
void BuildTree(UiFixture& f) {
  Node& canvas = f.MakeCanvas("UI");
  Scene& scene = f.GetScene();
  // Adds a node with a layout rectangle and returns the rectangle, so each element can be placed
  // in the same statement.
  auto element = [&](const char* name, Node& parent) -> ui::RectTransform& {
    return scene.CreateNode(name, &parent).Add<ui::RectTransform>();
  };
  element("Stretch", canvas).Stretch(10);
  // Pin takes the anchor, the size and the offset, and the anchor point serves as the pivot too.
  // For TopRight the top right corner lands at 960 - 20 = 940, so x is 940 - 100 = 840.
  element("BottomLeft", canvas).Pin({0, 0}, {100, 50}, {20, 30});
  element("TopRight", canvas).Pin({1, 1}, {100, 50}, {-20, -30});
  element("Centre", canvas).Pin({0.5f, 0.5f}, {200, 100});
  auto& bar = element("TopBar", canvas);
  // The anchors span the parent's top edge, so a width delta of 0 means the full width, while 80
  // is the whole height because both y anchors are 1. The pivot at the top makes the bar hang
  // below the edge, from 540 down to 460.
  bar.SetAnchors({0, 1}, {1, 1});
  bar.SetPivot({0.5f, 1});
  bar.SetSizeDelta({0, 80});
  auto& half = element("LeftHalf", *canvas.Find("TopBar"));
  // Half of 960 is 480, less 20 gives 460. Shrinking about the middle moves the left edge to 10,
  // and the offset of -10 brings it back to 0.
  half.SetAnchors({0, 0}, {0.5f, 1});
  half.SetSizeDelta({-20, 0});
  half.SetAnchoredPosition({-10, 0});
  element("Scaled", canvas).Pin({0.5f, 0.5f}, {200, 100});
  canvas.Find("Scaled")->SetLocalScale({0.5f, 0.5f, 1});
  // The parent's scale halves both size and offset. The parent's top right corner is at (530,
  // 295), so the child's is at (525, 290), and its 10 px size puts its origin at (515, 280).
  element("InScaled", *canvas.Find("Scaled")).Pin({1, 1}, {20, 20}, {-10, -10});
  // No layout rectangle: it fills its parent.
  scene.CreateNode("Plain", canvas.Find("TopBar"));
}

class LayoutTest : public ::testing::TestWithParam<RectCase> {};

void ExpectRect(const PixelRect& got, const PixelRect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}

TEST_P(LayoutTest, ElementRectangleOnBothScreens) {
  const RectCase& c = GetParam();
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "2340x1080" : "960x540");
    // A fresh engine and tree for each screen, so nothing laid out for the first size carries over
    // to the second.
    UiFixture f(wide ? 2340 : 960, wide ? 1080 : 540);
    BuildTree(f);
    Node* node = f.GetScene().Find(c.element);
    // Asserted, not expected, because the node is dereferenced just below.
    ASSERT_NE(node, nullptr);
    auto place = f.Ui().Place(*node);
    ASSERT_TRUE(place.has_value());
    ExpectRect(place->rect, wide ? c.on2340 : c.on960);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, LayoutTest,
    ::testing::Values(
        RectCase{"UI", {0, 0, 960, 540}, {0, 0, 2340, 1080}},
        RectCase{"Stretch", {10, 10, 940, 520}, {20, 20, 2300, 1040}},
        RectCase{"BottomLeft", {20, 30, 100, 50}, {40, 60, 200, 100}},
        RectCase{"TopRight", {840, 460, 100, 50}, {2100, 920, 200, 100}},
        RectCase{"Centre", {380, 220, 200, 100}, {970, 440, 400, 200}},
        RectCase{"TopBar", {0, 460, 960, 80}, {0, 920, 2340, 160}},
        // Half the bar, 20 units narrower, moved 10 units left.
        RectCase{"LeftHalf", {0, 460, 460, 80}, {0, 920, 1130, 160}},
        RectCase{"Plain", {0, 460, 960, 80}, {0, 920, 2340, 160}},
        // Scaled about its pivot; its child is scaled with it.
        RectCase{"Scaled", {430, 245, 100, 50}, {1070, 490, 200, 100}},
        RectCase{"InScaled", {515, 280, 10, 10}, {1240, 560, 20, 20}}),
    [](const auto& info) { return std::string(info.param.element); });

TEST(LayoutTest, SizesAreInCanvasUnitsBeforeTheNodesOwnScale) {
  UiFixture f(2340, 1080);
  BuildTree(f);
  Node& canvas = *f.GetScene().Find("UI");
  // The canvas node has no layout rectangle from BuildTree; it gets one here only so that its size
  // can be asked for.
  canvas.Add<ui::RectTransform>();
  // At two pixels a unit, 2340×1080 is 1170×540 units. LeftHalf is then 1170 / 2 - 20 = 565 wide,
  // and Scaled keeps its 200×100 although it is drawn at half that.
  EXPECT_EQ(canvas.Get<ui::RectTransform>()->Size(), (Vec2{1170, 540}));
  EXPECT_EQ(canvas.Find("LeftHalf")->Get<ui::RectTransform>()->Size(), (Vec2{565, 80}));
  EXPECT_EQ(canvas.Find("Scaled")->Get<ui::RectTransform>()->Size(), (Vec2{200, 100}));
}

struct ScaleCase {
  const char* name;
  ui::CanvasScaler::Mode mode;
  ui::CanvasScaler::Match match;
  float matchWidthOrHeight;
  int width, height;
  float expected;
};

class ScalerTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScalerTest, PixelsPerCanvasUnit) {
  const ScaleCase& c = GetParam();
  UiFixture f(c.width, c.height);
  Node& canvas = f.MakeCanvas("UI");
  auto* scaler = canvas.Get<ui::CanvasScaler>();
  scaler->SetMode(c.mode);
  scaler->SetMatch(c.match);
  scaler->SetMatchWidthOrHeight(c.matchWidthOrHeight);
  // Set in every case though only ConstantPixels expects 1.5; the others show that the factor has
  // no effect when the canvas scales with the screen.
  scaler->SetScaleFactor(1.5f);
  EXPECT_NEAR(f.Ui().Place(canvas)->scale.x, c.expected, 1e-4f);
}

using Mode = ui::CanvasScaler::Mode;
using Match = ui::CanvasScaler::Match;
// The width ratio is 2340 / 960 = 2.4375 and the height ratio 1080 / 540 = 2. A match of 0 takes
// the width's, 1 the height's; Expand takes the smaller and Shrink the larger. The blend comes to
// about 2.21.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScalerTest,
    ::testing::Values(ScaleCase{"Reference", Mode::ScaleWithScreenSize, Match::WidthOrHeight, 0, 960, 540, 1},
                      ScaleCase{"WideFollowsWidth", Mode::ScaleWithScreenSize, Match::WidthOrHeight, 0, 2340, 1080, 2.4375f},
                      ScaleCase{"WideFollowsHeight", Mode::ScaleWithScreenSize, Match::WidthOrHeight, 1, 2340, 1080, 2},
                      // Half way, in log space: the geometric mean of 2.4375 and 2.
                      ScaleCase{"WideBlended", Mode::ScaleWithScreenSize, Match::WidthOrHeight, 0.5f, 2340, 1080, std::sqrt(2.4375f * 2)},
                      ScaleCase{"WideExpand", Mode::ScaleWithScreenSize, Match::Expand, 0, 2340, 1080, 2},
                      ScaleCase{"WideShrink", Mode::ScaleWithScreenSize, Match::Shrink, 0, 2340, 1080, 2.4375f},
                      ScaleCase{"ConstantPixels", Mode::ConstantPixelSize, Match::WidthOrHeight, 0, 2340, 1080, 1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutTest, DrawOrderFollowsSortingOrderThenTheTree) {
  UiFixture f;
  // High is created before Low, so the order of creation and the sorting order disagree and the
  // test can tell which one decides.
  Node& high = f.MakeCanvas("High", 5);
  Node& low = f.MakeCanvas("Low", 2);
  Node& a = f.MakeBox("A", low, {0.5f, 0.5f}, {10, 10});
  Node& b = f.MakeBox("B", a, {0.5f, 0.5f}, {10, 10});
  Node& c = f.MakeBox("C", low, {0.5f, 0.5f}, {10, 10});
  // A canvas inside a canvas draws at its own order when it overrides.
  Node& popup = f.MakeBox("Popup", low, {0.5f, 0.5f}, {10, 10});
  // Order 9 beats High's 5, so Popup and its child come last although they sit under Low in the
  // tree.
  popup.Add<ui::Canvas>().SetSortingOrder(9);
  popup.Get<ui::Canvas>()->SetOverrideSorting(true);
  Node& inPopup = f.MakeBox("InPopup", popup, {0.5f, 0.5f}, {10, 10});
  Node& hidden = f.MakeBox("Hidden", high, {0.5f, 0.5f}, {10, 10});
  // Switching the node off takes its child out of the order as well: neither name is in the
  // expected list.
  hidden.SetActive(false);
  f.MakeBox("UnderHidden", hidden, {0.5f, 0.5f}, {10, 10});

  std::vector<std::string> order;
  for (const auto& e : ui::LayOut(f.GetScene(), f.engine.GetInput().Screen()).elements) {
    // Entries marked afterChildren are passed over, so that the list holds only the elements'
    // places ahead of their children.
    if (!e.afterChildren) order.push_back(e.node->Name());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Low", "A", "B", "C", "High", "Popup", "InPopup"}));
  (void)b;
  (void)c;
  (void)inPopup;
}

}  // namespace
}  // namespace kv::test
