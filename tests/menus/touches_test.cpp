// Real scripted touches on the fixture screen: which touches the menus take,
// what a press becomes, the tutorial filter, the router, the back key and a
// game controller.
#include <gtest/gtest.h>

#include "tests/menus/menus_fixture.h"

namespace kv::test {
namespace {

TEST(TouchesTest, ATapOnAButtonIsPressedByItsPlainNameAndIsNotTheGames) {
  MenusFixture f;
  Menus& menus = f.Start();
  f.Tap("MainPlay");
  EXPECT_EQ(f.game->pressed, (std::vector<std::string>{"MainPlay"}));
  EXPECT_EQ(menus.SelectedButton(), "MainPlay");
  // The menus took both ends of the touch: the game saw neither.
  EXPECT_EQ(f.game->gameBegan, 0);
  EXPECT_EQ(f.game->gameEnded, 0);

  // On the field, away from any element, the touch is the game's.
  f.Tap(Vec2{480, 270});
  EXPECT_EQ(f.game->gameBegan, 1);
  EXPECT_EQ(f.game->gameEnded, 1);
  EXPECT_EQ(f.game->pressed.size(), 1u);
}

// The end of a touch belongs to the menus when the touch was over the UI in
// the frame before; where it ends does not count.
TEST(TouchesTest, AnEndedTouchIsTakenOnlyIfItWasOverTheUiTheFrameBefore) {
  struct Case {
    const char* path;
    bool startOnButton;
    bool moveToEndFirst;  // a frame at the end point before the end
    bool endOnButton;
    bool gameGetsTheEnd;
  };
  for (const Case& c : {Case{"field, onto the button, end there", false, true, true, false},
                        Case{"button, off to the field, end there", true, true, false, true},
                        Case{"button, end on the field at once", true, false, false, false},
                        Case{"field, end on the button at once", false, false, true, true},
                        Case{"field to field", false, true, false, true}}) {
    SCOPED_TRACE(c.path);
    MenusFixture f;
    f.Start();
    const Vec2 button = f.CentreOf("MainShop"), field{480, 270};
    f.backend.TouchBegan(0, c.startOnButton ? button : field);
    if (c.moveToEndFirst) f.backend.TouchMoved(0, c.endOnButton ? button : field + Vec2{0, 30});
    f.backend.TouchEnded(0, c.endOnButton ? button : field + Vec2{0, 30});
    f.Frame(4);
    EXPECT_EQ(f.game->gameBegan, c.startOnButton ? 0 : 1);
    EXPECT_EQ(f.game->gameEnded, c.gameGetsTheEnd ? 1 : 0);
  }
}

TEST(TouchesTest, OnlyTheFirstConsumerTakesATouch) {
  MenusFixture f;
  Menus& menus = f.Start();
  f.backend.TouchBegan(3, {480, 270});
  f.Frame();  // the stand-in took it
  EXPECT_EQ(f.game->gameBegan, 1);
  ASSERT_EQ(menus.Touches().size(), 1u);
  const CustomTouch taken = menus.Touches()[0];
  EXPECT_EQ(taken.fingerId, -1);  // it keeps its place in the list
  EXPECT_FALSE(menus.Began(taken));
  EXPECT_FALSE(menus.RemoveTouch(taken));
  CustomTouch unknown = taken;
  unknown.fingerId = 42;
  EXPECT_FALSE(menus.RemoveTouch(unknown));
}

TEST(TouchesTest, AHeldTouchCountsTheTimeSinceItLastMoved) {
  MenusFixture f;
  Menus& menus = f.Start();
  f.backend.TouchBegan(0, {480, 270});
  f.Frame(31);  // began, then 30 stationary frames
  ASSERT_EQ(menus.Touches().size(), 1u);
  EXPECT_EQ(menus.Touches()[0].phase, TouchPhase::Stationary);
  EXPECT_NEAR(menus.Touches()[0].time, 0.5, 1e-3);
  f.backend.TouchMoved(0, {490, 270});
  f.Frame();
  EXPECT_NEAR(menus.Touches()[0].time, 31.0 / 60, 1e-3);
  EXPECT_EQ(menus.Touches()[0].delta, (Vec2{10, 0}));
  f.Frame();
  EXPECT_NEAR(menus.Touches()[0].time, 1.0 / 60, 1e-3);
}

TEST(TouchesTest, TheTutorialLetsOnlyItsButtonThroughAndCountsItsPresses) {
  struct Case {
    bool tutorial;
    const char* allow;
    const char* tapped;
    bool delivered;
    int state;
  };
  for (const Case& c : {Case{false, "MainShop", "MainPlay", true, 0}, Case{true, "MainShop", "MainPlay", false, 0},
                        Case{true, "MainShop", "MainShop", true, 1}, Case{true, "", "MainPlay", true, 0}}) {
    SCOPED_TRACE(std::string(c.tapped) + (c.tutorial ? " in the tutorial allowing " : " without the tutorial ") +
                 c.allow);
    MenusFixture f;
    Menus& menus = f.Start();
    menus.SetTutorial(c.tutorial);
    menus.SetTutorialAllow(c.allow);
    f.Tap(c.tapped);
    EXPECT_EQ(f.game->pressed.size(), c.delivered ? 1u : 0u);
    EXPECT_EQ(menus.TutorialState(), c.state);
    EXPECT_EQ(menus.SelectedButton(), c.tapped);
    // The click is heard even for a press the tutorial drops.
    EXPECT_EQ(f.engine.GetAudioMixer().VoiceCount(), 1);
  }
}

TEST(TouchesTest, SlidersAndFieldsReportTheirNames) {
  MenusFixture f;
  Menus& menus = f.Start();
  Vec2 slider = f.CentreOf("Volume");
  f.Tap(Vec2{slider.x + 75, slider.y});  // three quarters along
  ASSERT_FALSE(f.game->slid.empty());
  EXPECT_EQ(f.game->slid.back(), "Volume");
  EXPECT_NEAR(menus.SliderChangedValue(), 0.75f, 0.02f);
  f.Tap("NameField");
  f.backend.TypeText("Ada");
  f.Frame();
  EXPECT_EQ(f.game->typed, (std::vector<std::string>{"NameField"}));
  EXPECT_EQ(f.game->gameBegan, 0);
}

TEST(TouchesTest, TheRouterGivesItsGroupsTheirNamesAndIgnoresTheRest) {
  MenusFixture f;
  Menus& menus = f.Start();
  std::vector<std::string> leaderboards, keyboard;
  menus.SetButtonGroup(ButtonGroup::Leaderboards, [&](std::string_view n) { leaderboards.emplace_back(n); });
  // As the toolkit's buttons send them; nothing handles most of these yet,
  // and nothing breaks.
  for (const char* name : {"Leaderboards2", "Leaderboards", "Unknown", "KeyboardQ", "LoginOK", "PopupTwo1"}) {
    menus.ButtonWasPressedBroadcast(name);
  }
  // Begins needs a longer name than the prefix.
  EXPECT_EQ(leaderboards, (std::vector<std::string>{"Leaderboards2"}));
  menus.SetButtonGroup(ButtonGroup::Keyboard, [&](std::string_view n) { keyboard.emplace_back(n); });
  menus.ButtonWasPressedBroadcast("KeyboardQ");
  EXPECT_EQ(keyboard, (std::vector<std::string>{"KeyboardQ"}));

  // The listener helpers call back with their number.
  std::vector<int> calls;
  Menus::AddButtonListener(*f.Find("MainShop")->Get<ui::Button>(), [&](int i) { calls.push_back(i); }, 7);
  Menus::AddOnPointerDownListener(*f.Find("MainPlay"), [&](int i) { calls.push_back(i); }, 3);
  f.Tap("MainShop");
  f.Tap("MainPlay");
  EXPECT_EQ(calls, (std::vector<int>{7, 3}));
}

TEST(TouchesTest, TheBackKeyQuitsUnlessAPublishingProjectCapturesIt) {
  MenusFixture f;
  Menus& menus = f.Start();
  int captured = 0;
  f.game->On("PublishingBackButton", [&](const Message&) { ++captured; });
  menus.Config().isPublishingProject = true;
  menus.Config().publishingCaptureBackButton = true;
  f.backend.PressBack();
  f.Frame();
  EXPECT_EQ(captured, 1);
  EXPECT_FALSE(f.engine.QuitRequested());
  menus.Config().publishingCaptureBackButton = false;
  f.backend.PressBack();
  f.Frame();
  EXPECT_TRUE(f.engine.QuitRequested());
}

TEST(TouchesTest, AControllerTriggerBeginsOncePerPull) {
  MenusFixture f;
  Menus& menus = f.Start();
  EXPECT_EQ(menus.ControllerButton(Xbox::TriggerRight), Controller::Up);  // no controller
  f.backend.SetControllerConnected(true);
  f.backend.SetControllerAxis(controller::kRightTrigger, 0.9f);
  f.backend.SetControllerAxis(controller::kLeftStickX, -0.5f);
  f.Frame();
  menus.StartControllerPoll();
  EXPECT_TRUE(menus.IsController());
  EXPECT_FLOAT_EQ(menus.ControllerAxis(Xbox::StickLeftX), -0.5f);
  EXPECT_FLOAT_EQ(menus.ControllerAxis(Xbox::A), 0);
  EXPECT_EQ(menus.ControllerButton(Xbox::TriggerRight), Controller::Began);
  f.Frame();
  EXPECT_EQ(menus.ControllerButton(Xbox::TriggerRight), Controller::Down);
  f.backend.SetControllerAxis(controller::kRightTrigger, 0.2f);  // let go, but not below 0.1
  f.Frame(2);
  EXPECT_EQ(menus.ControllerButton(Xbox::TriggerRight), Controller::Up);
  f.backend.SetControllerAxis(controller::kRightTrigger, 0.9f);
  f.Frame();
  EXPECT_EQ(menus.ControllerButton(Xbox::TriggerRight), Controller::Down);  // not re-armed
  f.backend.SetControllerAxis(controller::kRightTrigger, 0.05f);
  f.Frame(2);
  f.backend.SetControllerAxis(controller::kRightTrigger, 0.9f);
  f.Frame();
  EXPECT_EQ(menus.ControllerButton(Xbox::TriggerRight), Controller::Began);

  // A face button: pressed, held, released, up.
  std::vector<Controller> a;
  for (bool held : {true, true, false, false}) {
    f.backend.SetControllerButton(controller::kButtonA, held);
    f.Frame();
    a.push_back(menus.ControllerButton(Xbox::A));
  }
  EXPECT_EQ(a, (std::vector<Controller>{Controller::Began, Controller::Down, Controller::Ended, Controller::Up}));

  // Unplugged: the poll ends and the controller reads nothing.
  f.backend.SetControllerConnected(false);
  f.Frame(2);
  EXPECT_FALSE(menus.IsController());
  EXPECT_FLOAT_EQ(menus.ControllerAxis(Xbox::StickLeftX), 0);
  EXPECT_EQ(menus.ControllerButton(Xbox::TriggerRight), Controller::Up);
}

}  // namespace
}  // namespace kv::test
