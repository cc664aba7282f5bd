// Timed sequences: when they run, how they stop, and what waiting means.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"

namespace kv {
namespace {

// Runs coroutine sequences in a real Engine and checks when each part of a body executes. A
// typical test starts a named sequence on an owner, advances the engine frame by frame, and then
// compares the trace or flags its body wrote. The part before the first wait runs inside Start,
// while StartStepped leaves even that to a later rule step. Names are counted and stopped per
// owner, and the lambda bodies write straight into the test's locals, so those must outlive the
// sequence's last resume.
constexpr float kFrame = 1.0f / 60.0f;

struct Owner : Behaviour {};

// Sets a flag when it goes out of scope: shows when a sequence's locals die.
struct Guard {
  // Must outlive the guard, since the destructor writes through it.
  bool* flag;
  ~Guard() { *flag = true; }
};

class SequenceTest : public ::testing::Test {
 protected:
  Engine engine;
  // Built from engine, so engine has to stay declared above it: members initialise in declaration
  // order.
  Owner& owner = engine.GetScene().CreateNode("Camera").Add<Owner>();
  std::vector<std::string> trace;

  // The tag is taken by value because the coroutine keeps its parameters across waits; a reference
  // to the caller's temporary would dangle after the first one. The last step and "end" are
  // written in the same resume, and with frames at 0 there is no wait at all, so the sequence
  // finishes inside Start.
  Sequence Steps(std::string tag, int frames) {
    trace.push_back(tag + " begin");
    for (int i = 0; i < frames; ++i) {
      co_await NextFrame();
      trace.push_back(tag + " " + std::to_string(i + 1));
    }
    trace.push_back(tag + " end");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
};

TEST_F(SequenceTest, RunsAtOnceUpToItsFirstWaitThenOncePerFrame) {
  owner.Start("A", Steps("a", 2));
  EXPECT_EQ(trace, (std::vector<std::string>{"a begin"}));
  Frames(1);
  EXPECT_EQ(trace.back(), "a 1");
  // The second frame overall finishes the sequence; the four after it show that nothing more is
  // written.
  Frames(5);
  EXPECT_EQ(trace, (std::vector<std::string>{"a begin", "a 1", "a 2", "a end"}));
  EXPECT_EQ(owner.Running("A"), 0);
}

TEST_F(SequenceTest, ResumesInStartOrderAfterThePerFrameHooks) {
  struct Hooked : Behaviour {
    std::vector<std::string>* trace;
    void OnUpdate() override { trace->push_back("update"); }
    void OnLateUpdate() override { trace->push_back("late"); }
  };
  Hooked& hooked = engine.GetScene().CreateNode("Hooked").Add<Hooked>();
  hooked.trace = &trace;
  // B starts before A, so the expected order can only come from starting, not from sorting by
  // name.
  owner.Start("B", Steps("b", 1));
  owner.Start("A", Steps("a", 1));
  // Drops the two "begin" lines, which Start wrote outside any frame.
  trace.clear();
  Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"update", "b 1", "b end", "a 1", "a end", "late"}));
}

// A name is a label, not a key: both "Meter" instances count towards Running, and one Stop ends
// the pair while "Other" keeps stepping.
TEST_F(SequenceTest, StartingARunningNameMakesASecondInstanceAndStopEndsEvery) {
  owner.Start("Meter", Steps("first", 10));
  owner.Start("Meter", Steps("second", 10));
  owner.Start("Other", Steps("other", 10));
  EXPECT_EQ(owner.Running("Meter"), 2);
  owner.Stop("Meter");
  EXPECT_EQ(owner.Running("Meter"), 0);
  trace.clear();
  Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"other 1"}));
}

// The other owner also has an "A", which shows that names are matched within one owner only.
TEST_F(SequenceTest, StopAllEndsOnlyThatOwnersSequences) {
  Owner& other = engine.GetScene().CreateNode("Other").Add<Owner>();
  owner.Start("A", Steps("a", 10));
  owner.Start("B", Steps("b", 10));
  other.Start("A", Steps("x", 10));
  owner.StopAll();
  EXPECT_EQ(owner.Running("A") + owner.Running("B"), 0);
  EXPECT_EQ(other.Running("A"), 1);
}

TEST_F(SequenceTest, AStoppedSequenceDestroysItsLocalsAtOnceAndNeverResumes) {
  bool destroyed = false;
  bool resumed = false;
  // The lambda must stay in a named variable while its sequence can still resume: the coroutine
  // reaches its captures through the closure object and does not copy them into its own frame.
  auto body = [&]() -> Sequence {
    Guard guard{&destroyed};
    co_await Seconds(100);
    resumed = true;
  };
  owner.Start("Long", body());
  EXPECT_FALSE(destroyed);
  owner.Stop("Long");
  EXPECT_TRUE(destroyed);
  Frames(3);
  EXPECT_FALSE(resumed);
}

TEST_F(SequenceTest, SecondsCountGameTimeAcrossUnevenFrames) {
  std::vector<double> wokeAt;
  auto body = [&](double seconds) -> Sequence {
    co_await Seconds(seconds);
    wokeAt.push_back(engine.GetClock().Time());
  };
  owner.Start("Wait", body(0.5));
  // These add up to 0.45 s, just short of the 0.5 s wait. The 0.6 s frame after them takes the
  // clock to 1.05, and that is the time recorded: a wait ends on the first frame at or past its
  // due time, not at the exact moment.
  for (float dt : {0.1f, 0.3f, 0.05f}) {
    engine.Tick(dt);
    EXPECT_TRUE(wokeAt.empty()) << "woke early at " << engine.GetClock().Time();
  }
  engine.Tick(0.6f);
  ASSERT_EQ(wokeAt.size(), 1u);
  EXPECT_NEAR(wokeAt[0], 1.05, 1e-6);

  // At a steady 60 frames a second, one second is exactly 60 frames.
  std::uint64_t startFrame = engine.GetClock().FrameCount();
  owner.Start("Wait", body(1.0));
  while (wokeAt.size() < 2) engine.Tick(kFrame);
  EXPECT_EQ(engine.GetClock().FrameCount() - startFrame, 60u);
}

TEST_F(SequenceTest, GameTimeStandsStillWhilePaused) {
  bool woke = false;
  auto body = [&]() -> Sequence {
    co_await Seconds(0.1);
    woke = true;
  };
  owner.Start("Wait", body());
  engine.GetClock().SetPaused(true);
  // Thirty frames would be 0.5 s of running time, five times the wait.
  Frames(30);
  EXPECT_FALSE(woke);
  engine.GetClock().SetPaused(false);
  // Six frames of 1/60 s make up the whole 0.1 s, so none of the paused frames counted towards it.
  Frames(6);
  EXPECT_TRUE(woke);
}

TEST_F(SequenceTest, UntilIsCheckedOnLaterFramesOnly) {
  bool ready = true;
  int steps = 0;
  auto body = [&]() -> Sequence {
    co_await Until([&] { return ready; });
    ++steps;
    // Cleared in the same resume that passed the first wait, so the second one has to hold until
    // the test sets the flag again.
    ready = false;
    co_await Until([&] { return ready; });
    ++steps;
  };
  owner.Start("Until", body());
  EXPECT_EQ(steps, 0);  // never passes within the frame that waits
  Frames(1);
  EXPECT_EQ(steps, 1);
  Frames(5);
  EXPECT_EQ(steps, 1);
  ready = true;
  Frames(1);
  EXPECT_EQ(steps, 2);
}

TEST_F(SequenceTest, SequencesStartAndStopOthersFromInside) {
  auto starter = [&]() -> Sequence {
    owner.Start("Child", Steps("child", 3));  // runs at once, inside this call
    trace.push_back("after start");
    co_await NextFrame();
    owner.Stop("Child");
    trace.push_back("stopped child");
    // The new instance writes "again begin" at once, but its first wait lasts until the next
    // frame, so "again 1" is absent from this frame's trace.
    owner.Start("Child", Steps("again", 1));
  };
  owner.Start("Parent", starter());
  EXPECT_EQ(trace, (std::vector<std::string>{"child begin", "after start"}));
  Frames(1);
  // The parent comes first in start order: it stops the child before the
  // child's turn, so the child never reaches its first step.
  EXPECT_EQ(trace, (std::vector<std::string>{"child begin", "after start", "stopped child", "again begin"}));
  Frames(1);
  EXPECT_EQ(trace.back(), "again end");
  EXPECT_EQ(owner.Running("Child"), 0);
}

TEST_F(SequenceTest, ASequenceThatStopsItselfRunsOnToItsNextWaitAndEndsThere) {
  bool destroyed = false;
  auto body = [&]() -> Sequence {
    Guard guard{&destroyed};
    co_await NextFrame();
    // A running body cannot be destroyed under itself. Stop only marks the end here: the line
    // after it still runs, and the guard dies at the next wait.
    owner.Stop("Self");
    trace.push_back("after stop");
    co_await NextFrame();
    trace.push_back("never");
  };
  owner.Start("Self", body());
  Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"after stop"}));
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(owner.Running("Self"), 0);
  Frames(2);
  EXPECT_EQ(trace.size(), 1u);
}

TEST_F(SequenceTest, StoppingItselfBeforeItsFirstWaitEndsItThere) {
  auto body = [&]() -> Sequence {
    owner.Stop("Self");
    co_await NextFrame();
    trace.push_back("never");
  };
  owner.Start("Self", body());
  // Already 0 when Start returns, as the body stopped itself during that call.
  EXPECT_EQ(owner.Running("Self"), 0);
  Frames(2);
  EXPECT_TRUE(trace.empty());
}

// The parent started first, yet it resumes after the child's end in the same pass, so a waiter is
// not held back to its own turn in the next frame.
TEST_F(SequenceTest, WaitingOnASequence) {
  auto parent = [&]() -> Sequence {
    co_await owner.Start("Child", Steps("child", 2));
    trace.push_back("parent goes on");
  };
  owner.Start("Parent", parent());
  Frames(1);
  EXPECT_EQ(trace.back(), "child 1");
  Frames(1);
  // The child ends in this frame's pass; its waiter goes on in the same frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"child begin", "child 1", "child 2", "child end", "parent goes on"}));
}

TEST_F(SequenceTest, WaitingOnAStoppedSequenceGoesOnAsIfItHadFinished) {
  auto parent = [&]() -> Sequence {
    co_await owner.Start("Child", Steps("child", 100));
    trace.push_back("parent goes on");
  };
  owner.Start("Parent", parent());
  Frames(2);
  owner.Stop("Child");
  Frames(1);
  EXPECT_EQ(trace.back(), "parent goes on");
}

TEST_F(SequenceTest, WaitingOnAFinishedSequenceGoesOnAtOnce) {
  auto parent = [&]() -> Sequence {
    // With no frames to wait for, the child is finished before the handle is returned. Waiting on
    // it does not suspend, so the parent's line appears without a single Tick.
    SequenceHandle quick = owner.Start("Quick", Steps("quick", 0));
    co_await quick;
    trace.push_back("parent goes on");
    co_await NextFrame();
  };
  owner.Start("Parent", parent());
  EXPECT_EQ(trace, (std::vector<std::string>{"quick begin", "quick end", "parent goes on"}));
}

TEST_F(SequenceTest, AnExceptionEndsTheSequenceWithAnErrorLine) {
  engine.GetLog().SetCapture(true);
  engine.GetLog().SetQuiet(true);
  auto body = [&]() -> Sequence {
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  owner.Start("Throws", body());
  // The throw happens inside the first Tick and does not escape it; the second shows that the
  // engine still runs. The error line is looked up by the sequence's name.
  Frames(2);
  EXPECT_EQ(owner.Running("Throws"), 0);
  EXPECT_TRUE(engine.GetLog().Contains("Throws", LogLevel::Error));
}

// A stepped sequence counts rule steps whatever the frames: started from a
// frame it begins at the next step, and its waits are whole steps.
TEST_F(SequenceTest, SteppedSequencesRunOnTheRuleStepAtAnyFrameRate) {
  // These rates give two rule steps a frame, one, and less than one.
  for (float frameTime : {1.0f / 30, 1.0f / 60, 1.0f / 144}) {
    Engine e;
    Owner& o = e.GetScene().CreateNode("Camera").Add<Owner>();
    std::vector<std::uint64_t> steps;
    auto record = [&]() -> Sequence {
      steps.push_back(e.GetClock().StepCount());
      co_await NextFrame();
      steps.push_back(e.GetClock().StepCount());
      co_await Seconds(0.3);  // 18 steps
      steps.push_back(e.GetClock().StepCount());
      // Inside a stepped sequence the owner's time and delta follow the 60-a-second rule step, not
      // the frame that happens to run it.
      EXPECT_DOUBLE_EQ(o.Time(), static_cast<double>(steps.back()) / 60);
      EXPECT_FLOAT_EQ(o.DeltaTime(), Clock::kRuleStep);
    };
    e.Tick(frameTime);
    std::uint64_t before = e.GetClock().StepCount();
    o.StartStepped("Record", record());
    EXPECT_TRUE(steps.empty()) << "not before the next step";
    EXPECT_EQ(o.Running("Record"), 1);
    // Even at 144 frames a second this is about 83 steps, well past the 20 needed.
    for (int i = 0; i < 200; ++i) e.Tick(frameTime);
    ASSERT_EQ(steps.size(), 3u) << frameTime;
    EXPECT_EQ(steps[0], before + 1) << frameTime;
    EXPECT_EQ(steps[1], before + 2) << frameTime;
    EXPECT_EQ(steps[2], before + 20) << frameTime;
  }
  // Stopped before its first step, it never runs.
  bool ran = false;
  auto mark = [&]() -> Sequence {
    ran = true;
    // Makes the lambda a coroutine; without it the body would be an ordinary function.
    co_return;
  };
  owner.StartStepped("Mark", mark());
  owner.Stop("Mark");
  Frames(2);
  EXPECT_FALSE(ran);
}

TEST_F(SequenceTest, DestroyingTheOwnerEndsItsSequences) {
  Node& node = engine.GetScene().CreateNode("Temporary");
  Owner& temporary = node.Add<Owner>();
  bool destroyed = false;
  auto body = [&]() -> Sequence {
    Guard guard{&destroyed};
    for (;;) co_await NextFrame();
  };
  temporary.Start("Forever", body());
  // The sequences end inside this call, but the node lasts until the frame ends, so its reference
  // may be used only before the next Tick.
  engine.GetScene().Destroy(node);
  EXPECT_TRUE(destroyed);  // the node itself goes at the end of the frame
  EXPECT_EQ(node.ComponentCount(), 1u);
  Frames(1);
  EXPECT_EQ(engine.GetSequencer().Count(), 0);
}

}  // namespace
}  // namespace kv
