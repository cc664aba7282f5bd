/*
 * Plays whole matches with nothing shown and turns the game's event lines into outcomes. The
 * constructor builds the app, points its events at a string stream and applies any trial physics;
 * Play then runs frames until the match line arrives. After each of these frames TakeLines empties
 * the stream and adds what it finds to the outcome. The app is kept between matches, so Play ends
 * by running on towards the menus and clearing leftover lines.
 */
#include "bench/balance/balance_match.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/physics.h"
#include "sim/ball_physics.h"
#include "match/game.h"
#include "match/match_scene.h"
#include "match/menu_state.h"
#include "sim/result.h"

namespace kv::balance {

namespace {

// As the headless program runs: nothing shown, so the UI is not drawn.
HeadlessOptions Unshown() {
  HeadlessOptions o;
  o.showsFrames = false;
  return o;
}

// Ten minutes of game time: far beyond any match with its overtimes.
constexpr int kMaxFrames = 60 * 600;
// After the match line, the frames allowed for the way back to the menus.
constexpr int kReturnFrames = 60 * 10;

}  // namespace

Vec3 TrySettings::Gravity() const { return gravity ? Vec3{0, -*gravity, 0} : BallPhysics::kGravity; }

BodySettings TrySettings::Ball(BodySettings s) const {
  s.mass = mass.value_or(s.mass);
  s.drag = drag.value_or(s.drag);
  s.angularDrag = angularDrag.value_or(s.angularDrag);
  return s;
}

// 15 yards is the first spawn and each 2.5 yards more is one step back: 20 yards gives (20 - 15) /
// 2.5 = 2 steps, so kFirstSpawn - 2 * kStepBack.
float SpawnForYards(int yards) {
  return Game::kFirstSpawn - static_cast<float>(yards - 15) / 2.5f * Game::kStepBack;
}

BalanceGame::BalanceGame(float botSkill, std::uint64_t seed, const TrySettings& tried) : backend_(Unshown()) {
  GameAppOptions options;
  options.seed = seed;
  options.assetsDirectory = KICKVALE_ASSETS_DIR;
  options.match.events = true;
  options.match.botSkill = botSkill;
  options.match.touches = &backend_;
  app_ = std::make_unique<GameApp>(backend_, backend_, options);
  app_->GetEngine().GetLog().SetQuiet(true);
  app_->GetEngine().GetEvents().SetOutput(&lines_);
  app_->RunFrame();
  if (!tried.Any()) return;
  app_->GetEngine().GetPhysics().SetGravity(tried.Gravity());
  Game& game = app_->GetMatch()->GetGame();
  for (NodeRef ref : {game.Ball, game.BallOpp}) {
    Node* ball = ref.Get();
    if (auto* body = ball ? ball->Get<RigidBody>() : nullptr) body->SetSettings(tried.Ball(body->Settings()));
  }
}

BalanceGame::~BalanceGame() = default;

MatchOutcome BalanceGame::Play(float difficulty, std::optional<int> pinnedYards) {
  Game& game = app_->GetMatch()->GetGame();
  MenuState& state = app_->GetMatch()->State();
  MatchOutcome outcome;
  game.OppDifficulty = difficulty;
  game.LoadGame(-1);
  // The ball's place on its tee, as last seen before a kick.
  float teeZ = Game::kFirstSpawn;
  bool ended = false;
  for (int frame = 0; frame < kMaxFrames && !ended; ++frame) {
    app_->RunFrame();
    // Reads the lines before teeZ is updated, so a kick in this frame is measured from where the
    // ball lay before it.
    TakeLines(outcome, teeZ, ended);
    // Set again after every frame, so a spot the game picks itself does not last.
    if (pinnedYards) game.SpawnPosition = SpawnForYards(*pinnedYards);
    Node* ball = game.Ball.Get();
    if (ball && !game.Kicked) teeZ = ball->Position().z;
  }
  outcome.finished = ended;
  for (int frame = 0; frame < kReturnFrames && state.GameMode != 0; ++frame) app_->RunFrame();
  lines_.str("");
  return outcome;
}

void BalanceGame::TakeLines(MatchOutcome& outcome, float teeZ, bool& ended) {
  std::string text = lines_.str();
  if (text.empty()) return;
  lines_.str("");
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // With exceptions off, a line that is not valid JSON comes back discarded and is skipped.
    nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
    if (e.is_discarded() || !e.contains("event")) continue;
    const std::string kind = e["event"];
    if (kind == "kick" && e["side"] == "you") {
      KickOutcome k;
      k.yards = static_cast<int>(std::lround(Game::LocationToYards(teeZ)));
      outcome.yourKicks.push_back(k);
    } else if (kind == "result") {
      bool good = e["good"];
      if (e["side"] == "opp") {
        outcome.oppMakes += good ? 1 : 0;
      } else if (!outcome.yourKicks.empty()) {
        // A result is credited to your latest kick, so it must arrive before your next kick line.
        KickOutcome& k = outcome.yourKicks.back();
        k.good = good;
        float z = e["z"], y = e["y"];
        // Wide means far enough and high enough but still no good; a miss that is short, or not
        // above the bar, stays false.
        k.wide = !good && z > GoalRule::kJudgeZ && y > GoalRule::kCrossbarY;
      }
    } else if (kind == "match") {
      outcome.you = e["you"];
      outcome.opp = e["opp"];
      outcome.kicks = e["kicks"];
      outcome.makes = e["makes"];
      outcome.oppKicks = e["oppKicks"];
      outcome.overtimes = e["overtimes"];
      ended = true;
    }
  }
}

}  // namespace kv::balance
