// The window's input: pointer events as touches (each press once), the
// back key, keys and text, focus and pause.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/engine.h"
#include "engine/ui.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/sdl_controllers.h"
#include "platform/desktop/sdl_input.h"
#include "platform/desktop/touch_tracker.h"

namespace kv {
namespace {

// Each call counts as one frame: it captures into a fresh Input and moves the tracker's phases on,
// so two calls are two frames. Keep the result when more than one thing is checked.
std::vector<Touch> Frame(TouchTracker& tracker) {
  Input input;
  tracker.Capture(input);
  return input.Touches();
}

TEST(TouchTrackerTest, ADragIsBeganMovedEndedWithFingerIdsFromZero) {
  TouchTracker tracker;
  // 7 is the system's pointer id; the game gets the lowest free finger id, here 0.
  tracker.Down(7, {10, 10});
  // A move in the frame of the press doesn't turn it into Moved; the touch stays Began at the
  // newer position.
  tracker.Move(7, {12, 20});
  auto t = Frame(tracker);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].fingerId, 0);
  EXPECT_EQ(t[0].phase, TouchPhase::Began);
  EXPECT_EQ(t[0].position, (Vec2{12, 20}));
  // Nothing happened: stationary. Several moves in a frame: one Moved.
  EXPECT_EQ(Frame(tracker)[0].phase, TouchPhase::Stationary);
  tracker.Move(7, {15, 40});
  tracker.Move(7, {15, 90});
  t = Frame(tracker);
  EXPECT_EQ(t[0].phase, TouchPhase::Moved);
  // The delta spans the whole frame, from (12, 20) to (15, 90).
  EXPECT_EQ(t[0].delta, (Vec2{3, 70}));
  // A second finger takes the next id; after the first lifts, its id is free.
  tracker.Down(9, {300, 300});
  tracker.Up(7, {15, 95});
  t = Frame(tracker);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].phase, TouchPhase::Ended);
  EXPECT_EQ(t[0].position, (Vec2{15, 95}));
  EXPECT_EQ(t[1].fingerId, 1);
  EXPECT_EQ(t[1].phase, TouchPhase::Began);
  tracker.Down(7, {1, 1});
  t = Frame(tracker);
  // Finger 9 is still down with id 1, so the new press takes the freed id 0 and comes first.
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].fingerId, 0);
  EXPECT_EQ(t[0].phase, TouchPhase::Began);
}

TEST(TouchTrackerTest, AQuickTapIsNotLostAndStrayEventsMakeNoTouch) {
  TouchTracker tracker;
  // Down and up between two frames: began, then ended.
  tracker.Down(1, {5, 5});
  tracker.Up(1, {5, 6});
  EXPECT_EQ(Frame(tracker)[0].phase, TouchPhase::Began);
  auto t = Frame(tracker);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(Frame(tracker).empty());
  EXPECT_TRUE(tracker.Idle());
  // Moves and lifts of a pointer that is not down (a hovering mouse).
  tracker.Move(1, {50, 50});
  tracker.Up(1, {50, 50});
  EXPECT_TRUE(Frame(tracker).empty());
  // Cancelled mid-drag.
  tracker.Down(1, {5, 5});
  Frame(tracker);
  // CancelAll is reported as Canceled in one frame, then the touch is gone without an Up.
  tracker.CancelAll();
  t = Frame(tracker);
  EXPECT_EQ(t[0].phase, TouchPhase::Canceled);
  EXPECT_TRUE(Frame(tracker).empty());
}

// The SDL side, through a real (offscreen) window: events pushed into SDL's
// queue as the system would deliver them.
class DesktopInputTest : public ::testing::Test {
 protected:
  DesktopInputTest() : backend_(Options()) {}
  static DesktopOptions Options() { return PictureOptions(320, 180); }

  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
    // number on failure.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // The argument which is the mouse id. SDL_TOUCH_MOUSEID there marks an event SDL made from a
  // touch.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = backend_.WindowId();
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.windowID = backend_.WindowId();
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  // Finger positions are fractions of the window from 0 to 1, with y down, while mouse events are
  // in pixels.
  void Finger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  // Events pushed before the call are handled in this frame. The result refers to the engine's
  // input, so check it before the next call to Frame.
  const Input& Frame() {
    engine_.RunFrame(backend_);
    return engine_.GetInput();
  }

  // The engine is declared second, so it is destroyed before the backend it ran on.
  DesktopBackend backend_;
  Engine engine_;
};

TEST_F(DesktopInputTest, AMouseDragIsOneTouchFromTheBottomLeftDeliveredOnce) {
  EXPECT_EQ(backend_.VideoDriver(), "offscreen");
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 170);
  // The copy SDL makes of a mouse press as a finger, and of a touch as a
  // mouse press, are dropped.
  Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 100 / 320.0f, 170 / 180.0f);
  Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);
  const Input& began = Frame();
  ASSERT_EQ(began.TouchCount(), 1);
  EXPECT_EQ(began.GetTouch(0).fingerId, 0);
  EXPECT_EQ(began.GetTouch(0).phase, TouchPhase::Began);
  // SDL counts y from the top; the game counts from the bottom. A mouse pixel stands for its
  // centre, so x is 100 + 0.5 and y is 180 - 170 - 0.5 = 9.5.
  EXPECT_EQ(began.GetTouch(0).position, (Vec2{100.5f, 9.5f}));
  Mouse(SDL_MOUSEMOTION, 100, 40);
  const Input& moved = Frame();
  ASSERT_EQ(moved.TouchCount(), 1);
  EXPECT_EQ(moved.GetTouch(0).phase, TouchPhase::Moved);
  // The mouse went up from y 170 to 40, which is +130 with y pointing up.
  EXPECT_EQ(moved.GetTouch(0).delta, (Vec2{0, 130}));
  Mouse(SDL_MOUSEBUTTONUP, 100, 40);
  EXPECT_EQ(Frame().GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Frame().TouchCount(), 0);
  // The screen the game sees: the window in pixels, with its DPI.
  EXPECT_EQ(engine_.GetInput().Screen().width, 320);
  EXPECT_EQ(engine_.GetInput().Screen().height, 180);
  EXPECT_FLOAT_EQ(engine_.GetInput().Screen().dpi, DefaultDpi(180));
}

TEST_F(DesktopInputTest, TouchScreenFingersAreTouchesToo) {
  Finger(SDL_FINGERDOWN, 3, 41, 0.25f, 0.5f);
  Finger(SDL_FINGERDOWN, 3, 42, 0.75f, 0.25f);
  const Input& input = Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  // 0.25 * 320 = 80 and (1 - 0.5) * 180 = 90. Fingers get no half-pixel shift, unlike the mouse.
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{80, 90}));
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  EXPECT_EQ(input.GetTouch(1).position, (Vec2{240, 135}));
  Finger(SDL_FINGERUP, 3, 41, 0.25f, 0.5f);
  const Input& after = Frame();
  EXPECT_EQ(after.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(after.GetTouch(1).phase, TouchPhase::Stationary);
}

TEST_F(DesktopInputTest, EscapeIsTheBackKeyAndKeysAndTextArrive) {
  auto key = [&](SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = backend_.WindowId();
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    Push(e);
  };
  key(SDLK_ESCAPE);
  key(SDLK_a);
  key(SDLK_BACKSPACE);
  key(SDLK_F3);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = backend_.WindowId();
  // The array in an SDL text event holds 32 bytes with the end mark, so keep such texts short.
  std::strcpy(text.text.text, "Zoë");
  Push(text);
  const Input& input = Frame();
  EXPECT_TRUE(input.BackPressed());
  // Escape shows up both as the back press and as a key. The "a" key adds no typed text: that
  // comes from the text event.
  EXPECT_EQ(input.KeysDown(), (std::vector<int>{kKeyEscape, 'a', kKeyBackspace, kKeyF1 + 2}));
  EXPECT_EQ(input.TypedText(), "Zoë");
  // Held Escape repeating is not another back press; the back key is one frame.
  key(SDLK_ESCAPE, true);
  EXPECT_FALSE(Frame().BackPressed());
}

TEST_F(DesktopInputTest, AnInputMethodComposesWithItsOwnKeysAndCommitsTypedText) {
  auto event = [&](Uint32 type, const char* text) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTEDITING) {
      e.edit.windowID = backend_.WindowId();
      std::strcpy(e.edit.text, text);
    } else {
      e.text.windowID = backend_.WindowId();
      std::strcpy(e.text.text, text);
    }
    Push(e);
  };
  auto backspace = [&] {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = backend_.WindowId();
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_BACKSPACE;
    Push(e);
  };
  // While a composition is open, a Backspace belongs to the input method and is left out of
  // KeysDown.
  event(SDL_TEXTEDITING, "tiq");
  backspace();  // takes back a stroke of the composition, not a character
  event(SDL_TEXTEDITING, "ti");
  const Input& composing = Frame();
  EXPECT_EQ(composing.Composition(), "ti");
  EXPECT_TRUE(composing.KeysDown().empty());
  EXPECT_EQ(composing.TypedText(), "");
  EXPECT_EQ(Frame().Composition(), "ti");  // it stays until it changes
  event(SDL_TEXTINPUT, "踢");
  // The commit before it in the queue has closed the composition, so this Backspace counts as a
  // key even within the same frame.
  backspace();
  const Input& committed = Frame();
  EXPECT_EQ(committed.TypedText(), "踢");
  EXPECT_EQ(committed.Composition(), "");
  EXPECT_EQ(committed.KeysDown(), (std::vector<int>{kKeyBackspace}));
  // What a script types arrives the same way.
  backend_.TypeText("ab");
  backend_.PressKey(kKeyReturn);
  const Input& scripted = Frame();
  EXPECT_EQ(scripted.TypedText(), "ab");
  EXPECT_EQ(scripted.KeysDown(), (std::vector<int>{kKeyReturn}));
}

// The on or off state is brought in line during a frame, so each check follows a call to Frame,
// not Focus or Unfocus directly.
TEST_F(DesktopInputTest, TextInputIsOnExactlyWhileSomethingIsTypedInto) {
  Frame();
  EXPECT_FALSE(SDL_IsTextInputActive());
  Node& canvas = engine_.GetScene().CreateNode("UI");
  canvas.Add<ui::Canvas>();
  Node& box = engine_.GetScene().CreateNode("Field", &canvas);
  box.Add<ui::RectTransform>().Pin({0.5f, 0.5f}, {100, 40}, {});
  box.Add<ui::Image>();
  auto& field = box.Add<ui::InputField>();
  Frame();
  field.Focus();
  Frame();
  EXPECT_TRUE(SDL_IsTextInputActive());
  field.Unfocus();
  Frame();
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(DesktopInputTest, MinimisingPausesAndLosingFocusCancelsTheDrag) {
  auto window = [&](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = backend_.WindowId();
    e.window.event = what;
    Push(e);
  };
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  Frame();
  // The button is still down and no release arrives, so without the cancel the drag would stay
  // held.
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  const Input& lost = Frame();
  EXPECT_EQ(lost.FocusChange(), std::optional<bool>(false));
  ASSERT_EQ(lost.TouchCount(), 1);
  EXPECT_EQ(lost.GetTouch(0).phase, TouchPhase::Canceled);
  window(SDL_WINDOWEVENT_MINIMIZED);
  // The pause is reported in the frame it changes and is empty in the next one.
  EXPECT_EQ(Frame().PauseChange(), std::optional<bool>(true));
  EXPECT_FALSE(Frame().PauseChange().has_value());
  window(SDL_WINDOWEVENT_RESTORED);
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  const Input& back = Frame();
  EXPECT_EQ(back.PauseChange(), std::optional<bool>(false));
  EXPECT_EQ(back.FocusChange(), std::optional<bool>(true));
  // Restoring a window that was never minimised is no pause change.
  window(SDL_WINDOWEVENT_RESTORED);
  EXPECT_FALSE(Frame().PauseChange().has_value());
}

TEST_F(DesktopInputTest, ClosingTheWindowEndsTheLoop) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // The request is seen when a frame takes the event from the queue, so QuitRequested is checked
  // after Frame.
  Push(quit);
  Frame();
  EXPECT_TRUE(engine_.QuitRequested());
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// A stick is scaled to -1..1 and a trigger to 0..1. The raw range is uneven, yet -32768 must give
// -1 for a stick, and a negative trigger value gives 0. 16384 / 32767 is about 0.500015, inside
// the tolerance.
TEST(ControllerTest, SdlAxesBecomeTheEnginesRanges) {
  struct Case {
    Sint16 raw;
    float stick, trigger;
  };
  for (Case c : {Case{0, 0, 0}, Case{32767, 1, 1}, Case{-32768, -1, 0}, Case{16384, 0.5f, 0.5f}}) {
    EXPECT_NEAR(SdlControllers::StickValue(c.raw), c.stick, 1e-4f) << c.raw;
    EXPECT_NEAR(SdlControllers::TriggerValue(c.raw), c.trigger, 1e-4f) << c.raw;
  }
}

TEST(ControllerTest, WithoutAControllerInputSaysSoAndAxesReadZero) {
  SdlControllers controllers;  // the test machine has none
  Input input;
  // Set to true first, so the false below must come from Capture.
  input.SetControllerConnected(true);
  controllers.Capture(input);
  EXPECT_FALSE(input.ControllerConnected());
  EXPECT_EQ(input.Axis(controller::kLeftTrigger), 0);
}

}  // namespace
}  // namespace kv
