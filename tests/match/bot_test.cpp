// The bot and the program's play entry: a bot's match through real touches,
// its flight prediction against the scene's, and the match line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <sstream>

#include "engine/files.h"
#include "sim/match_response.h"
#include "sim/wind.h"
#include "sim/record.h"
#include "platform/temporary_directory.h"
#include "sim/tuning.h"
#include "sim/ball_physics.h"
#include "sim/flight.h"
#include "engine/clock.h"
#include "tests/match/match_fixture.h"
#include "tests/sim/pinned_flight.h"

namespace kv::match_test {
namespace {

// Matches are checked here from outside and from inside. The play-entry tests run the built
// program as a child process: Kickvale gathers its JSON output lines into a run, Of picks out one
// kind of event, and the tests compare events between runs or with the simulation's own functions.
// The bot tests drive a MatchGame in-process, note the ball's state just before a kick, and
// require the flight prediction to equal the judged result exactly. Two of them also tie the match
// to the constants in pinned_flight.h, so a change to the physics shows up here as well.
struct ProgramRun {
  int status = -1;
  std::vector<nlohmann::json> lines;
};

// The command goes through the shell, so a path inside args has to bring its own quotes. The call
// blocks until the program ends. If the pipe can't be opened, status stays -1 and no lines are
// returned, which fails a caller's check for 0.
ProgramRun Kickvale(const std::string& args) {
  ProgramRun run;
  std::string command = std::string(KICKVALE_BINARY) + " " + args + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string out;
  std::array<char, 4096> buffer{};
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  // The output is read to its end before closing, since a program still writing to a closed pipe
  // would be stopped by it. pclose gives the raw wait status, which is 0 only for a normal exit
  // with code 0.
  run.status = ::pclose(pipe);
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    // Output that isn't JSON is skipped. The accept test comes first because parse throws on
    // malformed text.
    if (nlohmann::json::accept(line)) run.lines.push_back(nlohmann::json::parse(line));
  }
  return run;
}

// Keeps the order in which events were printed. The lookup is on a const object and can't add a
// missing key, so each JSON line has to be an object with an "event" entry.
std::vector<nlohmann::json> Of(const ProgramRun& run, const std::string& kind) {
  std::vector<nlohmann::json> out;
  for (const auto& e : run.lines) {
    if (e["event"] == kind) out.push_back(e);
  }
  return out;
}

TEST(PlayEntryTest, ASoloMatchWithABotPrintsTheSameMatchLineEveryRun) {
  const std::string args = "--headless --play -2 --bot 0.9 --seed 7 --matches 1";
  ProgramRun first = Kickvale(args), second = Kickvale(args);
  ASSERT_EQ(first.status, 0);
  auto match = Of(first, "match");
  ASSERT_EQ(match.size(), 1u);
  EXPECT_EQ(match[0]["mode"], -2);
  EXPECT_GE(match[0]["kicks"].get<int>(), 8);
  EXPECT_GE(match[0]["makes"].get<int>(), 4);
  EXPECT_EQ(match[0]["oppKicks"], 0);
  EXPECT_GE(match[0]["duration"].get<double>(), 40);
  EXPECT_TRUE(Of(first, "wind").empty());  // events only with --events
  ASSERT_EQ(Of(second, "match").size(), 1u);
  // The whole object is compared, so a field that varied between two processes with the same
  // arguments would fail here.
  EXPECT_EQ(Of(second, "match")[0], match[0]);
  EXPECT_EQ(first.lines.back()["event"], "exit");
}

TEST(PlayEntryTest, ASeasonMatchsWindFollowsItsSeed) {
  ProgramRun run = Kickvale("--headless --play -1 --bot 0.9 --seed 7 --matches 1 --events");
  ASSERT_EQ(run.status, 0);
  auto setup = Of(run, "setup");
  ASSERT_EQ(setup.size(), 1u);
  EXPECT_EQ(setup[0]["mode"], -1);
  int seed = setup[0]["seed"];
  auto winds = Of(run, "wind");
  ASSERT_GE(winds.size(), 5u);
  // The loop itself never changes n; any advance along the wind sequence comes from NextWindCycle.
  // The events therefore have to be checked from the first one on, with none skipped.
  int n = 0;
  for (const auto& w : winds) {
    // The seed's sign is dropped before the wind is worked out. A match against a record is set up
    // with the record's seed negated, as the next test checks.
    WindCycle c = NextWindCycle(n, std::abs(seed));
    EXPECT_EQ(w["rotation"], c.targetRotation);
    EXPECT_EQ(w["strength"], c.targetStrength);
    // JSON keeps fractions as doubles, so the value is narrowed back to float for an exact
    // comparison.
    EXPECT_EQ(w["wait"].get<float>(), c.wait);
  }
  ASSERT_EQ(Of(run, "match").size(), 1u);
  EXPECT_EQ(Of(run, "match")[0]["seed"], seed);
  std::size_t yours = 0, theirs = 0;
  // The conditional picks which counter to raise; a side other than "you" counts as theirs.
  for (const auto& kick : Of(run, "kick")) (kick["side"] == "you" ? yours : theirs) += 1;
  EXPECT_EQ(yours, Of(run, "match")[0]["kicks"].get<std::size_t>());
  EXPECT_EQ(theirs, Of(run, "match")[0]["oppKicks"].get<std::size_t>());
  EXPECT_GE(theirs, 8u);  // the simulated opponent plays its side
}

TEST(PlayEntryTest, OneBotsRecordedMatchIsPlayedAgainstByAnother) {
  TemporaryDirectory dir;
  std::string file = (dir.Path() / "a.txt").string();
  ProgramRun first =
      Kickvale("--headless --play -1 --bot 0.8 --bot-boosts --seed 3 --matches 1 --record-out '" + file + "'");
  ASSERT_EQ(first.status, 0);
  std::optional<std::string> text = ReadFile(file);
  ASSERT_TRUE(text);
  auto record = ParseRetrieveResponse(*text);
  ASSERT_TRUE(record && record->actionLog);
  EXPECT_EQ(record->seed, Of(first, "match")[0]["seed"]);
  // The match was started as mode -1 but its record carries 1, the mode the second run is then set
  // up with.
  EXPECT_EQ(record->mode, 1);
  ActionLog log = ParseMatchAction(*record->actionLog);
  ASSERT_TRUE(log.complete);
  auto boosts = std::count_if(log.actions.begin(), log.actions.end(), [](const RecordAction& a) { return a.boost; });
  EXPECT_EQ(boosts, 1);
  // Boosts share the action list with kicks and are taken out before comparing: 13 actions with 1
  // boost must match 12 kicks.
  ASSERT_EQ(log.actions.size() - static_cast<std::size_t>(boosts), Of(first, "match")[0]["kicks"].get<std::size_t>());

  ProgramRun second = Kickvale("--headless --opponent-record '" + file + "' --bot 0.8 --seed 4 --matches 1 --events");
  ASSERT_EQ(second.status, 0);
  ASSERT_EQ(Of(second, "setup").size(), 1u);
  // The seed comes from the record, not from --seed 4: a record with seed 512 is set up as -512.
  EXPECT_EQ(Of(second, "setup")[0]["seed"], -record->seed);
  EXPECT_EQ(Of(second, "setup")[0]["mode"], 1);
  std::vector<std::string> recorded, replayed;
  for (const RecordAction& a : log.actions) {
    if (!a.boost) recorded.push_back(a.kick);
  }
  for (const auto& kick : Of(second, "kick")) {
    if (kick["side"] != "opp") continue;
    // Recorded kicks are text, so the live ones are rounded to tenths and joined as "x,y" to be
    // comparable as strings.
    replayed.push_back(RoundToTenths(kick["x"].get<float>()) + "," + RoundToTenths(kick["y"].get<float>()));
  }
  ASSERT_GE(replayed.size(), 8u);
  EXPECT_EQ(replayed[0], recorded[0]);
  // Every replayed kick is one of the record's; they come in its order
  // except where a kick waited for the ball.
  for (const std::string& kick : replayed) {
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), kick), recorded.end()) << kick;
  }

  // The recorded boost is the opponent's now.
  ASSERT_FALSE(Of(second, "boost").empty());
  EXPECT_EQ(Of(second, "boost")[0]["side"], "opp");

  // An unreadable record has to end the program with a failure status.
  ProgramRun broken = Kickvale("--headless --opponent-record /nonexistent/record.txt --matches 1");
  EXPECT_NE(broken.status, 0);
}

TEST(PlayEntryTest, MatchesStartOneAfterAnotherUntilTheCount) {
  ProgramRun bots = Kickvale("--headless --play -2 --bot 0.5 --seed 3 --matches 2");
  ASSERT_EQ(bots.status, 0);
  ASSERT_EQ(Of(bots, "match").size(), 2u);
  EXPECT_EQ(bots.lines.back()["event"], "exit");
  EXPECT_NE(Of(bots, "match")[0]["seed"], Of(bots, "match")[1]["seed"]);
}

TEST(BotTest, ItsPredictionIsTheScenesFlight) {
  MatchGame m({.mode = -2, .bot = 1.0f});
  m.App().GetMatch()->Tunes().Set("TuneWind", 0);  // calm: the flight is the launch's alone
  ASSERT_TRUE(m.PlayStarted());
  Game& game = m.GetGame();
  BodyDesc tee;
  ASSERT_TRUE(m.RunUntil([&] {
    // The tee is noted again at each check until the kick, so it ends up holding the ball as it
    // was last seen before launch.
    if (!game.Kicked) tee = DescribeBody(m.Ball());
    return game.Kicked;
  }));
  ASSERT_TRUE(m.RunUntil([&] { return !m.EventsOf("result").empty(); }, 300));
  auto kick = m.EventsOf("kick")[0];
  auto result = m.EventsOf("result")[0];
  Vec2 predicted = m.App().GetMatch()->GetBot()->PredictCrossing(
      tee, {kick["x"].get<float>(), kick["y"].get<float>()}, {.windVector = {}, .resistance = 0.5f, .tune = 0, .windAt = {}});
  // Compared without a tolerance: the prediction has to reach the very same floats as the scene,
  // not merely land close.
  EXPECT_EQ(predicted.x, result["x"].get<float>());
  EXPECT_EQ(predicted.y, result["y"].get<float>());
  // The match still plays the kick the simulation's own test predicts
  // (tests/sim/pinned_flight.h).
  EXPECT_EQ(tee.position, pinned::kTee);
  EXPECT_EQ(tee.rotation.x, pinned::kTeeRotation.x);
  EXPECT_EQ(tee.rotation.w, pinned::kTeeRotation.w);
  EXPECT_EQ(tee.rotation.y, 0);
  EXPECT_EQ(tee.rotation.z, 0);
  EXPECT_EQ(tee.rigidBody->mass, BallPhysics::kMass);
  EXPECT_EQ(tee.shapes, std::vector<Shape>{BallPhysics::BallShape()});
  EXPECT_EQ((KickVector{kick["x"].get<float>(), kick["y"].get<float>()}), pinned::kKick);
  EXPECT_EQ((Vec3{result["x"].get<float>(), result["y"].get<float>(), result["z"].get<float>()}), pinned::kCrossing);
  EXPECT_EQ(result["good"].get<bool>(), pinned::kGood);
}

// The simulation's timeline is the clock's (sim/ does not see engine/clock.h).
static_assert(FlightTimeline::kRuleTicks == Clock::kRuleTicks);
// A mismatch in these constants stops the build, before a prediction could drift from the scene.
static_assert(FlightTimeline::kPhysicsTicks == Clock::kFixedTicks);
static_assert(FlightTimeline::kRuleStep == Clock::kRuleStep);
static_assert(BallPhysics::kStep == Clock::kFixedStep);

// A season match in the wind, from a fresh app: the kick the simulation's
// own test predicts from its seed, step, tee, vector, resistance and tune
// alone (tests/sim/pinned_flight.h) is the one this match plays, and the
// match's judging sees it where the prediction does.
TEST(BotTest, AWindyKickIsTheOneTheSimulationPredictsFromTheMatch) {
  namespace windy = pinned::windy;
  MatchGame m({.mode = -1, .bot = 1.0f, .seed = windy::kAppSeed});
  Game& game = m.GetGame();
  Clock& clock = m.GetEngine().GetClock();
  std::optional<std::uint64_t> setupStep;
  std::uint64_t lastStep = 0;
  bool oneStepAFrame = true;
  struct Seen {
    std::uint64_t step;  // rule steps since the set-up step
    BodyDesc tee;
  };
  std::vector<Seen> kicks;
  BodyDesc tee;
  // Starts as true so that a Kicked flag already set when tracking begins isn't taken for a new
  // kick.
  bool wasKicked = true;
  // Filters afresh at each call, because the event list grows while the match runs.
  auto yours = [&](const std::string& kind) {
    std::vector<nlohmann::json> out;
    for (const auto& e : m.EventsOf(kind)) {
      if (e["side"] == "you") out.push_back(e);
    }
    return out;
  };
  ASSERT_TRUE(m.RunUntil([&] {
    // Each headless frame runs one rule step, so the step a frame ends on
    // is the step its events and its kick happened in.
    if (lastStep != 0 && clock.StepCount() != lastStep + 1) oneStepAFrame = false;
    lastStep = clock.StepCount();
    if (!setupStep && !m.EventsOf("setup").empty()) setupStep = clock.StepCount();
    if (setupStep) {
      // Only the change from not kicked to kicked adds an entry. This runs before wasKicked and
      // tee are updated, so tee still holds the ball from before the kick. With set-up at step 10
      // and the kick at step 250, the stored step is 240.
      if (game.Kicked && !wasKicked) kicks.push_back({clock.StepCount() - *setupStep, tee});
      wasKicked = game.Kicked;
      if (!game.Kicked) tee = DescribeBody(m.Ball());
    }
    // The index counts from zero, so index 2 needs three results before the run may stop.
    return yours("result").size() > windy::kKickIndex;
  }));
  // The steps stored with the kicks are exact only if no frame ran zero or several steps.
  ASSERT_TRUE(oneStepAFrame);
  ASSERT_GT(kicks.size(), windy::kKickIndex);
  ASSERT_FALSE(game.BoostActive[0]);  // no boost takes the wind away
  const int seed = m.EventsOf("setup")[0]["seed"];
  auto kick = yours("kick")[windy::kKickIndex];
  auto result = yours("result")[windy::kKickIndex];
  const Seen& seen = kicks[windy::kKickIndex];
  const Vec3 judged{result["x"].get<float>(), result["y"].get<float>(), result["z"].get<float>()};

  // The prediction from what identifies the kick is the scene's flight.
  MatchKick match{.seed = seed,
                  .step = seen.step,
                  .ball = seen.tee,
                  .kick = {kick["x"].get<float>(), kick["y"].get<float>()},
                  .resistance = game.YourResistance,
                  .tune = m.App().GetMatch()->Tunes().Tune("TuneWind"),
                  .startYaw = 0,
                  .startStrength = 0};
  FlightPredictor predictor;
  std::optional<Flight> predicted = PredictMatchKick(predictor, match);
  ASSERT_TRUE(predicted);
  const Flight& f = *predicted;
  EXPECT_EQ(f.judged, judged);
  EXPECT_EQ(f.crossing, judged);
  EXPECT_EQ(f.verdict == Verdict::Good, result["good"].get<bool>());

  // And it is still the pinned kick.
  EXPECT_EQ(seed, windy::kSeed);
  EXPECT_EQ(seen.step, windy::kStep);
  EXPECT_EQ(seen.tee.position, windy::kTee);
  EXPECT_EQ(seen.tee.rotation.x, windy::kTeeRotation.x);
  EXPECT_EQ(seen.tee.rotation.w, windy::kTeeRotation.w);
  // With y and z at zero the ball is tilted about the x axis alone, so x and w describe the whole
  // rotation.
  EXPECT_EQ(seen.tee.rotation.y, 0);
  EXPECT_EQ(seen.tee.rotation.z, 0);
  EXPECT_EQ(seen.tee.rigidBody->mass, BallPhysics::kMass);
  EXPECT_EQ(seen.tee.shapes, std::vector<Shape>{BallPhysics::BallShape()});
  EXPECT_EQ(match.kick, windy::kKick);
  EXPECT_EQ(match.resistance, windy::kResistance);
  EXPECT_EQ(match.tune, windy::kTune);
  EXPECT_EQ(judged, windy::kCrossing);
  EXPECT_EQ(result["good"].get<bool>(), windy::kGood);
}

TEST(BotTest, TheScenesSolidsAreTheSimulationsBodies) {
  MatchGame m({.mode = -2});
  m.Frames(2);
  for (const SolidPart& part : FieldAndGoal()) {
    SCOPED_TRACE(std::string(part.name));
    Node* node = m.App().GetEngine().GetScene().Find(part.name);
    ASSERT_NE(node, nullptr);
    BodyDesc scene = DescribeBody(*node);
    EXPECT_EQ(scene.position, part.body.position);
    // For a unit quaternion, w of 1 means no rotation at all.
    EXPECT_EQ(scene.rotation.w, 1);
    EXPECT_FALSE(scene.rigidBody);
    EXPECT_EQ(scene.shapes, part.body.shapes);
    // A part without a tag is expected to read "Untagged" on its scene node.
    EXPECT_EQ(node->Tag(), part.tag.empty() ? "Untagged" : part.tag);
  }
}

TEST(BotTest, AtFullSkillItRarelyMissesFromShortRange) {
  MatchGame m({.mode = -2, .bot = 1.0f, .seed = 11});
  ASSERT_TRUE(m.RunUntil([&] { return !m.EventsOf("match").empty(); }, 4000));
  auto match = m.EventsOf("match")[0];
  // Allows two misses whatever the number of kicks: 12 kicks need at least 10 makes.
  EXPECT_GE(match["makes"].get<int>(), match["kicks"].get<int>() - 2) << match.dump();
  EXPECT_GE(match["kicks"].get<int>(), 10);
}

}  // namespace
}  // namespace kv::match_test
