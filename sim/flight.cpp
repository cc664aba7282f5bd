#include "sim/flight.h"

#include <vector>

#include "sim/wind.h"
#include "sim/wind_steps.h"

namespace kv {

FlightPredictor::FlightPredictor(PhysicsSettings settings, float step) : world_(settings), step_(step) {
  for (const SolidPart& part : FieldAndGoal()) world_.CreateBody(part.body);
}

Flight FlightPredictor::Predict(const BodyDesc& ball, KickVector kick, const FlightAir& air, FlightTimeline timeline) {
  BodyDesc desc = ball;
  if (desc.rigidBody) desc.rigidBody->useGravity = true;
  BodyId body = world_.CreateBody(desc);
  LaunchState launch = LaunchOf(kick);
  world_.SetVelocity(body, launch.velocity);
  world_.SetAngularVelocity(body, launch.spin);
  const Vec3 start = world_.Position(body);
  Flight f;
  Vec3 p = start;
  // The match's judging: in the kick's own rule step (timer 0, the ball
  // still on its tee), then in each later one, its timer the rule steps
  // summed one at a time as the match sums them.
  float timer = 0;
  int ruleStep = 0;
  auto judgeUpTo = [&](int tick) {
    while (f.verdict == Verdict::Flying && ruleStep * FlightTimeline::kRuleTicks < tick) {
      f.verdict = JudgeFrame(timer, start, p);
      if (f.verdict != Verdict::Flying) {
        f.judged = p;
        f.judgedStep = ruleStep;
        break;
      }
      timer += FlightTimeline::kRuleStep;
      ++ruleStep;
    }
  };
  for (int i = 0; i < kMaxSteps && p.z <= GoalRule::kJudgeZ; ++i) {
    const int tick = timeline.firstStepTick + i * FlightTimeline::kPhysicsTicks;
    judgeUpTo(tick);
    Vec2 wind = air.windAt ? air.windAt(i) : air.windVector;
    world_.SetConstantForce(body, WindForce(p.y, wind, air.resistance, air.tune));
    world_.Step(step_);
    p = world_.Position(body);
    f.steps = i + 1;
  }
  // The rule steps after the last physics step followed read where it left
  // the ball (beyond the line: the next one decides).
  judgeUpTo(timeline.firstStepTick + f.steps * FlightTimeline::kPhysicsTicks);
  world_.DestroyBody(body);
  f.crossing = p;
  return f;
}

FlightTimeline MatchKickTimeline(std::uint64_t step) {
  // The physics steps at 6j ticks after the set-up step's start; the first
  // strictly after the kick's step began (one at the same tick runs before it).
  const std::uint64_t kickTick = step * FlightTimeline::kRuleTicks;
  const auto past = static_cast<int>(kickTick % FlightTimeline::kPhysicsTicks);
  return {.firstStepTick = FlightTimeline::kPhysicsTicks - past};
}

std::optional<FlightAir> MatchKickAir(const MatchKick& kick) {
  if (kick.step < 1 || kick.step > MatchKick::kMaxStep) return std::nullopt;
  // The wind after n of its steps, for n from the kick's `step` (the wind
  // the kick's own step applies: the set-up step took the first) through
  // the rule steps the longest flight lasts.
  const FlightTimeline timeline = MatchKickTimeline(kick.step);
  const int lastTick = timeline.firstStepTick + (FlightPredictor::kMaxSteps - 1) * FlightTimeline::kPhysicsTicks;
  const int lastRuleStep = (lastTick - 1) / FlightTimeline::kRuleTicks;
  WindSteps wind(kick.seed, kick.startYaw, kick.startStrength);
  for (std::uint64_t i = 0; i < kick.step; ++i) wind.Step();
  std::vector<Vec2> winds;  // winds[n]: after step + n steps
  winds.reserve(static_cast<std::size_t>(lastRuleStep) + 2);
  winds.push_back(wind.Now().vector);
  for (int m = 0; m <= lastRuleStep; ++m) {
    wind.Step();
    winds.push_back(wind.Now().vector);
  }
  FlightAir air;
  air.resistance = kick.resistance;
  air.tune = kick.tune;
  air.windAt = [winds = std::move(winds), timeline](int i) {
    // The last rule step begun before physics step i: the kick's own (m =
    // 0) applies the wind of the step before it; rule step m > 0 the wind
    // of its own step, step + m + 1.
    const int tick = timeline.firstStepTick + i * FlightTimeline::kPhysicsTicks;
    const int m = (tick - 1) / FlightTimeline::kRuleTicks;
    const auto n = static_cast<std::size_t>(m == 0 ? 0 : m + 1);
    return n < winds.size() ? winds[n] : winds.back();
  };
  return air;
}

std::optional<Flight> PredictMatchKick(FlightPredictor& predictor, const MatchKick& kick) {
  std::optional<FlightAir> air = MatchKickAir(kick);
  if (!air) return std::nullopt;
  return predictor.Predict(kick.ball, kick.kick, *air, MatchKickTimeline(kick.step));
}

}  // namespace kv
