// Selectables that tint all their children, and the one-component setters.
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"
#include "menus/selectables.h"
#include "menus/setters.h"

namespace kv::test {
namespace {

// A button with a background, an icon child and a label child.
struct TintedButton {
  // Builds the smallest tree with all three kinds of graphic: the node's own box, an image child
  // and a text child. The node must have its children before the first frame, when the test counts
  // what the button gathered.
  explicit TintedButton(UiFixture& f) {
    Node& canvas = f.MakeCanvas("UI");
    Node& node = f.MakeBox("Buy", canvas, {0.5f, 0.5f}, {200, 80});
    f.MakeBox("BuyIcon", node, {0, 0.5f}, {40, 40}).Get<ui::Image>()->SetTakesPointers(false);
    Node& label = f.GetScene().CreateNode("BuyText", &node);
    label.Add<ui::RectTransform>().Stretch();
    label.Add<ui::Text>().SetContent("BUY");
    button = &node.Add<MultiChildButton>();
    ui::ColorBlock colors;
    colors.pressed = {0.5f, 0.5f, 0.5f, 1};
    // With no fade the tint is final after a single frame, which is all the test runs between the
    // touch and the check.
    colors.fadeDuration = 0;
    button->SetColors(colors);
    // Child(0) is the icon because it was made before the label.
    graphics = {node.Get<ui::Graphic>(), node.Child(0).Get<ui::Graphic>(), label.Get<ui::Graphic>()};
  }
  MultiChildButton* button;
  std::vector<ui::Graphic*> graphics;
};

TEST(SelectablesTest, APressedButtonTintsItselfAndEveryChildGraphic) {
  for (ui::Transition transition : {ui::Transition::ColorTint, ui::Transition::SpriteSwap}) {
    UiFixture f;
    TintedButton b(f);
    b.button->SetTransition(transition);
    f.Frame();
    EXPECT_EQ(b.button->Graphics().size(), 3u);
    EXPECT_EQ(b.button->Texts().size(), 1u);
    // The button is anchored to the canvas's centre, where this touch lands. It is never lifted,
    // so the button is still pressed when the tints are read.
    f.backend.TouchBegan(0, {480, 270});
    f.Frame();
    // Under SpriteSwap the pressed grey must not be applied, so the graphics stay white although
    // the same colour block is set.
    const Color expected = transition == ui::Transition::ColorTint ? Color{0.5f, 0.5f, 0.5f, 1} : Color{1, 1, 1, 1};
    for (ui::Graphic* g : b.graphics) EXPECT_EQ(g->Tint(), expected);
  }
}

TEST(SelectablesTest, ADisabledToggleTintsAtOnceAndSelectedShowsAsNormal) {
  UiFixture f;
  Node& canvas = f.MakeCanvas("UI");
  Node& node = f.MakeBox("Sound", canvas, {0.5f, 0.5f}, {80, 80});
  auto& toggle = node.Add<MultiChildToggle>();
  ui::ColorBlock colors;
  colors.disabled = {0.3f, 0.3f, 0.3f, 0.5f};
  colors.selected = {0, 1, 0, 1};
  // The multiplier scales alpha too, and nothing is clamped to 1: disabled 0.3 becomes 0.6 and its
  // alpha 0.5 becomes 1.
  colors.colorMultiplier = 2;
  toggle.SetColors(colors);
  toggle.DoStateTransition(ui::SelectionState::Disabled, true);
  EXPECT_EQ(node.Get<ui::Graphic>()->Tint(), (Color{0.6f, 0.6f, 0.6f, 1}));
  // The green of the selected colour would give (0, 2, 0, 2); the expected (2, 2, 2, 2) is white,
  // the normal colour, times 2.
  toggle.DoStateTransition(ui::SelectionState::Selected, true);
  EXPECT_EQ(node.Get<ui::Graphic>()->Tint(), (Color{2, 2, 2, 2}));
  // Hidden, it does nothing.
  node.SetActive(false);
  toggle.DoStateTransition(ui::SelectionState::Disabled, true);
  EXPECT_EQ(node.Get<ui::Graphic>()->Tint(), (Color{2, 2, 2, 2}));
}

TEST(SettersTest, EachSetsOneComponentAndKeepsTheOthers) {
  UiFixture f;
  Node& parent = f.GetScene().CreateNode("Parent");
  parent.SetLocalPosition({10, 0, 0});
  Node& n = f.GetScene().CreateNode("Thing", &parent);
  n.SetLocalPosition({1, 2, 3});
  // This one sets the world position: the parent's x of 10 gives 11, while its y of 0 leaves the
  // local y at 7 as well, as the next check relies on.
  SetPositionY(n, 7);
  EXPECT_EQ(n.Position(), (Vec3{11, 7, 3}));
  SetLocalPositionX(n, 0);
  EXPECT_EQ(n.LocalPosition(), (Vec3{0, 7, 3}));
  SetLocalScaleZ(n, 4);
  EXPECT_EQ(n.LocalScale(), (Vec3{1, 1, 4}));
  SetLocalEulerAnglesY(n, 90);
  EXPECT_NEAR(n.LocalEulerAngles().y, 90, 1e-3);
  EXPECT_NEAR(n.LocalEulerAngles().x, 0, 1e-3);

  auto& rect = n.Add<ui::RectTransform>();
  rect.SetSizeDelta({100, 50});
  SetSizeDeltaX(rect, 30);
  SetAnchoredPositionY(rect, -5);
  EXPECT_EQ(rect.SizeDelta(), (Vec2{30, 50}));
  EXPECT_EQ(rect.AnchoredPosition(), (Vec2{0, -5}));

  auto& image = n.Add<ui::Image>();
  image.SetColor({1, 0, 0, 1});
  SetColorA(image, 0.5f);
  EXPECT_EQ(image.GetColor(), (Color{1, 0, 0, 0.5f}));
}

}  // namespace
}  // namespace kv::test
