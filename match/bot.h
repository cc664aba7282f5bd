// A bot that plays a match like a person: through the platform's touch
// input, never by calling the kick itself.
//
// For each kick it waits a moment after the ball is back on its tee, puts
// a finger down, holds while the power meter fills, and flicks upwards
// with a sideways offset just as the meter peaks. It chooses the offset by
// predicting flights (sim/flight.h: a world of its own with the match's
// settings and solids, the ball's body copied from the scene) under the
// wind it sees: it leans into the wind as far as the prediction says.
//
// With boosts on, it also uses a boost in every match where one is open to
// it: it taps the boost's button, between kicks, as a person would (never
// calling the boost itself). It re-ignites a fire it has just lost, takes
// the power boost from far out and the no-wind boost in a strong wind, and
// with 15 s left takes whatever is still open.
//
// Its skill (0..1) sets how human it is: the delay before each kick, how
// far off the meter's peak it flicks, and how well it reads the wind and
// holds its aim, all drawn from the bot's own random stream, so a bot never
// changes the game's draws. At 1 it rarely misses from short range; what
// it cannot take out is the ball's own aim error (its accuracy stat).
#pragma once

#include <deque>
#include <memory>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "sim/flight.h"
#include "sim/launch.h"

namespace kv {

class Game;
class TouchScript;

class Bot : public Behaviour {
 public:
  Bot(Game& game, TouchScript& touches, float skill, int finger = 0);
  ~Bot() override;

  // After the frame's sequences and physics: the state the next frame's
  // input will meet.
  void OnLateUpdate() override;

  // The sideways swipe value (the kick's Power.x) that the bot's own flight
  // prediction says brings the ball to x = 0 at the goal line, for a kick
  // of forward power `forward` from the ball where it stands now.
  float PredictAim(float forward, float windScale = 1) const;
  // Where a ball launched now with this swipe value crosses the goal line
  // (x, y), by the bot's prediction.
  Vec2 PredictCrossing(float forward, float sideways, float windScale = 1) const;

  // The flight itself: `ball` (as DescribeBody gives it) launched with
  // `kick` through `air` (FlightPredictor); where it first is beyond the
  // goal line.
  using Air = FlightAir;
  Vec2 PredictCrossing(const BodyDesc& ball, KickVector kick, const Air& air) const;

  int KicksStarted() const { return kicksStarted_; }

  void SetUsesBoosts(bool on) { usesBoosts_ = on; }
  int BoostTaps() const { return boostTaps_; }
  // The boost kind the bot would tap now, or -1: what it sees of the
  // buttons (shown and pressable), the distance, the wind and the clock.
  int ChooseBoost() const;

 private:
  enum class Phase { Waiting, Reacting, Holding, Swiping, Tapping };

  // One touch event goes to the platform per frame, as a finger makes
  // them, whatever the platform does with several queued at once.
  struct Event {
    enum class Kind { Began, Moved, Ended } kind;
    Vec2 position;
  };
  void Queue(Event::Kind kind, Vec2 position);
  void SendOne();
  bool Busy() const;

  bool InPlay() const;
  float Gaussian();
  void PlanKick();
  void Flick();
  // Puts a finger on the kind's button and lifts it there; false when the
  // button is not on the screen.
  bool TapBoost(int kind);

  Game& game_;
  TouchScript& touches_;
  float skill_;
  int finger_;
  Phase phase_ = Phase::Waiting;
  double reactAt_ = 0;
  Vec2 start_;
  float sideways_ = 0;
  // Frames past the meter's peak to flick at (negative: before it).
  int offset_ = 0;
  int lateFrames_ = 0;
  bool triggered_ = false;
  bool watching_ = false;
  float lastMeter_ = 0;
  std::deque<Event> pending_;
  int kicksStarted_ = 0;
  bool usesBoosts_ = false;
  int boostTaps_ = 0;
  // The bot's own predictor, made at the first prediction with the
  // scene's physics settings and step.
  FlightPredictor& Predictor() const;
  mutable std::unique_ptr<FlightPredictor> predictor_;
};

}  // namespace kv
