// Timed sequences: C++20 coroutines owned by a behaviour.
//
//   Sequence Fade(float speed) {
//     while (alpha > 0) { alpha -= speed * DeltaTime(); co_await NextFrame(); }
//   }
//   Start("Fade", Fade(2));        // runs at once up to its first wait
//   co_await Start("Fade", ...);   // inside a sequence: wait for it to end
//   Stop("Fade");                  // every running instance of that name
//
// Rules:
// - A started sequence runs at once, inside the call that starts it, up to
//   its first wait. After that it is resumed at most once per frame, after
//   the per-frame hooks, in start order.
// - Starting a name that is running makes a second instance.
// - A stopped sequence never resumes; its frame (and its locals) is
//   destroyed at once. A sequence that is stopped while it runs (it stopped
//   itself, or something it called did) runs on to its next wait and ends
//   there, never resuming.
// - Waiting on a sequence that ends (finishes or is stopped) goes on in the
//   same frame's resume pass; waiting on one that has already ended goes on
//   at once.
// - NextFrame, Seconds and Until always give up the rest of the frame;
//   Seconds(t) resumes in the first frame whose game time is at least t
//   later, Until(f) in the first later frame where f() is true.
//
// Stepped sequences (StartStepped) are what decide a match: they run on the
// rule step (engine/clock.h), 60 a second whatever the frame rate, and every
// rule above holds with "rule step" for "frame": NextFrame waits one step,
// Seconds(t) counts whole steps (the first step at least t later), and
// inside them Time() and DeltaTime() are the step's. One started during a
// rule step runs at once; one started anywhere else (a frame's hooks, a
// message, a click) first runs at the start of the next rule step, before
// the stepped sequences already running, in the order they were started:
// so an input that arrives with a frame takes effect at the next step.
// Per-frame sequences are for what is only drawn.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kv {

class Clock;
class Log;
class Sequencer;
struct SequenceEntry;

class Sequence {
 public:
  struct promise_type {
    SequenceEntry* entry = nullptr;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  // Hands the coroutine to the sequencer, which then owns it.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

enum class SequenceWait { None, Frame, Time, Condition, Sequence, FirstStep };

struct SequenceEntry {
  std::uint64_t id = 0;
  const void* owner = nullptr;
  std::string name;
  Sequence::Handle handle;
  Sequencer* sequencer = nullptr;

  // Runs on the rule step rather than the frame.
  bool stepped = false;
  SequenceWait wait = SequenceWait::None;
  // The frame (or, stepped, the rule step) it last gave up.
  std::uint64_t suspendedFrame = 0;
  double wakeAt = 0;
  std::uint64_t wakeStep = 0;
  std::function<bool()> condition;
  std::uint64_t waitOn = 0;

  bool running = false;
  bool stopRequested = false;
  bool ended = false;
};

// A started sequence, by id: it never dangles. Awaiting it inside another
// sequence waits until it ends.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  SequenceHandle(Sequencer* sequencer, std::uint64_t id) : sequencer_(sequencer), id_(id) {}

  std::uint64_t Id() const { return id_; }
  bool Running() const;

  bool await_ready() const { return !Running(); }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const {}

 private:
  Sequencer* sequencer_ = nullptr;
  std::uint64_t id_ = 0;
};

struct NextFrame {
  bool await_ready() const { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const {}
};

struct Seconds {
  explicit Seconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const {}
};

struct Until {
  explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return false; }
  void await_suspend(Sequence::Handle h);
  void await_resume() const {}
};

class Sequencer {
 public:
  Sequencer(const Clock& clock, Log& log) : clock_(clock), log_(log) {}
  ~Sequencer();
  Sequencer(const Sequencer&) = delete;
  Sequencer& operator=(const Sequencer&) = delete;

  SequenceHandle Start(const void* owner, std::string name, Sequence sequence, bool stepped = false);
  // Every running instance of `name` started by `owner`.
  void Stop(const void* owner, std::string_view name);
  void StopAll(const void* owner);
  void StopEverything();
  // Resumes every per-frame sequence whose wait is over; once per frame.
  void ResumeAll();
  // One rule step: the stepped sequences started since the last one begin,
  // then every stepped sequence whose wait is over resumes.
  void ResumeSteps();

  bool Running(std::uint64_t id) const { return live_.contains(id); }
  // Running instances of `name` started by `owner`.
  int Count(const void* owner, std::string_view name) const;
  int Count() const { return static_cast<int>(live_.size()); }

  const Clock& GetClock() const { return clock_; }
  void LogFailure(const SequenceEntry& e, const std::string& what);

 private:
  bool Ready(const SequenceEntry& e) const;
  void ResumePass(bool stepped);
  void Step(SequenceEntry& e);
  void End(SequenceEntry& e);
  void Request(SequenceEntry& e);
  void Compact();

  const Clock& clock_;
  Log& log_;
  std::uint64_t nextId_ = 1;
  int iterating_ = 0;
  // Start order; entries stay put (pointers stable) until compaction.
  std::vector<std::unique_ptr<SequenceEntry>> entries_;
  std::unordered_map<std::uint64_t, SequenceEntry*> live_;
};

}  // namespace kv
