/*
 * Settles whether an online match is played again, through timed sequences that poll shared flags.
 * ProcessBegan acts for a recorded opponent and passes its next record to RequestedByOpponent,
 * where a live peer's request also arrives. The two sides meet in waiting_ (the player pressed)
 * and response_ (the opponent's answer), so either may come first. An agreed rematch passes
 * through pendingStart_ to OnUpdate, which calls RematchStart.
 */
#include "online/rematch.h"

#include <optional>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "match/game.h"
#include "match/live_session.h"
#include "match/menu_state.h"
#include "menus/loc.h"
#include "menus/menus.h"
#include "online/find_match.h"
#include "online/matchmaking.h"

namespace kv {

RematchDraws DrawRematch(RandomStream& random) {
  RematchDraws draws;
  // Separate statements keep the order in which the stream is read; swapping two would change the
  // values a seed gives.
  draws.thinking = random.Range(0.5f, 10.0f);
  draws.patience = random.Range(6.0f, 25.0f);
  draws.willingness = random.Range(0.0f, 1.0f);
  return draws;
}

std::deque<std::string> SplitRematchRecords(std::string_view body) {
  static constexpr std::string_view kSeparator = ",,,,,,,,";
  std::deque<std::string> records;
  while (!body.empty()) {
    const std::size_t at = body.find(kSeparator);
    // Without a further separator the piece is the whole rest. "A,,,,,,,,B" gives "A" and "B"; a
    // ninth comma would stay at the front of "B".
    std::string_view piece = body.substr(0, at);
    if (!piece.empty()) records.emplace_back(piece);
    if (at == std::string_view::npos) break;
    body.remove_prefix(at + kSeparator.size());
  }
  return records;
}

void Rematch::OnAwake() {
  On("ButtonWasPressed", [this](const Message& m) { RematchWasPressed(m.Text()); });
  // A live peer's answers.
  On("RematchRequestedByOpponent", [this](const Message& m) { RematchRequestedByOpponent(m.Text()); });
  On("RematchDeniedByOpponent", [this](const Message&) { RematchDeniedByOpponent(); });
}

void Rematch::OnUpdate() {
  // The start waits for the frame, outside the sequence that decided it:
  // the load it begins stops the rematch's sequences.
  if (!pendingStart_) return;
  // Moved to a local first: the load's RematchReset clears pendingStart_ while RematchStart still
  // holds a reference to the record.
  std::string record = std::move(*pendingStart_);
  pendingStart_.reset();
  RematchStart(record);
}

bool Rematch::IsLive() const {
  const MenuState& state = game_.State();
  return state.GameMode > 0 && !state.IsSim;
}

void Rematch::RematchProcessBegan() {
  Stop("RematchProcessBegan");
  Start("RematchProcessBegan", ProcessBegan());
}

Sequence Rematch::ProcessBegan() {
  MenuState& state = game_.State();
  response_ = 0;
  waiting_ = false;
  started_ = false;
  pendingStart_.reset();
  request_.reset();
  // Asked before the thinking time, so that the two overlap.
  if (state.IsSim && data_.empty()) {
    request_ = matchmaking_.RetrieveMore(state.NextMode, state.OpponentDatabaseID);
    ++requests_;
  }
  // Drawn ahead of the live check, so a live match advances the random stream too; preset draws
  // leave it untouched.
  draws_ = nextDraws ? *nextDraws : DrawRematch(GetRandom().Game());
  nextDraws.reset();
  if (IsLive()) co_return;
  GetLog().Info("Rematch: the opponent thinks " + FormatDouble(draws_.thinking) + " s, waits " +
                FormatDouble(draws_.patience) + " s after its offer" +
                (draws_.willingness < kGiveUpBelow ? ", and gives up" : ""));
  co_await Seconds(draws_.thinking);
  if (draws_.willingness < kGiveUpBelow) {
    RematchDeniedByOpponent();
    co_return;
  }
  if (data_.empty()) {
    // The records asked for above; an answer that does not come in the
    // search's own limit is as good as none.
    float waited = 0;
    // The limit counts from the end of the thinking: after 4 s of it, an answer that took 3 s
    // costs no further wait.
    while (request_ && !request_->done && waited < kSearchLimit) {
      co_await NextFrame();
      waited += DeltaTime();
    }
    if (request_ && request_->done && request_->error.empty()) data_ = SplitRematchRecords(request_->text);
    request_.reset();
    if (data_.empty()) {
      RematchDeniedByOpponent();
      co_return;
    }
  }
  std::string record = std::move(data_.front());
  data_.pop_front();
  Stop("RematchRequestedByOpponent");
  Start("RematchRequestedByOpponent", RequestedByOpponent(std::move(record)));
  float patience = 0;
  // With a patience of 6 s, a press at 5 s ends the loop and RequestedByOpponent hands over the
  // record.
  while (!waiting_ && patience < draws_.patience) {
    co_await NextFrame();
    patience += DeltaTime();
  }
  if (!waiting_) RematchDeniedByOpponent();
}

void Rematch::RematchRequestedByOpponent(std::string record) {
  Stop("RematchRequestedByOpponent");
  Start("RematchRequestedByOpponent", RequestedByOpponent(std::move(record)));
}

Sequence Rematch::RequestedByOpponent(std::string record) {
  response_ = 1;
  SetSpeech(game_.Links().loc.L("GO_PlayAgain"));
  while (!waiting_) co_await NextFrame();
  // The opponent may have given up during the wait; response_ is then -1 and a late press starts
  // nothing.
  if (response_ == 1) pendingStart_ = std::move(record);
}

void Rematch::RematchWasPressed(std::string_view name) {
  if (name == kGameOverRematch) {
    if (waiting_ || waitForRematchCue) return;
    // Releases the sequences that poll it, and blocks a second press in the frame before
    // HideButton acts.
    waiting_ = true;
    if (IsLive()) game_.Links().live.SendLive("RematchRequestedByOpponent", "");
    Stop("RematchHideButton");
    Start("RematchHideButton", HideButton());
  } else if (name == "GameOverQuit") {
    if (IsLive()) game_.Links().live.SendLive("RematchDeniedByOpponent", "");
  }
}

Sequence Rematch::HideButton() {
  co_await NextFrame();
  SetButtonInteractable(false);
}

void Rematch::RematchDeniedByOpponent() {
  // Once the rematch is under way a late "no" changes nothing.
  if (started_) return;
  game_.State().IsRematch = false;
  response_ = -1;
  SetSpeech(game_.Links().loc.L("GO_GiveUp"));
  SetButtonInteractable(false);
}

void Rematch::RematchStart(const std::string& record) {
  MenuState& state = game_.State();
  started_ = true;
  state.IsRematch = true;
  if (state.IsSim && !record.empty()) {
    if (StartMatch(game_, record)) return;
    // A record that cannot be read is an opponent that cannot come back.
    started_ = false;
    // started_ must be false by here, or the refusal would return at once and leave IsRematch set.
    RematchDeniedByOpponent();
    return;
  }
  game_.Links().live.FoundMatch("");
}

// The queued records stay, so the next rematch can do without a request.
void Rematch::RematchReset() {
  StopAll();
  request_.reset();
  pendingStart_.reset();
  started_ = false;
  response_ = 0;
  waiting_ = false;
  SetSpeech("...");
  SetButtonInteractable(true);
}

void Rematch::SetSpeech(std::string text) {
  // A missing node or text component makes this a no-op.
  Node* node = Menus::FindActiveOrInactive(game_.Links().menus.NewUi(), kGameOverSpeech);
  if (auto* t = node ? node->Get<ui::Text>() : nullptr) t->SetContent(std::move(text));
}

void Rematch::SetButtonInteractable(bool on) {
  Node* node = Menus::FindActiveOrInactive(game_.Links().menus.NewUi(), kGameOverRematch);
  if (auto* button = node ? node->Get<ui::Selectable>() : nullptr) button->SetInteractable(on);
}

}  // namespace kv
