#include "match/play_entry.h"

#include "career/ticker_names.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "match/frame_names.h"
#include "match/menu_state.h"
#include "menus/element_names.h"
#include "menus/menus.h"
#include "platform/touch_script.h"

namespace kv {

namespace {

// A finger of its own, apart from the bot's kicking finger.
constexpr int kFinger = 7;

}  // namespace

bool PlayEntry::Tap(std::string_view name) {
  Node* n = Menus::FindActiveOrInactive(game_.Links().menus.NewUi(), name);
  if (!n || !n->ActiveInHierarchy()) return false;
  if (!touches_) {
    game_.ButtonWasPressed(std::string(name));
    return true;
  }
  auto place = GetEngine().GetUi().Place(*n);
  if (!place) return false;
  const PixelRect& r = place->rect;
  Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
  touches_->TouchBegan(kFinger, at);
  touches_->TouchEnded(kFinger, at);
  return true;
}

void PlayEntry::LeaveGameOver() {
  if (leaving_ || !game_.GameOverCounted) return;
  if (touches_ && touches_->FingerBusy(kFinger)) return;
  // A popup over everything first (the season's end tells of itself), the
  // notice over the screen next, then the offer, then the screen.
  if (Node* popup = game_.Links().menus.PopupMenu(); popup && popup->ActiveInHierarchy()) {
    if (touches_) {
      Tap(names::kPopup);
    } else {
      popup->SetActive(false);
    }
    return;
  }
  if (Tap(ticker::kRankedUpClose)) return;
  if (Tap(frame::kVideoGoldButtonNo)) {
    leaving_ = true;
    return;
  }
  Node* menu = Menus::FindActiveOrInactive(game_.Links().menus.NewUi(), frame::kGameOverMenu);
  // A season match shows Continue, any other Quit: both leave.
  if (menu && menu->ActiveInHierarchy() && (Tap(frame::kGameOverContinue) || Tap(frame::kGameOverQuit))) {
    // With an offer the press opens it; the offer's no leaves.
    if (!game_.OfferVideoGold) leaving_ = true;
  }
}

void PlayEntry::OnUpdate() {
  const MenuState& menus = game_.State();
  if (menus.GameMode != 0) {
    inMatch_ = true;
    if (menus.GameEnded) LeaveGameOver();
    return;
  }
  leaving_ = false;
  // Back in the menus, with the load that brought us here finished.
  if (!inMatch_ || menus.LoadingGame || game_.Links().menus.Running("LoadGame") > 0) return;
  inMatch_ = false;
  ++played_;
  if (request_.matches && played_ >= *request_.matches) {
    if (request_.quitAfterMatches) GetEngine().Quit();
    return;
  }
  game_.PlayNext();
}

}  // namespace kv
