// The UI keeps its layout between touches, draws and frames: after every
// kind of change a layout reads, the kept one must be the layout made
// afresh, and the touches and the drawing must see it at once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"

namespace kv::test {
namespace {

// Two root canvases, a group, a mask, a canvas of its own order, a hidden
// element and a 3D node beside them.
void BuildTree(UiFixture& f) {
  Scene& scene = f.GetScene();
  Node& ui = f.MakeCanvas("UI");
  // Other tests rely on this placement: on a 960 by 540 screen the panel's centre is 480, 270, so
  // the button, 100 below it, has its centre at 480, 170.
  Node& panel = f.MakeBox("Panel", ui, {0.5f, 0.5f}, {600, 400});
  // An alpha other than 1 is needed here: GroupIgnoresParents cuts Button off from this group,
  // which would change nothing if the group changed nothing.
  panel.Add<ui::CanvasGroup>().SetAlpha(0.8f);
  f.MakeButton("Button", panel, {0.5f, 0.5f}, {200, 80}, {0, -100});
  Node& masked = f.MakeBox("Masked", panel, {0, 1}, {200, 100}, {120, -60});
  masked.Add<ui::RectMask>();
  // Twice as wide as its mask and centred in it, so 100 units stick out on either side and the
  // clip matters.
  f.MakeBox("Inside", masked, {0.5f, 0.5f}, {400, 40});
  f.MakeBox("Hidden", panel, {1, 0}, {50, 50}, {-40, 40}).SetActive(false);
  Node& sub = scene.CreateNode("Sub", &ui);
  sub.Add<ui::Canvas>().SetOverrideSorting(true);
  // Must differ from the order of UI, or OwnSortingDropped would leave the elements as they were.
  sub.Get<ui::Canvas>()->SetSortingOrder(5);
  f.MakeBox("Top", sub, {0, 0}, {100, 100}, {60, 60});
  Node& overlay = f.MakeCanvas("Overlay", 2);
  f.MakeBox("Cover", overlay, {1, 1}, {300, 200}, {-160, -110});
  // Without a RectTransform and outside both canvases, so its scale is none of the layout's
  // business.
  scene.CreateNode("Shadow").SetLocalScale({2, 1, 1});
}

// Exact comparison without a tolerance: both layouts come from the same inputs, so any difference
// means a stale value. Nothing is read through the node, because the layout saved before
// NodeDeleted still names a node that is gone by then.
bool Same(const ui::UiElement& a, const ui::UiElement& b) {
  auto sameRect = [](const PixelRect& x, const PixelRect& y) {
    return x.x == y.x && x.y == y.y && x.width == y.width && x.height == y.height;
  };
  // The clip rectangle counts only for a clipped element. Testing a.clipped alone is enough there,
  // since the two flags have just been found equal.
  return a.node == b.node && sameRect(a.place.rect, b.place.rect) && a.place.scale == b.place.scale &&
         a.alpha == b.alpha && a.blocksPointers == b.blocksPointers && a.clipped == b.clipped &&
         (!a.clipped || sameRect(a.clip, b.clip)) && a.sortingOrder == b.sortingOrder &&
         a.afterChildren == b.afterChildren;
}

bool Same(const std::vector<ui::UiElement>& a, const std::vector<ui::UiElement>& b) {
  // Keeps b[i] in range below. Elements are compared by position, so a mere change of order, as in
  // SiblingsReordered, counts as a difference.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!Same(a[i], b[i])) return false;
  }
  return true;
}

struct Change {
  // Becomes the end of the gtest name, so it must be unique among the rows and hold only letters,
  // digits or underscores.
  const char* what;
  // Runs after a frame has been drawn and must alter at least one element, or the test refuses the
  // row.
  std::function<void(UiFixture&)> apply;
  // Done and laid out before the layout is kept.
  std::function<void(UiFixture&)> prepare = [](UiFixture&) {};
  int screenWidth = 960, screenHeight = 540;
};

// The screen as the frame's input has it (the backend sets it back at the
// next frame).
void Screen(UiFixture& f, int width, int height) { f.engine.GetInput().SetScreen({width, height, 326}); }
// Fills the place of prepare in rows that go on to give a screen size, as the fields are set by
// position.
void Nothing(UiFixture&) {}

// The name must be in the tree, since the result is used unchecked. Inactive nodes are found too,
// which NodeActivated needs.
Node& N(UiFixture& f, const char* name) { return *f.GetScene().Find(name); }
template <class T>
T& C(UiFixture& f, const char* name) {
  // The node must already have a T; GroupIgnoresParents therefore adds its group to Button in
  // prepare.
  return *N(f, name).Get<T>();
}

class LayoutKeptTest : public ::testing::TestWithParam<Change> {};

TEST_P(LayoutKeptTest, TheKeptLayoutIsTheFreshOneAfterTheChange) {
  UiFixture f(GetParam().screenWidth, GetParam().screenHeight);
  BuildTree(f);
  GetParam().prepare(f);
  f.Frame();  // laid out and drawn once: the layout is kept
  // A copy of the elements, taken before the change, to prove later that the change had an effect.
  std::vector<ui::UiElement> before = f.Ui().Layout()->elements;

  GetParam().apply(f);
  // Made straight from the scene and the screen, past the kept layout, so it serves as the
  // reference.
  ui::UiFrame fresh = ui::LayOut(f.GetScene(), f.engine.GetInput().Screen());
  // Without this a row that changes nothing would pass even if the kept layout were never renewed.
  ASSERT_FALSE(Same(fresh.elements, before)) << "the change must move something";
  // No frame has run since the change, so Layout itself has to notice it when asked.
  EXPECT_TRUE(Same(f.Ui().Layout()->elements, fresh.elements));
  // The drawing of the next frame agrees, deletions flushed.
  f.Frame();
  // The reference is made again because the frame may change the inputs: after ScreenResized the
  // backend puts its own size back, a second change to follow.
  EXPECT_TRUE(Same(f.Ui().Layout()->elements, ui::LayOut(f.GetScene(), f.engine.GetInput().Screen()).elements));
}

// Each row gives name, change, preparation and screen size. ScalerMode first sets a factor of 2 so
// that the switch of mode shows. The match rows use 1920 by 540, where only the width is double
// the default, so width and height ask for different scales.
INSTANTIATE_TEST_SUITE_P(
    EveryChangeALayoutReads, LayoutKeptTest,
    ::testing::Values(
        Change{"NodeDeactivated", [](UiFixture& f) { N(f, "Panel").SetActive(false); }},
        Change{"NodeActivated", [](UiFixture& f) { N(f, "Hidden").SetActive(true); }},
        Change{"ElementScaled", [](UiFixture& f) { N(f, "Button").SetLocalScale({2, 0.5f, 1}); }},
        Change{"AnchoredPositionMoved",
               [](UiFixture& f) { C<ui::RectTransform>(f, "Button").SetAnchoredPosition({30, 0}); }},
        Change{"SizeChanged", [](UiFixture& f) { C<ui::RectTransform>(f, "Button").SetSizeDelta({10, 10}); }},
        Change{"PivotMoved", [](UiFixture& f) { C<ui::RectTransform>(f, "Button").SetPivot({0, 0}); }},
        Change{"AnchorsMoved",
               [](UiFixture& f) { C<ui::RectTransform>(f, "Button").SetAnchors({0, 0}, {1, 0.5f}); }},
        Change{"AnchorMinMoved", [](UiFixture& f) { C<ui::RectTransform>(f, "Button").SetAnchorMin({0, 0}); }},
        Change{"AnchorMaxMoved", [](UiFixture& f) { C<ui::RectTransform>(f, "Button").SetAnchorMax({1, 1}); }},
        Change{"Pinned", [](UiFixture& f) { C<ui::RectTransform>(f, "Panel").Pin({0, 0}, {10, 10}); }},
        Change{"Stretched", [](UiFixture& f) { C<ui::RectTransform>(f, "Panel").Stretch(5); }},
        Change{"SortingOrderChanged", [](UiFixture& f) { C<ui::Canvas>(f, "Overlay").SetSortingOrder(-1); }},
        Change{"OwnSortingDropped", [](UiFixture& f) { C<ui::Canvas>(f, "Sub").SetOverrideSorting(false); }},
        Change{"CanvasSwitchedOff", [](UiFixture& f) { C<ui::Canvas>(f, "Overlay").SetEnabled(false); }},
        Change{"ScalerMode",
               [](UiFixture& f) { C<ui::CanvasScaler>(f, "UI").SetMode(ui::CanvasScaler::Mode::ConstantPixelSize); },
               [](UiFixture& f) { C<ui::CanvasScaler>(f, "UI").SetScaleFactor(2); }},
        Change{"ScalerFactor", [](UiFixture& f) { C<ui::CanvasScaler>(f, "UI").SetScaleFactor(3); },
               [](UiFixture& f) { C<ui::CanvasScaler>(f, "UI").SetMode(ui::CanvasScaler::Mode::ConstantPixelSize); }},
        Change{"ScalerReference",
               [](UiFixture& f) { C<ui::CanvasScaler>(f, "UI").SetReferenceResolution({480, 270}); }},
        Change{"ScalerMatch", [](UiFixture& f) { C<ui::CanvasScaler>(f, "UI").SetMatchWidthOrHeight(0); },
               Nothing, 1920, 540},
        Change{"ScalerMatchKind",
               [](UiFixture& f) { C<ui::CanvasScaler>(f, "UI").SetMatch(ui::CanvasScaler::Match::Shrink); },
               Nothing, 1920, 540},
        Change{"ScalerSwitchedOff", [](UiFixture& f) { C<ui::CanvasScaler>(f, "UI").SetEnabled(false); },
               Nothing, 1920, 1080},
        Change{"GroupAlpha", [](UiFixture& f) { C<ui::CanvasGroup>(f, "Panel").SetAlpha(0.25f); }},
        Change{"GroupLetsPointersThrough",
               [](UiFixture& f) { C<ui::CanvasGroup>(f, "Panel").SetBlocksPointers(false); }},
        Change{"GroupIgnoresParents",
               [](UiFixture& f) { C<ui::CanvasGroup>(f, "Button").SetIgnoreParentGroups(true); },
               [](UiFixture& f) { N(f, "Button").Add<ui::CanvasGroup>().SetAlpha(0.5f); }},
        Change{"GroupAdded", [](UiFixture& f) { N(f, "Cover").Add<ui::CanvasGroup>().SetAlpha(0.5f); }},
        Change{"MaskSwitchedOff", [](UiFixture& f) { C<ui::RectMask>(f, "Masked").SetEnabled(false); }},
        Change{"LayoutRectDestroyed",
               [](UiFixture& f) { f.GetScene().Destroy(C<ui::RectTransform>(f, "Cover")); }},
        Change{"ElementMade",
               [](UiFixture& f) {
                 // A RectTransform with no image is enough to add an element.
                 f.GetScene().CreateNode("New", &N(f, "Panel")).Add<ui::RectTransform>().Pin({0, 0}, {5, 5});
               }},
        Change{"ElementMovedToAnotherParent",
               [](UiFixture& f) { N(f, "Button").SetParent(&N(f, "Overlay"), false); }},
        Change{"SiblingsReordered", [](UiFixture& f) { N(f, "Masked").SetSiblingIndex(0); }},
        Change{"NodeDestroyed", [](UiFixture& f) { f.GetScene().Destroy(N(f, "Masked")); }},
        Change{"NodeDeleted",
               [](UiFixture& f) {
                 f.GetScene().Destroy(N(f, "Top"));
                 // Destroy only marks the node, the state NodeDestroyed tests; flushing tests the
                 // layout once the node is really gone.
                 f.GetScene().FlushDestroyed();
               }},
        Change{"CanvasMade", [](UiFixture& f) { f.MakeBox("Late", f.MakeCanvas("Late canvas", 1), {0, 0}, {9, 9}); }},
        Change{"ScreenResized", [](UiFixture& f) { Screen(f, 2340, 1080); }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.what); });

TEST(LayoutKeptTest, ATouchMeetsWhatAnEarlierTouchOfTheFrameChanged) {
  UiFixture f;
  BuildTree(f);
  int clicks = 0;
  ui::Button& button = C<ui::Button>(f, "Button");
  button.Clicked().AddListener([&] { ++clicks; });
  // The cover moved over the button (its top-right corner to 630, 250).
  C<ui::RectTransform>(f, "Cover").SetAnchoredPosition({-330, -290});
  // Lays out with the cover in its new place, so the touches start from a kept layout that has it
  // on top.
  f.Frame();
  // The button spans 380 to 580 across and 130 to 210 up, so 600, 240 misses it while the cover
  // takes both points.
  const Vec2 onButton{480, 170}, onCoverOnly{600, 240};
  ASSERT_EQ(f.Ui().Raycast(onButton), &N(f, "Cover"));

  // A finger on the cover hides it; a second finger in the same frame
  // reaches the button beneath.
  N(f, "Cover").Add<ui::PointerDownListener>([&](const ui::PointerEvent&) { N(f, "Cover").SetActive(false); });
  // The order matters: finger 0 must hide the cover before finger 1 is tried against the layout,
  // and no frame may run between them.
  f.backend.TouchBegan(0, onCoverOnly);
  f.backend.TouchBegan(1, onButton);
  f.backend.TouchEnded(0, onCoverOnly);
  f.backend.TouchEnded(1, onButton);
  f.Frame(2);
  // A stale layout would give finger 1 to the hidden cover and leave this at 0.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(f.Ui().Raycast(onButton), &button.GetNode());
  EXPECT_TRUE(Same(f.Ui().Layout()->elements, ui::LayOut(f.GetScene(), f.engine.GetInput().Screen()).elements));
}

TEST(LayoutKeptTest, WhatALayoutDoesNotReadKeepsIt) {
  UiFixture f;
  BuildTree(f);
  f.Frame();
  // Holding the pointer keeps the old frame alive, so a new one cannot turn up at the same address
  // and pass for it.
  std::shared_ptr<const ui::UiFrame> kept = f.Ui().Layout();
  // A 3D node's scale (a shadow's, every frame of a flight), a colour, a
  // position or rotation of a UI node, a frame with nothing new.
  N(f, "Shadow").SetLocalScale({3, 1, 1});
  N(f, "Button").SetLocalPosition({5, 5, 5});
  N(f, "Button").SetLocalEulerAngles({0, 0, 30});
  C<ui::Image>(f, "Cover").SetColor({1, 0, 0, 1});
  // Unlike a CanvasGroup's SetBlocksPointers, which has a row above, this flag of the image is not
  // part of an element.
  C<ui::Image>(f, "Cover").SetTakesPointers(false);
  f.Frame(3);
  // Compares the pointers, not the contents: an equal layout made afresh would fail too.
  EXPECT_EQ(f.Ui().Layout(), kept);
  // A UI node's scale does not.
  N(f, "Button").SetLocalScale({1.5f, 1, 1});
  EXPECT_NE(f.Ui().Layout(), kept);
}

}  // namespace
}  // namespace kv::test
