// The replay of a recorded opponent: waits per entry, looping from the
// second entry, and the end at an entry that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "match/replay.h"

namespace kv {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Owner : Behaviour {};

struct Played {
  double time;
  std::string what;
};

class ReplayTest : public ::testing::Test {
 protected:
  Engine engine;
  // The members are built in order, so engine must stay above owner, which lives in its scene.
  Owner& owner = engine.GetScene().CreateNode("Camera").Add<Owner>();
  std::vector<Played> played;

  void Replay(std::string_view log) {
    ReplayTarget target{
        [this](const std::string& payload) { played.push_back({owner.Time(), "kick " + payload}); },
        [this](int boost) { played.push_back({owner.Time(), "boost " + std::to_string(boost)}); },
    };
    owner.Start("SimMatch", ReplayMatchAction(ParseMatchAction(log), target, engine.GetLog()));
  }
  void Seconds(double s) {
    // Time moves only through these ticks, so 15 s of replay need no real waiting.
    for (int i = 0; i < static_cast<int>(s / kFrame); ++i) engine.Tick(kFrame);
  }
};

TEST_F(ReplayTest, PlaysEachEntryAfterItsWaitThenRepeatsFromTheSecond) {
  Replay("2.5,-1.2,612,,.75,Boost,1,,3.4,0,587.3");
  Seconds(15);
  const std::vector<std::string> order = {"kick -1.2,612", "boost 1", "kick 0,587.3",
                                          "boost 1",       "kick 0,587.3", "boost 1"};
  // The six entries take about 11.6 s of the 15, and a seventh may fall inside them.
  ASSERT_GE(played.size(), order.size());
  // Each wait is kept to within a frame; a new pass starts one frame later.
  const double waits[] = {2.5, 0.75, 3.4, 0.75 + kFrame, 3.4, 0.75 + kFrame};
  double before = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(played[i].what, order[i]) << i;
    double gap = played[i].time - before;
    EXPECT_GE(gap, waits[i] - 1e-6) << i;
    EXPECT_LE(gap, waits[i] + kFrame + 1e-6) << i;
    before = played[i].time;
  }
  // The loop has no end of its own; Stop by name ends it, and the count stays the same afterwards.
  EXPECT_EQ(owner.Running("SimMatch"), 1);
  owner.Stop("SimMatch");
  std::size_t count = played.size();
  Seconds(10);
  EXPECT_EQ(played.size(), count);
}

// The two readable entries are played once and not repeated, and the good entry after the bad one
// is not reached. The warning counts entries from 1, so "x,4,5" is entry 3.
TEST_F(ReplayTest, EndsAtAnEntryItCannotRead) {
  engine.GetLog().SetCapture(true);
  engine.GetLog().SetQuiet(true);
  Replay("1,2,3,,.5,Boost,2,,x,4,5,,1,6,7");
  Seconds(10);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].what, "kick 2,3");
  EXPECT_EQ(played[1].what, "boost 2");
  EXPECT_EQ(owner.Running("SimMatch"), 0);
  EXPECT_TRUE(engine.GetLog().Contains("entry 3 (x,4,5)", LogLevel::Warning));
}

// Repeats begin at the second entry, so with one entry there is nothing to loop over.
TEST_F(ReplayTest, ASingleEntryIsPlayedOnce) {
  Replay("1,2,3");
  Seconds(10);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].what, "kick 2,3");
}

}  // namespace
}  // namespace kv
