// The swipe: the per-frame touch handling that turns a touch held on the
// power meter and a flick upwards into a kick.
//
// Only the first touch of the frame is read. A swipe kicks when it has
// moved more than 100 points (of a 163-dpi screen) above where it began;
// its sideways offset from there steers the kick. The upward speed does
// not matter: the kick takes its power from the meter.
//
// Touches come with frames; what they start (the meter, the kick) takes
// effect at the next rule step, in the order they came.
#include "engine/engine.h"
#include "menus/settings.h"
#include "match/game.h"
#include "match/menu_state.h"
#include "menus/menus.h"

namespace kv {

namespace {
// Screen pixels per point of a 163-dpi screen.
constexpr float kReferenceDpi = 163;
constexpr float kSwipePoints = 100;
}  // namespace

void Game::HandleTouches() {
  Menus& link = links_.menus;
  const std::vector<CustomTouch>& touches = link.Touches();
  float u = links_.settings.dpi / kReferenceDpi;
  if (touches.empty() || HoldAction || State().GameEnded) {
    if (TheMode == 0) Stop("HandleMeter");
    TargetOpacity = Meter::kHiddenOpacity;
    MidSwipe = false;
    return;
  }
  const CustomTouch& touch = touches.front();
  Vec2 p = touch.position;
  if (link.Began(touch)) {
    if (TheMode == 0) {
      TargetOpacity = Meter::kShownOpacity;
      Stop("HandleMeter");
      StartStepped("HandleMeter", HandleMeter());
    }
    TouchStart = LastTouchPosition = p;
    MidSwipe = true;
  } else if (MidSwipe) {
    if (p.y - TouchStart.y > kSwipePoints * u && !Kicked && Running("SwipeKick") == 0) {
      if (TheMode == 0) Stop("HandleMeter");
      StartStepped("SwipeKick", SwipeKick({(p.x - TouchStart.x) / u * 2, (p.y - LastTouchPosition.y) / u * 8}));
    }
    LastTouchPosition = p;
  }
}

// The swipe's kick, at the next rule step: the meter and the flight it
// decides run on steps, so the same swipe kicks the same at any frame rate.
Sequence Game::SwipeKick(Vec2 power) {
  if (!Kicked) Kick(power);
  co_return;
}

}  // namespace kv
