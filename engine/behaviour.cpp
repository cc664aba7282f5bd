/*
 * Connects a behaviour to the engine's services and to the messages sent to its node. Services are
 * reached through node, scene and engine on each call, so the behaviour must already be on a node.
 * Sequences are handed to the sequencer with this behaviour as owner, which is how they are later
 * stopped or counted, while message handlers are kept here and run in the order registered.
 */
#include "engine/behaviour.h"

#include "engine/engine.h"

namespace kv {

Behaviour::~Behaviour() = default;

Engine& Behaviour::GetEngine() const { return GetNode().GetScene().GetEngine(); }
const Clock& Behaviour::GetClock() const { return GetEngine().GetClock(); }
Log& Behaviour::GetLog() const { return GetEngine().GetLog(); }
Random& Behaviour::GetRandom() const { return GetEngine().GetRandom(); }
double Behaviour::Time() const { return GetClock().Time(); }
float Behaviour::DeltaTime() const { return GetClock().DeltaTime(); }

SequenceHandle Behaviour::Start(std::string name, Sequence sequence) {
  // A destroyed behaviour starts nothing: nothing would stop it.
  if (Destroyed()) return {};
  return GetEngine().GetSequencer().Start(this, std::move(name), std::move(sequence));
}

SequenceHandle Behaviour::StartStepped(std::string name, Sequence sequence) {
  if (Destroyed()) return {};
  return GetEngine().GetSequencer().Start(this, std::move(name), std::move(sequence), true);
}

void Behaviour::Stop(std::string_view name) { GetEngine().GetSequencer().Stop(this, name); }

void Behaviour::StopAll() { GetEngine().GetSequencer().StopAll(this); }

int Behaviour::Running(std::string_view name) const {
  return GetEngine().GetSequencer().Count(this, name);
}

void Behaviour::On(std::string name, MessageHandler handler) {
  handlers_.emplace_back(std::move(name), std::move(handler));
}

bool Behaviour::Deliver(std::string_view name, const Message& arg) {
  bool handled = false;
  // A handler may register more handlers; they hear the next message.
  std::size_t count = handlers_.size();
  // Indexed on purpose: a handler that calls On may reallocate the vector, which would invalidate
  // iterators.
  for (std::size_t i = 0; i < count; ++i) {
    // Names may repeat, so the loop goes on after a match and runs every handler of that name.
    if (handlers_[i].first != name) continue;
    handled = true;
    MessageHandler handler = handlers_[i].second;  // survives re-registration
    try {
      handler(arg);
    } catch (const std::exception& e) {
      // A standard exception ends only its own handler: the rest still run, and the message still
      // counts as handled.
      GetLog().Error("Message " + std::string(name) + " failed: " + e.what());
    }
  }
  return handled;
}

}  // namespace kv
