// Which element a touch goes to, and what the elements hear of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"

namespace kv::test {
namespace {

constexpr Vec2 kCentre{480, 270};

std::string HitName(UiFixture& f, Vec2 at = kCentre) {
  Node* n = f.Ui().Raycast(at);
  return n ? n->Name() : "";
}

TEST(PointerTest, TheHighestSortingOrderWinsThenTheLastDrawn) {
  UiFixture f;
  Node& front = f.MakeCanvas("Front", 5);
  Node& back = f.MakeCanvas("Back", 2);  // later in the scene, lower order
  f.MakeBox("OnFive", front, {0.5f, 0.5f}, {100, 100});
  f.MakeBox("OnTwo", back, {0.5f, 0.5f}, {200, 200});
  EXPECT_EQ(HitName(f), "OnFive");
  EXPECT_EQ(HitName(f, {480 + 80, 270}), "OnTwo");  // only the larger box is there

  // Equal orders: the canvas later in the scene draws last, on top.
  back.Get<ui::Canvas>()->SetSortingOrder(5);
  EXPECT_EQ(HitName(f), "OnTwo");

  // On one canvas, a later sibling over an earlier one, a child over its parent.
  Node& parent = f.MakeBox("Parent", back, {0.5f, 0.5f}, {100, 100});
  EXPECT_EQ(HitName(f), "Parent");
  f.MakeBox("Child", parent, {0.5f, 0.5f}, {50, 50});
  EXPECT_EQ(HitName(f), "Child");

  // A nested canvas that overrides its order lifts its subtree.
  Node& lifted = f.MakeBox("Lifted", *f.GetScene().Find("OnTwo"), {0.5f, 0.5f}, {20, 20});
  EXPECT_EQ(HitName(f), "Child");
  lifted.Add<ui::Canvas>().SetSortingOrder(6);
  lifted.Get<ui::Canvas>()->SetOverrideSorting(true);
  EXPECT_EQ(HitName(f), "Lifted");
}

TEST(PointerTest, ElementsThatLetPointersThroughAreSkipped) {
  UiFixture f;
  Node& canvas = f.MakeCanvas("UI");
  f.MakeBox("Button", canvas, {0.5f, 0.5f}, {200, 200});
  Node& art = f.MakeBox("HudArt", canvas, {0.5f, 0.5f}, {100, 100});
  art.Get<ui::Image>()->SetTakesPointers(false);
  EXPECT_EQ(HitName(f), "Button");

  // A canvas group that does not block pointers passes over its whole subtree.
  Node& overlay = f.MakeBox("Overlay", canvas, {0.5f, 0.5f}, {300, 300});
  auto& group = overlay.Add<ui::CanvasGroup>();
  f.MakeBox("InOverlay", overlay, {0.5f, 0.5f}, {50, 50});
  EXPECT_EQ(HitName(f), "InOverlay");
  group.SetBlocksPointers(false);
  EXPECT_EQ(HitName(f), "Button");
  EXPECT_FALSE(f.Ui().IsPointerOverUi(Vec2{480 + 130, 270}));  // only the overlay is there
  // A group below that ignores its parents blocks again.
  Node& inner = *f.GetScene().Find("InOverlay");
  auto& innerGroup = inner.Add<ui::CanvasGroup>();
  innerGroup.SetIgnoreParentGroups(true);
  EXPECT_EQ(HitName(f), "InOverlay");
  innerGroup.SetIgnoreParentGroups(false);

  // Switched off, disabled or outside a mask: not there for pointers.
  f.GetScene().Find("Button")->SetActive(false);
  EXPECT_EQ(HitName(f), "");
  f.GetScene().Find("Button")->SetActive(true);
  f.GetScene().Find("Button")->Get<ui::Image>()->SetEnabled(false);
  EXPECT_EQ(HitName(f), "");
  f.GetScene().Find("Button")->Get<ui::Image>()->SetEnabled(true);
  Node& mask = f.MakeBox("Mask", canvas, {0, 0}, {100, 100});
  mask.Add<ui::RectMask>();
  mask.Get<ui::Image>()->SetTakesPointers(false);
  f.MakeBox("Masked", mask, {0, 0}, {600, 600});  // reaches the centre, but is cut
  EXPECT_EQ(HitName(f), "Button");
  EXPECT_EQ(HitName(f, {50, 50}), "Masked");
}

TEST(PointerTest, IsPointerOverUiPerFinger) {
  UiFixture f;
  Node& canvas = f.MakeCanvas("UI");
  f.MakeBox("Button", canvas, {0.5f, 0.5f}, {100, 100});
  f.backend.TouchBegan(0, kCentre);
  f.backend.TouchBegan(1, {10, 10});
  f.backend.TouchBegan(ui::UiSystem::kMouseFingerId, kCentre);
  f.Frame();
  EXPECT_TRUE(f.Ui().IsPointerOverUi(0));
  EXPECT_FALSE(f.Ui().IsPointerOverUi(1));
  EXPECT_TRUE(f.Ui().IsPointerOverUi(ui::UiSystem::kMousePointerId));
  EXPECT_FALSE(f.Ui().IsPointerOverUi(7));  // no such touch
  // Moving off, and ending off: judged where the finger is.
  f.backend.TouchMoved(0, {10, 10});
  f.backend.TouchEnded(1, kCentre);
  f.Frame();
  EXPECT_FALSE(f.Ui().IsPointerOverUi(0));
  EXPECT_TRUE(f.Ui().IsPointerOverUi(1));
  f.Frame();
  EXPECT_FALSE(f.Ui().IsPointerOverUi(1));  // gone
}

TEST(PointerTest, ListenersHearDownAndEnterAndALabelPassesItsTouchToTheButton) {
  UiFixture f;
  Node& canvas = f.MakeCanvas("UI");
  ui::Button& button = f.MakeButton("Play", canvas, {0.5f, 0.5f}, {200, 80});
  Node& label = f.GetScene().CreateNode("PlayText", &button.GetNode());
  label.Add<ui::RectTransform>().Stretch();
  label.Add<ui::Text>().SetTakesPointers(true);  // catches touches itself
  std::vector<std::string> heard;
  button.GetNode().Add<ui::PointerDownListener>([&](const ui::PointerEvent&) { heard.push_back("down 1"); });
  button.GetNode().Add<ui::PointerDownListener>([&](const ui::PointerEvent& e) {
    heard.push_back("down 2 at " + std::to_string(static_cast<int>(e.position.x)));
  });
  button.GetNode().Add<ui::PointerEnterListener>([&](const ui::PointerEvent&) { heard.push_back("enter"); });
  int clicks = 0;
  button.Clicked().AddListener([&] { ++clicks; });

  EXPECT_EQ(HitName(f), "PlayText");
  f.Tap(kCentre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"enter", "down 1", "down 2 at 480"}));
}

TEST(PointerTest, AThrowingListenerIsLoggedAndTheFrameGoesOn) {
  UiFixture f;
  f.engine.GetLog().SetCapture(true);
  f.engine.GetLog().SetQuiet(true);
  Node& canvas = f.MakeCanvas("UI");
  ui::Button& button = f.MakeButton("Play", canvas, {0.5f, 0.5f}, {200, 80});
  int later = 0;
  button.Clicked().AddListener([] { throw std::runtime_error("broken"); });
  f.Tap(kCentre);
  button.Clicked().RemoveAllListeners();
  button.Clicked().AddListener([&] { ++later; });
  f.Tap(kCentre);
  EXPECT_TRUE(f.engine.GetLog().Contains("broken", LogLevel::Error));
  EXPECT_EQ(later, 1);
}

TEST(PointerTest, ASliderFollowsTheFingerAndAToggleFlipsOnClick) {
  UiFixture f;
  Node& canvas = f.MakeCanvas("UI");
  Node& track = f.MakeBox("Volume", canvas, {0.5f, 0.5f}, {400, 40});  // x 280..680
  auto& slider = track.Add<ui::Slider>();
  Node& fill = f.GetScene().CreateNode("Fill", &track);
  fill.Add<ui::RectTransform>().Stretch();
  slider.SetFill(&fill);
  slider.SetRange(0, 10);
  std::vector<float> values;
  slider.ValueChanged().AddListener([&](float v) { values.push_back(v); });

  f.backend.TouchBegan(0, {380, 270});
  f.backend.TouchMoved(0, {580, 270});
  f.backend.TouchMoved(0, {900, 270});  // past the end
  f.backend.TouchEnded(0, {900, 270});
  f.Frame(4);
  EXPECT_EQ(values, (std::vector<float>{2.5f, 7.5f, 10}));
  EXPECT_FLOAT_EQ(fill.Get<ui::RectTransform>()->AnchorMax().x, 1);
  slider.SetWholeNumbers(true);
  slider.SetValue(3.4f);
  EXPECT_FLOAT_EQ(slider.Value(), 3);
  EXPECT_NEAR(f.Ui().Place(fill)->rect.width, 120, 1e-3f);

  Node& box = f.MakeBox("Sound", canvas, {0, 0}, {50, 50});
  auto& toggle = box.Add<ui::Toggle>();
  std::vector<bool> states;
  toggle.ValueChanged().AddListener([&](bool on) { states.push_back(on); });
  f.Tap({25, 25});
  f.Tap({25, 25});
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace kv::test
