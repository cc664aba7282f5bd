// Behaviours: components with hooks, timed sequences and message handlers.
//
// Hooks run only while the behaviour is enabled and its node is active in
// the hierarchy; OnStart runs once, at the start of the first frame in which
// that holds, before the behaviour's first OnUpdate. Message handlers and
// pause/focus hooks are called whatever the flags say.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/message.h"
#include "engine/sequence.h"

namespace kv {

class Clock;
class Engine;
class Log;
class Node;
class Random;
struct Collision;

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnFixedUpdate() {}
  // After every per-frame hook, sequence and physics step of the frame.
  virtual void OnLateUpdate() {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnFocus(bool /*focused*/) {}
  // After the physics step in which a body entered a trigger on this node,
  // or this node's body entered a trigger: `other` is the other node.
  virtual void OnTriggerEnter(Node& /*other*/) {}
  // After the physics step in which this node's body began touching
  // another (engine/physics.h).
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

  // Timed sequences owned by this behaviour (see engine/sequence.h): per
  // frame, for what is only drawn...
  SequenceHandle Start(std::string name, Sequence sequence);
  // ...or on the rule step, for what decides a match. Stop, StopAll and
  // Running cover both.
  SequenceHandle StartStepped(std::string name, Sequence sequence);
  void Stop(std::string_view name);
  void StopAll();
  // Running instances of that name.
  int Running(std::string_view name) const;

  // Registers a handler of a named message sent to this behaviour's node.
  void On(std::string name, MessageHandler handler);
  // Calls this behaviour's handlers of `name`; returns whether there was one.
  bool Deliver(std::string_view name, const Message& arg);

  bool Started() const { return started_; }

  Engine& GetEngine() const;
  const Clock& GetClock() const;
  Log& GetLog() const;
  Random& GetRandom() const;
  // Game time now, and the frame time of this frame (inside a rule step:
  // the step's time and length).
  double Time() const;
  float DeltaTime() const;

 private:
  friend class Scene;
  bool started_ = false;
  std::vector<std::pair<std::string, MessageHandler>> handlers_;
};

}  // namespace kv
