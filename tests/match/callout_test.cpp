// The call-out of a judged kick in a real match: named from the judge's own
// result in the player's language, gone within a second, and left to the
// lesson in the tutorial's own kicks.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui.h"
#include "match/hud_names.h"
#include "tests/match/match_fixture.h"

namespace kv::match_test {
namespace {

std::string Shown(MatchGame& m, std::string_view box, std::string_view text) {
  Node* n = m.Element(box);
  if (!n || !n->ActiveSelf()) return "(hidden)";
  return m.Element(text)->Get<ui::Text>()->Content();
}

void Calm(Game& g) {
  for (const char* name : {"SwirlWind", "ExecuteSwirlWind"}) g.Stop(name);
  g.WindVector = {};
  g.WindStrength = 0;
}

TEST(CalloutMatchTest, AGoodAndAWideKickAreCalledOutAndFadeWithinASecond) {
  struct Case {
    const char* language;
    const char* good;
    const char* wideLeft;
    const char* wideRight;
  } cases[] = {
      {"English", "GOOD +1", "WIDE LEFT", "WIDE RIGHT"},
      {"Chinese", "命中 +1", "偏左", "偏右"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    MatchGame m({.mode = -1, .language = c.language});
    ASSERT_TRUE(m.PlayStarted());
    Game& g = m.GetGame();
    Calm(g);
    EXPECT_EQ(Shown(m, hud::kCallout, hud::kCalloutText), "(hidden)");

    g.MeterPower = 1;
    g.Kick({0, 0});  // straight and full from the first spot: good
    ASSERT_TRUE(m.RunUntil([&] { return g.ResultIn; }, 400));
    EXPECT_EQ(g.YourScore, 1);
    EXPECT_EQ(Shown(m, hud::kCallout, hud::kCalloutText), c.good);
    // Drawn over about 0.9 s: gone before a second has passed (60 frames).
    EXPECT_TRUE(m.RunUntil([&] { return !m.Element(hud::kCallout)->ActiveSelf(); }, 58));
    ASSERT_TRUE(m.RunUntil([&] { return !g.Kicked; }, 400));
    m.Frames(1);

    // Full power, pulled to either side: over the line outside an upright.
    for (auto [swipe, wide] : {std::pair{-200.0f, c.wideLeft}, std::pair{200.0f, c.wideRight}}) {
      g.MeterPower = 1;
      g.Kick({swipe, 0});
      ASSERT_TRUE(m.RunUntil([&] { return g.ResultIn; }, 400));
      EXPECT_EQ(Shown(m, hud::kCallout, hud::kCalloutText), wide) << "swipe " << swipe;
      ASSERT_TRUE(m.RunUntil([&] { return !g.Kicked; }, 400));
      m.Frames(1);
    }
    EXPECT_EQ(g.YourScore, 1);
  }
}

TEST(CalloutMatchTest, TheTutorialsOwnKicksGetNone) {
  MatchGame m({.mode = -9});
  ASSERT_TRUE(m.PlayStarted());
  Game& g = m.GetGame();
  g.MeterPower = 1;
  g.Kick({0, 0});
  bool shown = false;
  ASSERT_TRUE(m.RunUntil([&] {
    shown = shown || m.Element(hud::kCallout)->ActiveSelf();
    return g.ResultIn;
  }, 400));
  m.Frames(10);
  EXPECT_FALSE(shown || m.Element(hud::kCallout)->ActiveSelf());
}

}  // namespace
}  // namespace kv::match_test
