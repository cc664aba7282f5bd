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
// when the player allows vibration ("VibrationAllowed").
class BallCollision : public Behaviour {
 public:
  BallCollision(Saver& saver, Device& device, SoundSource& source) : saver_(saver), device_(device), source_(source) {}
  void OnCollisionEnter(const Collision& collision) override;

 private:
  Saver& saver_;
  Device& device_;
  SoundSource& source_;
};

}  // namespace kv
