// The match controller in its scene: the first launch, the play entry, the
// countdown, the sides of the field, the clock's end and overtime, the
// half-way mark, the button dispatch, the net and the streak fire, and what
// the match hands on at its end.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics.h"
#include "sim/record.h"
#include "match/hud_names.h"
#include "menus/screen_router.h"
#include "storage/saver.h"
#include "tests/match/match_fixture.h"

namespace kv::match_test {
namespace {

TEST(MatchFlowTest, AFirstLaunchPlaysTheTutorialInASupportedLanguageElseOpensTheMenus) {
  struct Case {
    const char* language;
    bool tutorial;
  } cases[] = {{"English", true}, {"French", true}, {"German", false}};
  for (const Case& c : cases) {
    MatchGame m({.mode = std::nullopt, .language = c.language, .development = true});
    m.Frames(2);
    EXPECT_EQ(m.State().GameMode, c.tutorial ? -9 : 0) << c.language;
    // The lesson starts as the countdown ends: no clock, no pause button.
    if (c.tutorial) {
      ASSERT_TRUE(m.PlayStarted());
      m.Frames(1);
      EXPECT_EQ(m.GetGame().Running("Tutorial"), 1) << c.language;
      EXPECT_EQ(m.GetGame().Running("RunTimer"), 0) << c.language;
      EXPECT_FALSE(m.Element(hud::kPauseMenu)->ActiveSelf()) << c.language;
    }
    Saver& saver = m.App().GetSaver();
    EXPECT_TRUE(saver.GetBoolean("LaunchedBefore"));
    EXPECT_TRUE(saver.GetBoolean("VibrationAllowed"));
    EXPECT_EQ(saver.GetInt("OnlineTeam"), -1);
    for (const char* key : {"Boosts0", "Boosts1", "Boosts2"}) EXPECT_EQ(saver.GetInt(key), 2) << key;
  }
}

TEST(MatchFlowTest, AFreshSaveKicksWithTheFirstBall) {
  MatchGame m;
  m.Frames(1);
  Game& game = m.GetGame();
  EXPECT_FLOAT_EQ(game.PowerYou, 0.01f);
  EXPECT_FLOAT_EQ(game.YourAccuracy, 0.01f);
  EXPECT_FLOAT_EQ(game.YourResistance, 0.9934f);
  // The meter's upper zone is the ball's: 0.01 × 0.7 + 0.3 of the meter.
  EXPECT_FLOAT_EQ(m.Element(hud::kScoreMeterBarMulti)->LocalScale().y, 0.307f);
  EXPECT_FLOAT_EQ(m.Element(hud::kScoreMeterBarGreen)->LocalScale().y, 1 - 0.307f);
}

TEST(MatchFlowTest, ThePlayEntryGivesTheMatchARegionAndANameFirst) {
  MatchGame m({.mode = -1});
  m.Frames(1);
  Saver& saver = m.App().GetSaver();
  EXPECT_EQ(saver.GetInt("OnlineTeam"), 0);
  EXPECT_FALSE(saver.Get("PlayerName").empty());
  EXPECT_EQ(saver.Get("PlayerName"), m.GetMenus().PlayerName());
  EXPECT_EQ(m.State().GameMode, -1);
  // A season match is one of a season, started for team 0.
  EXPECT_TRUE(m.GetGame().IsSeason);
  EXPECT_EQ(saver.GetInt("snwe"), 1);
  EXPECT_EQ(saver.GetInt("snmt"), 0);
}

TEST(MatchFlowTest, TheCountdownHoldsPlayForThreeFadingImages) {
  MatchGame m;
  m.Frames(1);
  ASSERT_TRUE(m.GetGame().HoldAction);
  int frames = 0;
  while (m.GetGame().HoldAction && frames < 1000) {
    m.Frames(1);
    ++frames;
  }
  // Each image fades at 1.3 a second: 47 frames of 1/60 s, three of them.
  EXPECT_EQ(frames, 3 * 47);
  EXPECT_TRUE(m.Element(hud::kScoreMenu)->ActiveSelf());
  EXPECT_FALSE(m.Element(hud::kCountdownMenu)->ActiveSelf());
  EXPECT_TRUE(m.Element(hud::kPauseMenu)->ActiveSelf());  // mode -2 may pause
  // The bars began to slide out with the third image and take a second.
  EXPECT_GT(m.GetGame().BarsCounter, 0);
  m.Frames(15);
  EXPECT_NEAR(m.GetGame().BarsCounter, 0, 1e-5);
  EXPECT_FALSE(m.Element(hud::kBarsMenu)->ActiveSelf());
}

TEST(MatchFlowTest, TheSideOfTheFieldFollowsTheSeedAndTheSoloModeIsCentred) {
  {
    MatchGame m({.mode = -2});
    ASSERT_TRUE(m.PlayStarted());
    EXPECT_FLOAT_EQ(m.GetGame().GetNode().Position().x, 0);
    EXPECT_LT(m.GetGame().BallOpp->Position().y, -100);  // no opponent ball
    EXPECT_EQ(m.Element(hud::kScoreDistanceText)->Get<ui::Text>()->Content(), "15");
  }
  for (std::uint64_t seed : {7u, 8u, 9u, 10u}) {
    MatchGame m({.mode = -1, .seed = seed});
    ASSERT_TRUE(m.PlayStarted());
    float x = m.GetGame().GetNode().Position().x;
    EXPECT_FLOAT_EQ(x, m.State().RandomSeed < 0 ? -0.3f : 0.3f) << m.State().RandomSeed;
    // The opponent's ball waits on its tee on the mirrored side.
    Vec3 you = m.Ball().Position(), opp = m.GetGame().BallOpp->Position();
    EXPECT_FLOAT_EQ(opp.x, -you.x);
    EXPECT_FLOAT_EQ(opp.z, you.z);
    EXPECT_FLOAT_EQ(opp.y, -0.69f);
    EXPECT_TRUE(m.GetGame().AcceptOppKick);
  }
}

TEST(MatchFlowTest, ATieAtTheEndGivesTenMoreSecondsAgainAndAgain) {
  MatchGame m;  // nobody kicks: 0 to 0
  ASSERT_TRUE(m.PlayStarted());
  Game& game = m.GetGame();
  Preferences& prefs = m.GetEngine().GetPreferences();
  ASSERT_TRUE(m.RunUntil([&] { return m.Remaining() < 20.5f; }));
  EXPECT_FALSE(prefs.Has("HalfWayDone"));
  m.Frames(60);
  EXPECT_EQ(prefs.GetString("HalfWayDone"), "1");  // under 20 seconds left
  EXPECT_TRUE(game.IsHalfWay);
  ASSERT_TRUE(m.RunUntil([&] { return game.Overtimes == 2; }, 4000));
  EXPECT_EQ(m.EventsOf("overtime").size(), 2u);
  EXPECT_FLOAT_EQ(game.Duration, 60);
  EXPECT_FALSE(m.State().GameEnded);  // play goes on
  EXPECT_TRUE(m.Element(hud::kOvertimePopupMenu)->ActiveSelf());
  m.Frames(2);
  EXPECT_EQ(m.Element(hud::kTimerFont)->Get<ui::Text>()->Content(), ":09");
  EXPECT_TRUE(m.EventsOf("match").empty());
  EXPECT_TRUE(m.Settlements().empty());  // a tie is never settled
}

// A swipe that kicks: touch, hold `hold` frames, flick up.
void Swipe(MatchGame& m, int hold, float sideways = 0) {
  float u = m.SwipeUnit();
  Vec2 start{960, 300};
  m.Backend().TouchBegan(0, start);
  m.Frames(1 + hold);
  m.Backend().TouchMoved(0, {start.x + sideways, start.y + 60 * u});
  m.Backend().TouchMoved(0, {start.x + sideways, start.y + 130 * u});
  m.Backend().TouchEnded(0, {start.x + sideways, start.y + 150 * u});
  m.Frames(3);
}

TEST(MatchFlowTest, TheEndWaitsForABallInFlightBeforeComparingScores) {
  MatchGame m;
  ASSERT_TRUE(m.PlayStarted());
  ASSERT_TRUE(m.RunUntil([&] { return m.Remaining() < 0.3f; }, 4000));
  Swipe(m, 14);
  ASSERT_TRUE(m.GetGame().Kicked);
  ASSERT_TRUE(m.RunUntil([&] { return m.State().GameEnded; }, 60));
  EXPECT_FALSE(m.GetGame().ResultIn);  // still in the air at the end of play
  EXPECT_TRUE(m.Element(hud::kWaitPopupMenu)->ActiveSelf());
  ASSERT_TRUE(m.RunUntil([&] { return !m.EventsOf("match").empty() || !m.EventsOf("overtime").empty(); }, 400));
  // The kick was judged first, and counted in the end's comparison.
  auto events = m.Events().Captured();
  auto result = std::find_if(events.begin(), events.end(), [](const auto& e) { return e["event"] == "result"; });
  auto end = std::find_if(events.begin(), events.end(),
                          [](const auto& e) { return e["event"] == "match" || e["event"] == "overtime"; });
  ASSERT_NE(result, events.end());
  EXPECT_LT(result - events.begin(), end - events.begin());
  if ((*result)["good"] == true) {
    ASSERT_EQ(m.EventsOf("match").size(), 1u);
    EXPECT_EQ(m.EventsOf("match")[0]["you"], 1);
    EXPECT_EQ(m.EventsOf("match")[0]["kicks"], 1);
  }
}

TEST(MatchFlowTest, ButtonNamesGoToTheFirstGroupThatMatches) {
  MatchGame m;
  ASSERT_TRUE(m.PlayStarted());
  Game& game = m.GetGame();
  struct Case {
    const char* name;
    const char* group;
  } cases[] = {
      {"PlayoffsPlay", "PlayoffsPlay"}, {"PlaySingle", "Play"},   {"Main", ""},
      {"MainPlay", "Main"},             {"Boosts1", "Boosts"},     {"BoostListPlay", "BoostList"},
      {"Pause", "Pause"},               {"PauseNow", ""},          {"MoreBack", "MoreBack"},
      {"SeasonMatch12", "SeasonMatch"}, {"Nothing", ""},
  };
  for (const Case& c : cases) {
    game.ButtonWasPressed(c.name);
    EXPECT_EQ(game.LastDispatchedGroup(), c.group) << c.name;
  }
  // The match's own screens and the menus' hold their groups.
  for (ScreenGroup g : {ScreenGroup::Boosts, ScreenGroup::Pause, ScreenGroup::Main, ScreenGroup::Ticker,
                        ScreenGroup::Play, ScreenGroup::BoostList, ScreenGroup::Profile, ScreenGroup::Settings}) {
    EXPECT_NE(game.Screens().ScreenOf(g), nullptr) << GroupText(g);
  }
  // The pause button asks whether to quit; quitting returns to the menus.
  game.ButtonWasPressed(std::string(hud::kPauseButton));
  EXPECT_NE(m.PopupShown().find("quit this match"), std::string::npos) << m.PopupShown();
  game.PausedPopup(false);
  m.Frames(2);
  EXPECT_EQ(m.State().GameMode, -2);
  game.PausedPopup(true);
  ASSERT_TRUE(m.RunUntil([&] { return m.State().GameMode == 0; }, 200));
}

// A press is broadcast: the framework's receiver and the game's screens
// both hear it, so "GameOverQuit" reaches the rematch and the game-over
// screen alike.
TEST(MatchFlowTest, TheFrameworkAndTheGamesScreenBothHearAPress) {
  struct Heard : Screen {
    explicit Heard(std::vector<std::string>& into) : into(into) {}
    void Pressed(ScreenGroup, std::string_view name) override { into.emplace_back(name); }
    std::vector<std::string>& into;
  };
  MatchGame m;
  ASSERT_TRUE(m.PlayStarted());
  std::vector<std::string> screen, rematch;
  // The game-over screen holds its group: a second screen for it is refused,
  // and so is one for a taken group beside it, which keeps its screen.
  EXPECT_NE(m.GetGame().Screens().ScreenOf(ScreenGroup::GameOver), nullptr);
  EXPECT_FALSE(m.GetGame().Screens().Add(std::make_unique<Heard>(screen), {ScreenGroup::GameOver}));
  Screen* settings = m.GetGame().Screens().ScreenOf(ScreenGroup::Settings);
  EXPECT_FALSE(m.GetGame().Screens().Add(std::make_unique<Heard>(screen), {ScreenGroup::Settings,
                                                                           ScreenGroup::GameOver}));
  EXPECT_EQ(m.GetGame().Screens().ScreenOf(ScreenGroup::Settings), settings);
  m.GetMenus().SetButtonGroup(ButtonGroup::GameOver, [&](std::string_view name) { rematch.emplace_back(name); });
  m.GetMenus().ButtonWasPressedBroadcast("GameOverQuit");
  EXPECT_TRUE(screen.empty());
  EXPECT_EQ(rematch, std::vector<std::string>{"GameOverQuit"});
  // The game-over screen heard it too: back to the menus.
  EXPECT_EQ(m.GetGame().LastDispatchedGroup(), "GameOver");
  EXPECT_TRUE(m.RunUntil([&] { return m.State().GameMode == 0; }, 200));
}

TEST(MatchFlowTest, ThePauseButtonIsPressedByATouch) {
  MatchGame m;
  ASSERT_TRUE(m.PlayStarted());
  m.Frames(1);
  auto placement = m.GetEngine().GetUi().Place(*m.Element(hud::kPauseButton));
  ASSERT_TRUE(placement);
  const PixelRect& r = placement->rect;
  Vec2 middle{static_cast<float>(r.x + r.width / 2), static_cast<float>(r.y + r.height / 2)};
  m.Backend().TouchBegan(0, middle);
  m.Backend().TouchEnded(0, middle);
  m.Frames(3);
  EXPECT_EQ(m.GetGame().LastDispatchedGroup(), "Pause");
  EXPECT_FALSE(m.GetGame().MidSwipe);  // the menus took the touch, the swipe never saw it
}

// In development the game's whole UI tree (the game's file, the boosts',
// the pause screen's) registers without a name twice, and an element the
// match writes every frame that has gone is reported once, not per frame.
TEST(MatchFlowTest, InDevelopmentTheTreeHasNoNameTwiceAndAMissingElementIsReportedOnce) {
  MatchGame m({.development = true});
  ASSERT_TRUE(m.PlayStarted());
  EXPECT_TRUE(m.LogLines("two elements are named", LogLevel::Error).empty());
  // The pause screen sits where it did inside the HUD: over the bars, under
  // the notices.
  Node* pauseMenu = m.Element(hud::kPauseMenu);
  ASSERT_NE(pauseMenu, nullptr);
  EXPECT_EQ(pauseMenu->Parent()->Name(), hud::kMatchHud);
  EXPECT_EQ(pauseMenu->SiblingIndex(), m.Element(hud::kBarsMenu)->SiblingIndex() + 1);
  EXPECT_EQ(pauseMenu->SiblingIndex() + 1, m.Element(hud::kWaitPopupMenu)->SiblingIndex());

  // The clock and the wind read-out are written every frame: one gone, the
  // other without its text.
  m.GetEngine().GetScene().Destroy(*m.Element(hud::kTimerFont));
  m.GetEngine().GetScene().Destroy(*m.Element(hud::kScoreWindText)->Get<ui::Text>());
  m.Frames(120);
  auto lines = m.LogLines("no element named \"TimerFont\"", LogLevel::Warning);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Game::Element"), std::string::npos) << lines[0];
  lines = m.LogLines("the element \"ScoreWindText\" has no text", LogLevel::Warning);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Game::TextOf"), std::string::npos) << lines[0];
}

TEST(MatchFlowTest, OnlyTheFirstBallIntoTheNetPushesItInAMatch) {
  MatchGame m;
  ASSERT_TRUE(m.PlayStarted());
  Scene& scene = m.GetEngine().GetScene();
  Cloth* net = scene.Find("Net")->Get<Cloth>();
  Node& back = *scene.Find("NetTriggerBack");
  Node& opp = *m.GetGame().BallOpp.Get();
  // The opponent's ball is not "Ball": it pushes nothing.
  opp.SetPosition(back.Position());
  m.Frames(3);
  EXPECT_EQ(net->ExternalAcceleration(), Vec3{});
  EXPECT_FALSE(m.GetGame().NetImpactHappened);
  m.Ball().Get<RigidBody>()->SetVelocity({0, 0, 30});
  m.Ball().SetPosition(back.Position() - Vec3{0, 0, 0.3f});
  ASSERT_TRUE(m.RunUntil([&] { return net->ExternalAcceleration() != Vec3{}; }, 10));
  // The back volume pushes the net back and a little up, by the ball's speed.
  Vec3 push = net->ExternalAcceleration();
  EXPECT_GT(push.z, 0);
  EXPECT_EQ(push.x, 0);
  EXPECT_NEAR(push.z, 9 * push.y, 1e-3);
  ASSERT_TRUE(m.RunUntil([&] { return net->ExternalAcceleration() == Vec3{}; }, 30));
  // A second flight in the same match leaves it alone.
  m.Ball().SetPosition({0, 3, 40});
  m.Frames(3);
  m.Ball().Get<RigidBody>()->SetVelocity({0, 0, 30});
  m.Ball().SetPosition(back.Position() - Vec3{0, 0, 0.3f});
  m.Frames(5);
  EXPECT_EQ(net->ExternalAcceleration(), Vec3{});
}

TEST(MatchFlowTest, ALiveOpponentsKicksWaitForItsBallOneAtATime) {
  MatchGame m({.mode = 1});
  ASSERT_TRUE(m.PlayStarted());
  Game& game = m.GetGame();
  Node& camera = game.GetNode();
  camera.Send("ReceiveKickOpp", std::string("not,a kick"));
  camera.Send("ReceiveKickOpp", std::string("0,650"));
  camera.Send("ReceiveKickOpp", std::string("5,640"));
  m.Frames(20);
  EXPECT_EQ(game.KicksThisGameOpp, 1);  // the broken one dropped, the second waits
  EXPECT_TRUE(game.KickedOpp);
  ASSERT_TRUE(m.RunUntil([&] { return game.KicksThisGameOpp == 2; }, 400));
  auto kicks = m.EventsOf("kick");
  ASSERT_EQ(kicks.size(), 2u);
  EXPECT_EQ(kicks[1]["x"].get<float>(), 5);  // applied as it came, unmirrored
  EXPECT_GE(m.EventsOf("result").size(), 1u);
}

TEST(MatchFlowTest, APostClangsAndVibratesOnlyWhenVibrationIsAllowed) {
  for (bool allowed : {true, false}) {
    MatchGame m;
    ASSERT_TRUE(m.PlayStarted());
    m.App().GetSaver().Set("VibrationAllowed", allowed);
    Node& upright = *m.GetEngine().GetScene().Find("UprightRight");
    Node& ball = m.Ball();
    ball.Get<RigidBody>()->SetUseGravity(false);
    ball.SetPosition(upright.Position() + Vec3{-1, 0, 0});
    ball.Get<RigidBody>()->SetVelocity({20, 0, 0});
    m.Frames(10);
    EXPECT_EQ(m.Backend().Vibrations(), allowed ? 1 : 0) << allowed;
  }
}

TEST(MatchFlowTest, FourGoodKicksInARowLightTheFireAndThenScoreTwo) {
  MatchGame m({.mode = -2, .bot = 1.0f});
  ASSERT_TRUE(m.RunUntil([&] { return !m.EventsOf("match").empty(); }, 4000));
  int streak = 0, fires = 0;
  bool onFire = false;
  for (const auto& e : m.Events().Captured()) {
    if (e["event"] == "result" && e["side"] == "you") {
      streak = e["good"] == true ? streak + 1 : 0;
      if (e["good"] == false) onFire = false;
    } else if (e["event"] == "score" && e["side"] == "you") {
      EXPECT_EQ(e["points"], onFire ? 2 : 1) << e.dump();
    } else if (e["event"] == "fire" && e["side"] == "you") {
      onFire = e["on"] == true;
      if (onFire) {
        ++fires;
        EXPECT_EQ(streak, 4);
      }
    }
  }
  EXPECT_GE(fires, 1);
  // The match's kicks and goals are counted in the save store.
  EXPECT_EQ(m.App().GetSaver().GetInt("goals"), m.EventsOf("match")[0]["makes"].get<int>());
  EXPECT_EQ(m.App().GetSaver().GetInt("kicks"), m.EventsOf("match")[0]["kicks"].get<int>());
}

TEST(MatchFlowTest, TheSetUpCompletesPlayAMatch) {
  MatchGame m;
  ASSERT_TRUE(m.PlayStarted());
  // The set-up reports "playAMatch" (twice): it is complete and stored.
  Saver& saver = m.App().GetSaver();
  EXPECT_FLOAT_EQ(saver.GetFloat("playAMatch"), 100);
  EXPECT_TRUE(saver.GetBoolean("playAMatchLocalReported"));
}

TEST(MatchFlowTest, TheSettlementIsHandedTheSummaryTheMatchLineIsWrittenFrom) {
  MatchGame m({.mode = -1, .bot = 0.9f});
  ASSERT_TRUE(m.PlayStarted());
  // As the season screen's play button leaves it, with the board's names.
  m.GetGame().IsSeason = true;
  m.GetGame().SetNames("Ann,Bo");
  ASSERT_TRUE(m.RunUntil([&] { return !m.EventsOf("match").empty(); }, 4000));
  ASSERT_EQ(m.Settlements().size(), 1u);
  const MatchSummary& s = m.Settlements()[0];
  const nlohmann::json line = m.EventsOf("match")[0];
  EXPECT_EQ(line["mode"], s.mode);
  EXPECT_EQ(line["seed"], s.seed);
  EXPECT_EQ(line["you"], s.you);
  EXPECT_EQ(line["opp"], s.opp);
  EXPECT_EQ(line["kicks"], s.kicks);
  EXPECT_EQ(line["makes"], s.makes);
  EXPECT_EQ(line["oppKicks"], s.oppKicks);
  EXPECT_EQ(line["overtimes"], s.overtimes);
  EXPECT_EQ(line["duration"].get<float>(), s.duration);
  // The figures the line leaves out: both sides' good kicks as judged, the
  // winner, and how the match was played.
  int makes = 0, oppMakes = 0;
  for (const auto& e : m.EventsOf("result")) {
    if (e["good"] == true) (e["side"] == "you" ? makes : oppMakes) += 1;
  }
  EXPECT_EQ(s.makes, makes);
  EXPECT_EQ(s.oppMakes, oppMakes);
  EXPECT_GT(s.oppKicks, 0);
  EXPECT_NE(s.you, s.opp);
  EXPECT_EQ(s.won, s.you > s.opp);
  EXPECT_EQ(m.GetGame().WonLastGame, s.won);
  EXPECT_TRUE(s.season);
  EXPECT_FALSE(s.online);
  EXPECT_FALSE(s.replayedOpponent);  // the season's opponent is simulated
  EXPECT_EQ(s.yourName, "Ann");
  EXPECT_EQ(s.oppName, "Bo");
  // The own record as it stood at the end: one log entry per kick (the bot
  // uses no boosts), and a header that reads back.
  EXPECT_EQ(SplitRecord(s.recordAction, kEntrySeparator).size(), static_cast<std::size_t>(s.kicks));
  EXPECT_TRUE(ParseMatchPrefix(SplitRecord(s.recordHeader, kHeaderSeparator)).has_value()) << s.recordHeader;
}

}  // namespace
}  // namespace kv::match_test
