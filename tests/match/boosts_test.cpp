// The boosts: their rules by table, and in a headless match the presses,
// both sides' boosts with their effects on the kick, the wind and the fire,
// the replay's swap, the tutorial, the end of play, the level-up gift, and
// the bot that taps a boost in its match.
#include <gtest/gtest.h>


#include "career/experience.h"
#include "engine/physics.h"
#include "match/boost_rules.h"
#include "match/hud_names.h"
#include "storage/saver.h"
#include "match/saver_ints.h"
#include "support/program_run.h"
#include "tests/match/match_fixture.h"

namespace kv::match_test {
namespace {

constexpr int kNoWind = BoostKind::kNoWind, kPower = BoostKind::kPower, kReignite = BoostKind::kReignite;

// --- The rules -------------------------------------------------------------

TEST(BoostRulesTest, WhenAKindCanBeUsedAndPressed) {
  struct Case {
    int kind;
    bool kicked, canReignite, usable;
  } cases[] = {
      {kNoWind, false, false, true},   {kPower, false, false, true},     {kReignite, false, false, false},
      {kReignite, false, true, true},  {kNoWind, true, false, false},    {kReignite, true, true, false},
      {-1, false, true, false},        {3, false, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoostUsableNow(c.kind, c.kicked, c.canReignite), c.usable) << c.kind << c.kicked << c.canReignite;
  }
  // Pressable only with nothing against it.
  EXPECT_TRUE(BoostButtonPressable(true, false, false, false));
  EXPECT_FALSE(BoostButtonPressable(false, false, false, false));
  EXPECT_FALSE(BoostButtonPressable(true, true, false, false));
  EXPECT_FALSE(BoostButtonPressable(true, false, true, false));
  EXPECT_FALSE(BoostButtonPressable(true, false, false, true));
  // A press counts only in play.
  EXPECT_TRUE(BoostPressCounts(true, false, false));
  EXPECT_FALSE(BoostPressCounts(true, true, false));
  EXPECT_FALSE(BoostPressCounts(true, false, true));
}

TEST(BoostRulesTest, AReplayedOpponentCannotTakeTheKindThePlayerUsed) {
  const BoostFlags none{}, usedNoWind{true, false, false}, usedPower{false, true, false},
      usedReignite{false, false, true}, usedBoth{true, true, false};
  struct Case {
    int kind;
    bool replay;
    BoostFlags usedByYou;
    std::optional<int> takes;
  } cases[] = {
      {kPower, true, none, kPower},
      {kPower, true, usedPower, kNoWind},
      {kNoWind, true, usedNoWind, kPower},
      {kReignite, true, usedReignite, std::nullopt},
      {kPower, true, usedBoth, std::nullopt},
      {kReignite, true, usedPower, kReignite},
      // A live opponent's boost is taken as it comes.
      {kPower, false, usedPower, kPower},
      {kReignite, false, usedReignite, kReignite},
      {3, true, none, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpponentBoostKind(c.kind, c.replay, c.usedByYou), c.takes) << c.kind << " replay " << c.replay;
  }
  // The badges fly except for a kind the player used, in a live match of mode 2 up.
  EXPECT_TRUE(AnimateBoost(1, false, true));
  EXPECT_TRUE(AnimateBoost(5, true, true));
  EXPECT_TRUE(AnimateBoost(5, false, false));
  EXPECT_FALSE(AnimateBoost(2, false, true));
}

// --- In a match ------------------------------------------------------------

int Count(MatchGame& m, int kind) { return m.App().GetSaver().GetInt(BoostCountKey(kind)); }

// A press comes with a frame and counts, or not, at that frame's rule step.
void PressOnly(MatchGame& m, int kind) { m.GetGame().ButtonWasPressed(hud::Indexed(hud::kBoostButtonPrefix, kind)); }
void Press(MatchGame& m, int kind) {
  PressOnly(m, kind);
  m.Frames(1);
}

bool Shown(MatchGame& m, std::string_view name) {
  Node* n = m.Element(name);
  return n && n->ActiveInHierarchy();
}

bool ButtonOpen(MatchGame& m, int kind) {
  Node* n = m.Element(hud::Indexed(hud::kBoostButtonPrefix, kind));
  auto* b = n ? n->Get<ui::Button>() : nullptr;
  return b && b->IsInteractable();
}

// The wind held where it is (the cycle and its turn stopped).
void HoldWind(Game& g, Vec2 wind, int strength) {
  for (const char* name : {"SwirlWind", "ExecuteSwirlWind"}) g.Stop(name);
  g.WindVector = wind;
  g.WindStrength = strength;
}

// Kicks the player's ball and runs until it is back on its tee, and one
// frame more for what waits on that.
void KickAndWaitForTheBall(MatchGame& m, Vec2 swipe = {}) {
  Game& g = m.GetGame();
  g.Kick(swipe);
  ASSERT_TRUE(m.RunUntil([&] { return !g.Kicked; }, 400));
  m.Frames(1);
}

std::vector<nlohmann::json> Boosts(MatchGame& m, const std::string& side) {
  std::vector<nlohmann::json> out;
  for (const auto& e : m.EventsOf("boost")) {
    if (e["side"] == side) out.push_back(e);
  }
  return out;
}

TEST(BoostMatchTest, OnePerMatchCountedSavedAndRecorded) {
  MatchGame m({.mode = -1});
  ASSERT_TRUE(m.PlayStarted());
  Game& g = m.GetGame();
  EXPECT_EQ(Count(m, kPower), BoostCounts::kFirstLaunch);
  for (int k : {kNoWind, kPower}) EXPECT_TRUE(ButtonOpen(m, k)) << k;
  EXPECT_FALSE(ButtonOpen(m, kReignite));  // no fire lost yet

  // Two presses in one frame: the first is the match's boost.
  PressOnly(m, kPower);
  PressOnly(m, kNoWind);
  EXPECT_FALSE(g.BoostActive[kPower]);  // not before the step
  m.Frames(1);
  EXPECT_TRUE(g.BoostActive[kPower]);
  EXPECT_FALSE(g.BoostUsed[kNoWind]);
  EXPECT_TRUE(g.YouBoostedThisMatch);
  for (int k = 0; k < BoostKind::kCount; ++k) EXPECT_FALSE(ButtonOpen(m, k)) << k;
  Press(m, kNoWind);
  EXPECT_FALSE(g.BoostUsed[kNoWind]);

  EXPECT_EQ(Count(m, kPower), BoostCounts::kFirstLaunch - 1);
  EXPECT_EQ(Count(m, kNoWind), BoostCounts::kFirstLaunch);
  // Saved at once: the file read afresh has it.
  Saver reread(m.GetEngine());
  EXPECT_EQ(reread.GetInt(BoostCountKey(kPower)), BoostCounts::kFirstLaunch - 1);
  const std::string& log = m.State().Record.Action();
  EXPECT_EQ(log.substr(log.find(',')), ",Boost,1") << log;
  ASSERT_EQ(Boosts(m, "you").size(), 1u);
  EXPECT_EQ(Boosts(m, "you")[0]["kind"], kPower);

  // The next match has its own boost.
  g.LoadGame(-1);
  ASSERT_TRUE(m.RunUntil([&] { return g.HoldAction; }, 200));
  ASSERT_TRUE(m.PlayStarted());
  EXPECT_FALSE(g.YouBoostedThisMatch);
  EXPECT_FALSE(g.BoostActive[kPower]);
  Press(m, kNoWind);
  EXPECT_TRUE(g.BoostActive[kNoWind]);
}

TEST(BoostMatchTest, AKindTheOpponentUsedFirstIsClosedAndCrossed) {
  MatchGame m({.mode = -1});
  ASSERT_TRUE(m.PlayStarted());
  Game& g = m.GetGame();
  Node& camera = g.GetNode();
  // What no device writes is dropped.
  for (const char* bad : {"x", "3", "-1", ""}) camera.Send("ReceiveBoostOpp", std::string(bad));
  m.Frames(1);
  EXPECT_TRUE(Boosts(m, "opp").empty());

  camera.Send("ReceiveBoostOpp", std::string("0"));
  m.Frames(1);
  EXPECT_TRUE(g.BoostUsedOpp[kNoWind]);
  EXPECT_TRUE(g.BoostActiveOpp[kNoWind]);
  EXPECT_TRUE(Shown(m, hud::Indexed(hud::kBoostCrossPrefix, 0)));
  EXPECT_FALSE(ButtonOpen(m, kNoWind));
  Press(m, kNoWind);
  EXPECT_FALSE(g.BoostUsed[kNoWind]);
  EXPECT_EQ(Count(m, kNoWind), BoostCounts::kFirstLaunch);
  // The other kinds stay open.
  EXPECT_TRUE(ButtonOpen(m, kPower));
  Press(m, kPower);
  EXPECT_TRUE(g.BoostUsed[kPower]);
  EXPECT_FALSE(Shown(m, hud::Indexed(hud::kBoostCrossPrefix, 1)));
}

TEST(BoostMatchTest, NothingWhileTheBallFliesAndReigniteOnlyAfterAMissUntilTheNextKick) {
  MatchGame m({.mode = -1});
  ASSERT_TRUE(m.PlayStarted());
  Game& g = m.GetGame();
  HoldWind(g, {}, 0);
  g.Kick({});
  m.Frames(1);
  for (int k = 0; k < BoostKind::kCount; ++k) EXPECT_FALSE(ButtonOpen(m, k)) << k;
  Press(m, kPower);
  EXPECT_FALSE(g.BoostUsed[kPower]);
  ASSERT_TRUE(m.RunUntil([&] { return !g.Kicked; }, 400));
  m.Frames(1);
  EXPECT_TRUE(ButtonOpen(m, kPower));

  // On fire, a miss puts it out and opens the re-ignite boost ...
  g.Fire(true, true);
  m.Frames(1);
  EXPECT_FALSE(ButtonOpen(m, kReignite));
  KickAndWaitForTheBall(m, {3000, 0});
  EXPECT_FALSE(g.YourFireShown());
  m.Frames(1);
  EXPECT_TRUE(ButtonOpen(m, kReignite));
  // ... until the next kick.
  KickAndWaitForTheBall(m, {3000, 0});
  m.Frames(1);
  EXPECT_FALSE(ButtonOpen(m, kReignite));

  // Used in time, it lights the fire at once, and the next good kick scores 2.
  g.Fire(true, true);
  KickAndWaitForTheBall(m, {3000, 0});
  m.Frames(1);
  ASSERT_TRUE(ButtonOpen(m, kReignite));
  Press(m, kReignite);
  EXPECT_TRUE(g.YourFireShown());
  int before = g.YourScore;
  g.MeterPower = 1;
  KickAndWaitForTheBall(m, {0, 0});  // straight and full from the first spot: good
  EXPECT_EQ(g.YourScore, before + 2);
}

TEST(BoostMatchTest, ThePowerBoostKicksWith700WhateverTheMeterAndThenTheMeterComesBack) {
  // A live opponent: its ball moves only when told.
  MatchGame m({.mode = 1});
  ASSERT_TRUE(m.PlayStarted());
  Game& g = m.GetGame();
  // A load in the middle of the meter's pulse (one without the fade, which
  // would outlast the pulse) leaves the next match's meter as it should be:
  // its dark cover follows the fill again.
  Press(m, kPower);
  m.Frames(5);
  ASSERT_TRUE(g.MeterBoosting);
  m.GetMenus().Config().modeChangeFadeOut = false;
  g.LoadGame(1);
  ASSERT_TRUE(m.RunUntil([&] { return g.HoldAction; }, 200));
  ASSERT_TRUE(m.PlayStarted());
  EXPECT_FALSE(g.MeterBoosting);
  EXPECT_FALSE(g.BoostActive[kPower]);

  Press(m, kPower);
  m.Frames(10);
  EXPECT_TRUE(g.MeterBoosting);
  EXPECT_FALSE(Shown(m, hud::kScoreMeterBarMulti));
  m.Frames(60);
  EXPECT_FALSE(g.MeterBoosting);
  Color green = m.Element(hud::kScoreMeterBarGreen)->Get<ui::Image>()->GetColor();
  EXPECT_NEAR(green.g, 0.75f, 1e-4);
  EXPECT_NEAR(green.r, 0, 1e-4);

  g.MeterPower = 0;
  KickAndWaitForTheBall(m);
  auto kicks = m.EventsOf("kick");
  ASSERT_EQ(kicks.size(), 1u);
  EXPECT_EQ(kicks[0]["power"], 700);
  EXPECT_EQ(kicks[0]["meter"], 0);
  // Over with that kick: the red bar and the ball's upper zone again.
  EXPECT_FALSE(g.BoostActive[kPower]);
  EXPECT_TRUE(Shown(m, hud::kScoreMeterBarMulti));
  EXPECT_NEAR(m.Element(hud::kScoreMeterBarGreen)->Get<ui::Image>()->GetColor().r, 0.9f, 1e-4);
  g.MeterPower = 0;
  g.Kick({});
  EXPECT_EQ(m.EventsOf("kick")[1]["power"], 500);
}

// Runs one flight of a ball and collects the wind's force on it while it
// is high enough to feel any.
std::vector<Vec3> ForcesAloft(MatchGame& m, Node& ball, const std::function<bool()>& flying) {
  std::vector<Vec3> forces;
  m.RunUntil([&] {
    if (ball.Position().y > 1.5f) forces.push_back(ball.Get<ConstantForce>()->Force());
    return !flying();
  }, 400);
  m.Frames(1);
  return forces;
}

TEST(BoostMatchTest, TheNoWindBoostZeroesTheForceForTheWholeFlightOfEitherSide) {
  MatchGame m({.mode = -1});
  ASSERT_TRUE(m.PlayStarted());
  Game& g = m.GetGame();
  HoldWind(g, {300, 0.02f}, 100);
  auto pushed = [](const std::vector<Vec3>& forces) {
    return std::ranges::count_if(forces, [](Vec3 f) { return f != Vec3{}; });
  };

  g.Kick({});
  std::vector<Vec3> calm = ForcesAloft(m, m.Ball(), [&] { return g.Kicked; });
  ASSERT_FALSE(calm.empty());
  EXPECT_EQ(pushed(calm), static_cast<long>(calm.size()));  // the wind pushes without it

  // The read-out says so instead of a wind that does not push: dimmed,
  // named, with the boost's badge in the arrow's place.
  auto label = [&] { return m.Element(hud::kScoreWindLabel)->Get<ui::Text>()->Content(); };
  auto arrowDrawn = [&] { return m.Element(hud::kScoreWindArrow)->Get<ui::Image>()->Enabled(); };
  Node& badge = *m.Element(hud::kScoreWindBoost);
  EXPECT_EQ(label(), "Wind");
  Press(m, kNoWind);
  m.Frames(1);
  EXPECT_EQ(label(), "No wind");
  EXPECT_EQ(m.Element(hud::kScoreWindText)->Get<ui::Text>()->Content(), "0");
  EXPECT_TRUE(badge.ActiveSelf());
  EXPECT_FALSE(arrowDrawn());
  EXPECT_LT(m.Element(hud::kScoreWind)->Get<ui::Image>()->GetColor().r, 0.7f);
  g.Kick({});
  std::vector<Vec3> boosted = ForcesAloft(m, m.Ball(), [&] { return g.Kicked; });
  ASSERT_FALSE(boosted.empty());
  EXPECT_EQ(pushed(boosted), 0);
  EXPECT_FALSE(g.BoostActive[kNoWind]);
  m.Frames(1);
  EXPECT_EQ(label(), "Wind");
  EXPECT_FALSE(badge.ActiveSelf());
  EXPECT_TRUE(arrowDrawn());
  EXPECT_EQ(m.Element(hud::kScoreWind)->Get<ui::Image>()->GetColor().r, 1);

  // The opponent's, sent while its ball flies, is for its next flight.
  Node& camera = g.GetNode();
  Node& opp = *g.BallOpp.Get();
  // A kick waits while the simulated kicker's own ball is out (polling
  // every 0.3 s): either is the opponent's flight.
  camera.Send("ReceiveKickOpp", std::string("0,650"));
  ASSERT_TRUE(m.RunUntil([&] { return g.KickedOpp; }, 60));
  camera.Send("ReceiveBoostOpp", std::string("0"));
  std::vector<Vec3> oppCalm = ForcesAloft(m, opp, [&] { return g.KickedOpp; });
  EXPECT_GT(pushed(oppCalm), 0);
  m.Frames(1);
  EXPECT_TRUE(g.BoostActiveOpp[kNoWind]);
  camera.Send("ReceiveKickOpp", std::string("0,650"));
  ASSERT_TRUE(m.RunUntil([&] { return g.KickedOpp; }, 60));
  std::vector<Vec3> oppBoosted = ForcesAloft(m, opp, [&] { return g.KickedOpp; });
  ASSERT_FALSE(oppBoosted.empty());
  EXPECT_EQ(pushed(oppBoosted), 0);
  EXPECT_FALSE(g.BoostActiveOpp[kNoWind]);
}

TEST(BoostMatchTest, TheBadgeFliesToItsSpotFlashesAndFadesWhenTheBoostIsOver) {
  // A live opponent: its ball moves only when told.
  MatchGame m({.mode = 1});
  ASSERT_TRUE(m.PlayStarted());
  Game& g = m.GetGame();
  Press(m, kNoWind);
  m.Frames(25);  // a third of a second and some
  Node& badge = *m.Element(hud::Indexed(hud::kBoostUsedPrefix, 0));
  Node& spot = *m.Element(hud::kScoreBoostTop);
  EXPECT_TRUE(badge.ActiveInHierarchy());
  EXPECT_EQ(badge.Get<ui::RectTransform>()->AnchoredPosition(), spot.Get<ui::RectTransform>()->AnchoredPosition());
  EXPECT_FLOAT_EQ(badge.LocalScale().x, spot.LocalScale().x);
  Color flashing = badge.Get<ui::Image>()->GetColor();
  EXPECT_LT(flashing.r, 1.0f);
  EXPECT_EQ(flashing.r, flashing.b);
  KickAndWaitForTheBall(m);
  EXPECT_TRUE(m.RunUntil([&] { return !badge.ActiveSelf(); }, 40));

  // The opponent's goes to the other side of the board.
  g.GetNode().Send("ReceiveBoostOpp", std::string("1"));
  m.Frames(25);
  EXPECT_EQ(m.Element(hud::Indexed(hud::kBoostUsedPrefix, 1))->Get<ui::RectTransform>()->AnchoredPosition(),
            m.Element(hud::kScoreBoostBottom)->Get<ui::RectTransform>()->AnchoredPosition());
}

TEST(BoostMatchTest, TheTutorialsBoostIsShownButKeepsTheCounts) {
  MatchGame m({.mode = -9});
  ASSERT_TRUE(m.PlayStarted());
  Game& g = m.GetGame();
  // A player's own press, with the buttons up as the lesson shows them
  // before its own boost.
  g.Stop("Tutorial");
  m.GetMenus().Sho(hud::kBoostsMenu);
  EXPECT_TRUE(Shown(m, hud::kBoostsMenu));
  Press(m, kNoWind);
  m.Frames(2);
  EXPECT_TRUE(g.BoostActive[kNoWind]);
  EXPECT_FALSE(Shown(m, hud::kBoostsMenu));
  EXPECT_TRUE(Shown(m, hud::Indexed(hud::kBoostUsedPrefix, 0)));
  for (int k = 0; k < BoostKind::kCount; ++k) EXPECT_EQ(Count(m, k), BoostCounts::kFirstLaunch) << k;
}

TEST(BoostMatchTest, AReplayedOpponentsBoostSwapsOrIsDroppedALiveOnesIsNot) {
  struct Case {
    bool replay;
    int mine, theirs;
    std::optional<int> takes;
  } cases[] = {
      {true, kPower, kPower, kNoWind},
      {true, kNoWind, kNoWind, kPower},
      {true, kReignite, kReignite, std::nullopt},
      {false, kPower, kPower, kPower},
  };
  for (const Case& c : cases) {
    MatchGame m({.mode = 1});
    m.State().IsSim = c.replay;
    ASSERT_TRUE(m.PlayStarted());
    Game& g = m.GetGame();
    g.CanReignite = true;  // as after a miss that put the fire out
    m.Frames(1);
    Press(m, c.mine);
    ASSERT_TRUE(g.BoostUsed[static_cast<std::size_t>(c.mine)]);
    g.GetNode().Send("ReceiveBoostOpp", std::to_string(c.theirs));
    m.Frames(1);
    auto opp = Boosts(m, "opp");
    if (!c.takes) {
      EXPECT_TRUE(opp.empty()) << c.theirs;
      EXPECT_FALSE(std::ranges::any_of(g.BoostUsedOpp, [](bool b) { return b; }));
      for (int k = 0; k < BoostKind::kCount; ++k) EXPECT_FALSE(Shown(m, hud::Indexed(hud::kBoostCrossPrefix, k)));
      continue;
    }
    ASSERT_EQ(opp.size(), 1u) << c.theirs;
    EXPECT_EQ(opp[0]["kind"], *c.takes);
    EXPECT_TRUE(g.BoostActiveOpp[static_cast<std::size_t>(*c.takes)]);
    EXPECT_TRUE(Shown(m, hud::Indexed(hud::kBoostCrossPrefix, *c.takes)));
    // The player's boost goes to a live peer; a replay has nobody to tell.
    std::vector<std::string> told = m.Live().Sent("ReceiveBoostOpp");
    EXPECT_EQ(told, c.replay ? std::vector<std::string>{} : std::vector<std::string>{std::to_string(c.mine)});
  }
}

TEST(BoostMatchTest, AfterTheClockOnlyTheUsedKindsStayAndNoPressCounts) {
  MatchGame m({.mode = -1});
  ASSERT_TRUE(m.PlayStarted());
  Game& g = m.GetGame();
  Node& camera = g.GetNode();
  camera.Send("ReceiveBoostOpp", std::string("1"));
  m.Frames(1);
  // The clock runs out while the opponent's ball flies: the end waits for it.
  camera.Send("ReceiveKickOpp", std::string("0,650"));
  m.Frames(1);
  g.Duration = static_cast<float>(m.GetEngine().GetClock().Time() - g.StartTime) + 0.1f;
  ASSERT_TRUE(m.RunUntil([&] { return m.State().GameEnded; }, 20));
  EXPECT_FALSE(g.Kicked);
  Press(m, kNoWind);
  EXPECT_FALSE(g.BoostUsed[kNoWind]);
  EXPECT_EQ(Count(m, kNoWind), BoostCounts::kFirstLaunch);
  EXPECT_FALSE(Shown(m, hud::Indexed(hud::kBoostButtonPrefix, 0)));
  EXPECT_TRUE(Shown(m, hud::Indexed(hud::kBoostButtonPrefix, 1)));  // the opponent's, crossed
  EXPECT_FALSE(Shown(m, hud::Indexed(hud::kBoostButtonPrefix, 2)));
}

TEST(BoostMatchTest, AFirstLaunchSavesTwoOfEachAndALevelGainedOneMoreHoweverManyItCrossed) {
  MatchGame m({.mode = std::nullopt});
  m.Frames(1);
  {
    // On the disk from the first frame.
    Saver first(m.GetEngine());
    EXPECT_TRUE(first.GetBoolean("LaunchedBefore"));
    for (int k = 0; k < BoostKind::kCount; ++k) EXPECT_EQ(first.GetInt(BoostCountKey(k)), BoostCounts::kFirstLaunch);
  }
  SaverInts ints(m.App().GetSaver());
  ExperienceLevels experience(ints, &m.GetGame().GetNode());
  experience.AddExperience(952);  // level 1 to level 5 at once
  EXPECT_EQ(experience.Level(), 5);
  experience.AddExperience(1);  // no new level
  for (int k = 0; k < BoostKind::kCount; ++k) EXPECT_EQ(Count(m, k), BoostCounts::kFirstLaunch + 1) << k;
  Saver reread(m.GetEngine());
  EXPECT_EQ(reread.GetInt(BoostCountKey(kReignite)), BoostCounts::kFirstLaunch + 1);
}

TEST(BoostMatchTest, WithNoneLeftAKindNeverOpens) {
  MatchGame m({.mode = -1});
  m.Frames(1);
  m.App().GetSaver().Set(BoostCountKey(kPower), 0);
  ASSERT_TRUE(m.PlayStarted());
  m.Frames(1);
  EXPECT_FALSE(ButtonOpen(m, kPower));
  EXPECT_TRUE(ButtonOpen(m, kNoWind));
  Press(m, kPower);
  EXPECT_FALSE(m.GetGame().BoostUsed[kPower]);
}

// --- The bot -----------------------------------------------------------------

std::vector<nlohmann::json> KickvaleLines(const std::string& args) {
  testing::ProgramRun run = testing::RunKickvale(args);
  EXPECT_EQ(run.status, 0);
  return testing::JsonLines(run);
}

TEST(BotBoostsTest, TheBotTapsABoostInItsMatch) {
  auto lines = KickvaleLines("--headless --play -1 --bot 0.8 --bot-boosts --seed 3 --matches 1 --events");
  int boosts = 0, matches = 0;
  for (const auto& e : lines) {
    if (e["event"] == "boost") {
      EXPECT_EQ(e["side"], "you");
      EXPECT_EQ(matches, 0);  // during the match
      ++boosts;
    }
    matches += e["event"] == "match";
  }
  EXPECT_EQ(boosts, 1);
  EXPECT_EQ(matches, 1);
}

TEST(BotBoostsTest, EveryMatchGetsOneEvenWithNothingWorthItUntilTheLastSeconds) {
  // Calm air and short kicks: only the last call of the clock makes it tap.
  MatchGame m({.mode = -2, .bot = 0.9f});
  m.App().GetMatch()->GetBot()->SetUsesBoosts(true);
  ASSERT_TRUE(m.PlayStarted());
  Game& g = m.GetGame();
  HoldWind(g, {}, 0);
  ASSERT_TRUE(m.RunUntil([&] { return g.YouBoostedThisMatch || !m.EventsOf("match").empty(); }, 3000));
  EXPECT_TRUE(g.YouBoostedThisMatch);
  EXPECT_LT(m.Remaining(), 15.5f);
  EXPECT_EQ(m.App().GetMatch()->GetBot()->BoostTaps(), 1);
}

}  // namespace
}  // namespace kv::match_test
