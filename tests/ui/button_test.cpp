// Buttons: the pressed tint, and a click only on release over the same button.
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace kv::test {
namespace {

constexpr Vec2 kOnButton{480, 270};
constexpr Vec2 kOffButton{100, 100};
constexpr Color kPressed{0.5f, 0.5f, 0.5f, 1};

struct ButtonFixture : UiFixture {
  ButtonFixture() : button(MakeButton("Play", MakeCanvas("UI"), {0.5f, 0.5f}, {200, 80})) {
    ui::ColorBlock colors;
    colors.pressed = kPressed;
    colors.disabled = {0.2f, 0.2f, 0.2f, 0.5f};
    colors.fadeDuration = 0.1f;
    button.SetColors(colors);
    button.Clicked().AddListener([this] { ++clicks; });
    Frame();
  }
  Color Tint() { return button.TargetGraphic()->Tint(); }

  ui::Button& button;
  int clicks = 0;
};

void ExpectColor(Color got, Color want) {
  EXPECT_NEAR(got.r, want.r, 1e-3f);
  EXPECT_NEAR(got.g, want.g, 1e-3f);
  EXPECT_NEAR(got.b, want.b, 1e-3f);
  EXPECT_NEAR(got.a, want.a, 1e-3f);
}

TEST(ButtonTest, APressedButtonFadesToItsPressedTintAndClicksOnReleaseOverItself) {
  ButtonFixture f;
  ExpectColor(f.Tint(), {1, 1, 1, 1});
  f.backend.TouchBegan(0, kOnButton);
  f.Frame();
  EXPECT_EQ(f.button.State(), ui::SelectionState::Pressed);
  ExpectColor(f.button.TargetGraphic()->TintTarget(), kPressed);
  // A short cross-fade: on its way a frame later, there after 0.1 s.
  f.Frame();
  EXPECT_GT(f.Tint().r, kPressed.r + 0.05f);
  EXPECT_LT(f.Tint().r, 1 - 0.05f);
  f.Frame(5);
  ExpectColor(f.Tint(), kPressed);
  // The drawn quad carries the tint.
  ASSERT_FALSE(f.engine.GetUiDrawList().quads.empty());
  ExpectColor(f.engine.GetUiDrawList().quads[0].color, kPressed);
  EXPECT_EQ(f.clicks, 0);  // not on the way down

  f.backend.TouchEnded(0, kOnButton);
  f.Frame();
  EXPECT_EQ(f.clicks, 1);
  EXPECT_NE(f.button.State(), ui::SelectionState::Pressed);
}

TEST(ButtonTest, ReleasedElsewhereItDoesNotClickAndLosesThePressedTint) {
  ButtonFixture f;
  f.backend.TouchBegan(0, kOnButton);
  f.backend.TouchMoved(0, kOffButton);
  f.Frame(2);
  EXPECT_NE(f.button.State(), ui::SelectionState::Pressed);
  f.backend.TouchMoved(0, kOnButton);  // back over it while still down
  f.Frame();
  EXPECT_EQ(f.button.State(), ui::SelectionState::Pressed);
  f.backend.TouchEnded(0, kOffButton);
  f.Frame(8);
  EXPECT_EQ(f.clicks, 0);
  EXPECT_GT(f.Tint().r, 0.9f);

  // Going down elsewhere and coming up over it is no click either.
  f.Press(kOffButton, kOnButton);
  EXPECT_EQ(f.clicks, 0);
  // A cancelled touch never clicks.
  f.backend.TouchBegan(0, kOnButton);
  f.backend.TouchCanceled(0);
  f.Frame(2);
  EXPECT_EQ(f.clicks, 0);
}

TEST(ButtonTest, NotInteractableItShowsDisabledAndIgnoresTaps) {
  ButtonFixture f;
  f.button.SetInteractable(false);
  f.Frame(7);
  ExpectColor(f.Tint(), {0.2f, 0.2f, 0.2f, 0.5f});
  f.Tap(kOnButton);
  EXPECT_EQ(f.clicks, 0);
  // It still catches the touch: nothing beneath it hears it.
  EXPECT_TRUE(f.Ui().IsPointerOverUi(kOnButton));

  // A canvas group above that is not interactable disables it as well.
  f.button.SetInteractable(true);
  auto& group = f.GetScene().Find("UI")->Add<ui::CanvasGroup>();
  group.SetInteractable(false);
  f.Tap(kOnButton);
  EXPECT_EQ(f.clicks, 0);
  EXPECT_EQ(f.button.State(), ui::SelectionState::Disabled);
  group.SetInteractable(true);
  f.Tap(kOnButton);
  EXPECT_EQ(f.clicks, 1);
}

TEST(ButtonTest, TintsFadeInUnscaledTimeAndAppearAtOnceWhenShown) {
  ButtonFixture f;
  f.engine.GetClock().SetPaused(true);
  f.backend.TouchBegan(0, kOnButton);
  f.Frame(7);
  ExpectColor(f.Tint(), kPressed);  // the menus still answer in a paused game
  f.backend.TouchEnded(0, kOnButton);
  f.Frame();
  EXPECT_EQ(f.clicks, 1);
  f.engine.GetClock().SetPaused(false);

  // Hidden and shown again disabled: the disabled tint at once, no fade.
  f.Frame(7);
  f.button.GetNode().SetActive(false);
  f.button.SetInteractable(false);
  f.Frame(2);
  f.button.GetNode().SetActive(true);
  f.Frame();
  ExpectColor(f.Tint(), {0.2f, 0.2f, 0.2f, 0.5f});
}

class TintAllChildren : public ui::Button {
 public:
  void DoStateTransition(ui::SelectionState state, bool instant) override {
    Color c = Colors().For(state);
    for (std::size_t i = 0; i < GetNode().ChildCount(); ++i) {
      if (auto* g = GetNode().Child(i).Get<ui::Graphic>()) g->CrossFadeColor(c, instant ? 0 : 0.1f, true, true);
    }
    ui::Button::DoStateTransition(state, instant);
  }
};

TEST(ButtonTest, ASubclassReplacesTheStateTransition) {
  UiFixture f;
  Node& node = f.MakeBox("Shop", f.MakeCanvas("UI"), {0.5f, 0.5f}, {200, 80});
  auto& button = node.Add<TintAllChildren>();
  ui::ColorBlock colors;
  colors.pressed = kPressed;
  button.SetColors(colors);
  Node& icon = f.MakeBox("ShopIcon", node, {0, 0.5f}, {40, 40});
  icon.Get<ui::Image>()->SetTakesPointers(false);
  f.backend.TouchBegan(0, kOnButton);
  f.Frame(8);
  ExpectColor(icon.Get<ui::Image>()->Tint(), kPressed);
  ExpectColor(node.Get<ui::Image>()->Tint(), kPressed);
}

}  // namespace
}  // namespace kv::test
