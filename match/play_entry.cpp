#include "match/play_entry.h"

#include "career/ticker_names.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "match/frame_names.h"
#include "match/menu_state.h"
#include "engine/ui.h"
#include "menus/element_names.h"
#include "menus/loc.h"
#include "menus/menus.h"
#include "platform/touch_script.h"

#include <algorithm>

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
  // A rematch at every game-over but the last; the opponent's "no" leaves.
  const bool lastOne = request_.matches && ended_ >= *request_.matches;
  if (request_.rematch && !lastOne && !rematchPressed_ && menu && menu->ActiveInHierarchy()) {
    if (Tap("GameOverRematch")) {
      rematchPressed_ = true;
      return;
    }
  }
  if (rematchPressed_ && !GaveUp()) return;
  // A season match shows Continue, any other Quit: both leave.
  if (menu && menu->ActiveInHierarchy() && (Tap(frame::kGameOverContinue) || Tap(frame::kGameOverQuit))) {
    // With an offer the press opens it; the offer's no leaves.
    if (!game_.OfferVideoGold) leaving_ = true;
  }
}

bool PlayEntry::GaveUp() const {
  Node* speech = Menus::FindActiveOrInactive(game_.Links().menus.NewUi(), "GameOverSpeech");
  auto* text = speech ? speech->Get<ui::Text>() : nullptr;
  return text && text->Content() == game_.Links().loc.L("GO_GiveUp");
}

void PlayEntry::OnUpdate() {
  const MenuState& menus = game_.State();
  if (menus.GameMode != 0) {
    inMatch_ = true;
    if (menus.GameEnded && !endCounted_) {
      endCounted_ = true;
      ++ended_;
    }
    if (!menus.GameEnded && endCounted_) {
      // A rematch began.
      endCounted_ = false;
      rematchPressed_ = false;
    }
    if (menus.GameEnded) LeaveGameOver();
    return;
  }
  leaving_ = false;
  endCounted_ = false;
  rematchPressed_ = false;
  if (menus.LoadingGame || game_.Links().menus.Running("LoadGame") > 0) return;
  // The online road begins once the first load has opened the menus.
  if (request_.online && !roadStarted_ && game_.Links().menus.Running("FindMatch") == 0) {
    roadStarted_ = true;
    game_.PlayNext();
    return;
  }
  // Back in the menus, with the load that brought us here finished.
  if (!inMatch_) return;
  inMatch_ = false;
  ++played_;
  if (request_.matches && std::max(played_, ended_) >= *request_.matches) {
    if (request_.quitAfterMatches) GetEngine().Quit();
    return;
  }
  game_.PlayNext();
}

}  // namespace kv
