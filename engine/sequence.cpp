#include "engine/sequence.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/clock.h"
#include "engine/log.h"

namespace kv {

namespace {
// Game time accumulates frame times in double; a wait of exactly n frames
// must not slip a frame through rounding.
constexpr double kTimeTolerance = 1e-6;
// A wait in steps of a duration that is a whole number of steps in decimal
// (0.3 s, 18 steps) must not become one more through rounding.
constexpr double kStepTolerance = 1e-4;
}  // namespace

void Sequence::promise_type::unhandled_exception() {
  // No exception leaves a behaviour: the sequence ends and the log says why.
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  if (entry && entry->sequencer) {
    entry->sequencer->LogFailure(*entry, what);
  }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

bool SequenceHandle::Running() const { return sequencer_ && sequencer_->Running(id_); }

namespace {
// The frame, or for a stepped sequence the rule step, it gives up.
std::uint64_t Now(const SequenceEntry& e) {
  const Clock& clock = e.sequencer->GetClock();
  return e.stepped ? clock.StepCount() : clock.FrameCount();
}
}  // namespace

void SequenceHandle::await_suspend(Sequence::Handle h) const {
  SequenceEntry& e = *h.promise().entry;
  e.wait = SequenceWait::Sequence;
  e.waitOn = id_;
  e.suspendedFrame = Now(e);
}

void NextFrame::await_suspend(Sequence::Handle h) const {
  SequenceEntry& e = *h.promise().entry;
  e.wait = SequenceWait::Frame;
  e.suspendedFrame = Now(e);
}

void Seconds::await_suspend(Sequence::Handle h) const {
  SequenceEntry& e = *h.promise().entry;
  e.wait = SequenceWait::Time;
  e.suspendedFrame = Now(e);
  e.wakeAt = e.sequencer->GetClock().Time() + seconds;
  if (e.stepped) {
    // Whole steps, at least one: the first step whose time is at least
    // `seconds` later.
    double steps = std::ceil(seconds * Clock::kRuleStepsPerSecond - kStepTolerance);
    e.wakeStep = e.suspendedFrame + static_cast<std::uint64_t>(std::max(steps, 1.0));
  }
}

void Until::await_suspend(Sequence::Handle h) {
  SequenceEntry& e = *h.promise().entry;
  e.wait = SequenceWait::Condition;
  e.suspendedFrame = Now(e);
  e.condition = std::move(condition);
}

Sequencer::~Sequencer() { StopEverything(); }

void Sequencer::LogFailure(const SequenceEntry& e, const std::string& what) {
  log_.Error("Sequence " + e.name + " ended by an exception: " + what);
}

SequenceHandle Sequencer::Start(const void* owner, std::string name, Sequence sequence, bool stepped) {
  Sequence::Handle h = sequence.Release();
  if (!h) return {};
  auto entry = std::make_unique<SequenceEntry>();
  entry->id = nextId_++;
  entry->owner = owner;
  entry->name = std::move(name);
  entry->handle = h;
  entry->sequencer = this;
  entry->stepped = stepped;
  h.promise().entry = entry.get();
  SequenceEntry& e = *entry;
  live_.emplace(e.id, &e);
  std::uint64_t id = e.id;
  entries_.push_back(std::move(entry));
  if (stepped && !clock_.InStep()) {
    e.wait = SequenceWait::FirstStep;  // begins at the next rule step
    return {this, id};
  }
  Step(e);  // may end it, and compaction may delete the entry
  return {this, id};
}

void Sequencer::Step(SequenceEntry& e) {
  e.wait = SequenceWait::None;
  e.condition = nullptr;
  e.running = true;
  ++iterating_;
  e.handle.resume();
  --iterating_;
  e.running = false;
  if (e.handle.done() || e.stopRequested) End(e);
  if (iterating_ == 0) Compact();
}

void Sequencer::End(SequenceEntry& e) {
  if (e.ended) return;
  e.ended = true;
  live_.erase(e.id);
  Sequence::Handle h = std::exchange(e.handle, {});
  e.condition = nullptr;
  // Destroying the frame runs the locals' destructors, which may start or
  // stop other sequences; the entry is already out of the live set.
  ++iterating_;
  h.destroy();
  --iterating_;
}

void Sequencer::Request(SequenceEntry& e) {
  if (e.ended) return;
  if (e.running) {
    e.stopRequested = true;  // ends at its next wait
  } else {
    End(e);
  }
}

void Sequencer::Stop(const void* owner, std::string_view name) {
  ++iterating_;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    SequenceEntry& e = *entries_[i];
    if (!e.ended && e.owner == owner && e.name == name) Request(e);
  }
  --iterating_;
  if (iterating_ == 0) Compact();
}

void Sequencer::StopAll(const void* owner) {
  ++iterating_;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    SequenceEntry& e = *entries_[i];
    if (!e.ended && e.owner == owner) Request(e);
  }
  --iterating_;
  if (iterating_ == 0) Compact();
}

void Sequencer::StopEverything() {
  ++iterating_;
  for (std::size_t i = 0; i < entries_.size(); ++i) Request(*entries_[i]);
  --iterating_;
  if (iterating_ == 0) Compact();
}

bool Sequencer::Ready(const SequenceEntry& e) const {
  if (e.ended || e.running) return false;
  switch (e.wait) {
    case SequenceWait::None: return false;
    case SequenceWait::FirstStep: return false;  // ResumeSteps begins it
    case SequenceWait::Sequence: return !Running(e.waitOn);
    default: break;
  }
  const std::uint64_t now = e.stepped ? clock_.StepCount() : clock_.FrameCount();
  if (now <= e.suspendedFrame) return false;
  switch (e.wait) {
    case SequenceWait::Frame: return true;
    case SequenceWait::Time:
      return e.stepped ? now >= e.wakeStep : clock_.Time() + kTimeTolerance >= e.wakeAt;
    case SequenceWait::Condition: return e.condition && e.condition();
    default: return false;
  }
}

void Sequencer::ResumeAll() { ResumePass(false); }

void Sequencer::ResumeSteps() {
  ++iterating_;
  // Those started outside a step begin first, in start order; what they
  // start runs at once.
  std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    SequenceEntry& e = *entries_[i];
    if (!e.ended && e.wait == SequenceWait::FirstStep) Step(e);
  }
  ResumePass(true);
  --iterating_;
  if (iterating_ == 0) Compact();
}

void Sequencer::ResumePass(bool stepped) {
  ++iterating_;
  // Sequences started during this pass ran already; they wait for the next.
  std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    SequenceEntry& e = *entries_[i];
    if (e.stepped == stepped && Ready(e)) Step(e);
  }
  // Sequences that wait on one that ended in this pass (after they were
  // visited) go on now, in the same frame (or step).
  for (bool progressed = true; progressed;) {
    progressed = false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      SequenceEntry& e = *entries_[i];
      if (e.stepped == stepped && e.wait == SequenceWait::Sequence && Ready(e)) {
        Step(e);
        progressed = true;
      }
    }
  }
  --iterating_;
  if (iterating_ == 0) Compact();
}

int Sequencer::Count(const void* owner, std::string_view name) const {
  int n = 0;
  for (const auto& [id, e] : live_) {
    if (e->owner == owner && e->name == name) ++n;
  }
  return n;
}

void Sequencer::Compact() {
  std::erase_if(entries_, [](const std::unique_ptr<SequenceEntry>& e) { return e->ended; });
}

}  // namespace kv
