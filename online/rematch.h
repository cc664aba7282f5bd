// The rematch offered on the game-over screen of an online match.
//
// Against a recorded opponent the other player is played by the game: it
// thinks (0.5 to 10 s), gives up one time in five, and otherwise asks to
// play again with the next record of the same player, fetched from the
// game server (GameRetrieve.php with the opponent's record id: up to three
// records joined by eight commas, queued, so two more rematches follow
// without asking again); it waits for the player's answer for its
// patience (6 to 25 s from the offer) and then gives up. Pressing rematch
// before the offer starts the rematch as soon as the offer arrives.
// Against a live opponent the request and the refusal travel as live
// messages ("RematchRequestedByOpponent", "RematchDeniedByOpponent", both
// with an empty text) and the rematch starts through the live session.
//
// Every LoadGame calls RematchReset (through the live session's seam),
// which stops the rematch's sequences and puts the screen back: speech
// "...", the button pressable.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/random.h"
#include "engine/sequence.h"
#include "platform/web.h"

namespace kv {

class Game;
class Matchmaking;

// The simulated opponent's three draws, in this order.
struct RematchDraws {
  float thinking = 0;     // 0.5 to 10 s before it answers
  float patience = 0;     // 6 to 25 s it waits after its offer
  float willingness = 0;  // 0 to 1; below kGiveUpBelow it gives up
};
inline constexpr float kGiveUpBelow = 0.2f;
RematchDraws DrawRematch(RandomStream& random);

// A rematch answer split into its records (empty pieces left out).
std::deque<std::string> SplitRematchRecords(std::string_view body);

// The game-over screen's elements the rematch drives.
inline constexpr std::string_view kGameOverRematch = "GameOverRematch";
inline constexpr std::string_view kGameOverSpeech = "GameOverSpeech";

class Rematch : public Behaviour {
 public:
  Rematch(Game& game, Matchmaking& matchmaking) : game_(game), matchmaking_(matchmaking) {}
  void OnAwake() override;
  void OnUpdate() override;

  // The match has ended (the settlement): the opponent's side of the
  // rematch begins.
  void RematchProcessBegan();
  // Every pressed button's name: "GameOverRematch" and "GameOverQuit".
  void RematchWasPressed(std::string_view name);
  // The opponent asks to play again with that record (empty: live).
  void RematchRequestedByOpponent(std::string record);
  void RematchDeniedByOpponent();
  void RematchStart(const std::string& record);
  // The screen back as it was, the rematch's sequences stopped.
  void RematchReset();
  // A new search forgets the last opponent's records.
  void ClearQueue() { data_.clear(); }

  // 0 no answer yet, 1 the opponent asks to play again, -1 it gave up.
  int Response() const { return response_; }
  bool WaitingForRematch() const { return waiting_; }
  const std::deque<std::string>& Queue() const { return data_; }
  // The draws of the last RematchProcessBegan (tests).
  const RematchDraws& LastDraws() const { return draws_; }
  // How many record requests were sent (tests).
  int Requests() const { return requests_; }
  // When set, the rematch button does nothing.
  bool waitForRematchCue = false;
  // The next RematchProcessBegan takes these instead of drawing (tests).
  std::optional<RematchDraws> nextDraws;

 private:
  Sequence ProcessBegan();
  Sequence RequestedByOpponent(std::string record);
  Sequence HideButton();
  bool IsLive() const;
  void SetSpeech(std::string text);
  void SetButtonInteractable(bool on);

  Game& game_;
  Matchmaking& matchmaking_;
  std::deque<std::string> data_;
  int response_ = 0;
  bool waiting_ = false;
  RematchDraws draws_;
  int requests_ = 0;
  std::shared_ptr<const WebRequest> request_;
  // The rematch is under way (a late refusal changes nothing).
  bool started_ = false;
  // The record the next frame starts the rematch with.
  std::optional<std::string> pendingStart_;
};

}  // namespace kv
