// Contacts that only show or sound: the goal net's push when the ball flies
// into it, and the post's clang. Neither decides anything about a kick.
#pragma once

#include "engine/behaviour.h"
#include "engine/node.h"

namespace kv {

class Device;
class Game;
class Saver;
class SoundSource;

// On each of the net's trigger volumes ("NetTriggerBack", "NetTriggerLeft",
// "NetTriggerRight"): the first ball named "Ball" to enter one in a match
// pushes the net's cloth for a moment, scaled by its speed.
class ActivateNet : public Behaviour {
 public:
  ActivateNet(Game& game, NodeRef net) : game_(game), net_(net) {}
  void OnTriggerEnter(Node& other) override;

 private:
  Sequence HitNet(float speed);
  Game& game_;
  NodeRef net_;
};

// On a ball: hitting a post plays the post's clang and vibrates the device
// when the player allows vibration ("VibrationAllowed"). It remembers the
// touch for the kick's call-out until the next flight forgets it.
class BallCollision : public Behaviour {
 public:
  BallCollision(Saver& saver, Device& device, SoundSource& source) : saver_(saver), device_(device), source_(source) {}
  void OnCollisionEnter(const Collision& collision) override;
  bool TouchedPost() const { return touchedPost_; }
  void ForgetPost() { touchedPost_ = false; }

 private:
  bool touchedPost_ = false;
  Saver& saver_;
  Device& device_;
  SoundSource& source_;
};

}  // namespace kv
