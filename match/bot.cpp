#include "match/bot.h"

#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "match/boost_rules.h"
#include "match/game.h"
#include "match/hud_names.h"
#include "match/meter.h"
#include "match/menu_state.h"
#include "menus/menus.h"
#include "sim/wind.h"
#include "sim/tuning.h"
#include "platform/touch_script.h"
#include "menus/settings.h"

namespace kv {

namespace {

constexpr float kReferenceDpi = 163;
constexpr float kSwipePoints = 100;
// When the bot takes a boost: the power boost from this far out, the
// no-wind boost in a wind this strong (of 120), anything open in the last
// seconds of play.
constexpr float kFarYards = 38;
constexpr int kStrongWind = 90;
constexpr float kLastCall = 15;

}  // namespace

Bot::Bot(Game& game, TouchScript& touches, float skill, int finger)
    : game_(game), touches_(touches), skill_(Clamp01(skill)), finger_(finger) {}

Bot::~Bot() = default;

FlightPredictor& Bot::Predictor() const {
  if (!predictor_) {
    Engine& engine = GetEngine();
    predictor_ = std::make_unique<FlightPredictor>(engine.GetPhysics().Settings(), engine.GetClock().FixedDeltaTime());
  }
  return *predictor_;
}

bool Bot::InPlay() const {
  const MenuState& m = game_.State();
  return m.GameMode != 0 && m.GameMode != -9 && !m.GameEnded && !game_.HoldAction;
}

float Bot::Gaussian() {
  RandomStream& r = GetRandom().Bot();
  float u1 = std::max(r.Value(), 1e-6f), u2 = r.Value();
  return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi_v<float> * u2);
}

void Bot::Queue(Event::Kind kind, Vec2 position) { pending_.push_back({kind, position}); }

void Bot::SendOne() {
  if (pending_.empty()) return;
  Event e = pending_.front();
  pending_.pop_front();
  switch (e.kind) {
    case Event::Kind::Began: touches_.TouchBegan(finger_, e.position); break;
    case Event::Kind::Moved: touches_.TouchMoved(finger_, e.position); break;
    case Event::Kind::Ended: touches_.TouchEnded(finger_, e.position); break;
  }
}

bool Bot::Busy() const { return !pending_.empty() || touches_.FingerBusy(finger_); }

void Bot::OnLateUpdate() {
  double now = Time();
  if (!InPlay()) {
    // Play is held (the countdown, the end of play, the menus): a finger
    // still down is lifted where it is.
    if (phase_ == Phase::Holding) Queue(Event::Kind::Ended, start_);
    phase_ = pending_.empty() ? Phase::Waiting : Phase::Swiping;
    SendOne();
    return;
  }
  switch (phase_) {
    case Phase::Waiting:
      if (!game_.Kicked && !Busy()) {
        // A person takes a moment to see the ball back and reach for it.
        RandomStream& r = GetRandom().Bot();
        reactAt_ = now + 0.2 + 0.15 * r.Value() + 0.6 * (1 - skill_) * r.Value();
        phase_ = Phase::Reacting;
      }
      break;
    case Phase::Reacting:
      if (now >= reactAt_ && !game_.Kicked) {
        // Before the kick, a boost if one is worth it; then it reaches for
        // the ball again.
        int kind = usesBoosts_ ? ChooseBoost() : -1;
        if (kind < 0 || !TapBoost(kind)) PlanKick();
      }
      break;
    case Phase::Holding: {
      // Watching the meter like a person: the flick queued now kicks two
      // frames on, with the fill one step further on.
      if (!game_.MidSwipe) break;  // the game has not seen the finger yet
      float meter = game_.MeterPower;
      float step = Meter::kSpeed * DeltaTime();
      // The first frame seen is the meter's first rise from empty.
      bool rising = !watching_ || (meter >= lastMeter_ && meter < 1);
      watching_ = true;
      lastMeter_ = meter;
      if (!triggered_) {
        int early = std::max(-offset_, 0);
        bool peakNext = rising && meter + step * static_cast<float>(1 + early) >= 1 - 1e-4f;
        bool pastPeak = !rising;
        triggered_ = peakNext || pastPeak;
      }
      if (!triggered_) break;
      if (lateFrames_ < std::max(offset_, 0)) {
        ++lateFrames_;
        break;
      }
      Flick();
      break;
    }
    case Phase::Swiping:
    case Phase::Tapping:
      if (!Busy()) phase_ = Phase::Waiting;
      break;
  }
  SendOne();
}

void Bot::PlanKick() {
  const ScreenInfo& screen = GetEngine().GetInput().Screen();
  RandomStream& r = GetRandom().Bot();
  start_ = {static_cast<float>(screen.width) * (0.45f + 0.1f * r.Value()),
            static_cast<float>(screen.height) * (0.2f + 0.1f * r.Value())};

  // Aim: lean into the wind as the prediction says, with a person's misreading
  // of the wind and an unsteady hand.
  float clumsy = 1 - skill_;
  float forward = ForwardPower(1, game_.PowerYou, game_.BoostActive[1]);
  float windScale = 1 + 0.35f * clumsy * Gaussian();
  sideways_ = PredictAim(forward, windScale) + 30 * clumsy * Gaussian();
  // Timing: how many frames off the meter's peak the flick comes.
  offset_ = static_cast<int>(std::lround(4 * clumsy * Gaussian()));
  lateFrames_ = 0;
  lastMeter_ = 0;
  triggered_ = false;
  watching_ = false;

  Queue(Event::Kind::Began, start_);
  ++kicksStarted_;
  phase_ = Phase::Holding;
}

void Bot::Flick() {
  float u = game_.Links().settings.dpi / kReferenceDpi;
  float threshold = kSwipePoints * u;
  // The swipe value is the sideways offset in points, doubled.
  float dx = sideways_ * u / 2;
  Queue(Event::Kind::Moved, {start_.x + dx * 0.5f, start_.y + threshold * 0.6f});
  Queue(Event::Kind::Moved, {start_.x + dx, start_.y + threshold * 1.3f});
  Queue(Event::Kind::Ended, {start_.x + dx, start_.y + threshold * 1.5f});
  phase_ = Phase::Swiping;
}

int Bot::ChooseBoost() const {
  auto open = [this](int kind) {
    Node* button = Menus::FindActiveOrInactive(game_.Links().menus.NewUi(), hud::Indexed(hud::kBoostButtonPrefix, kind));
    auto* b = button ? button->Get<ui::Button>() : nullptr;
    return b && button->ActiveInHierarchy() && b->IsInteractable();
  };
  if (open(BoostKind::kReignite)) return BoostKind::kReignite;
  Node* ball = game_.Ball.Get();
  float yards = ball ? Game::LocationToYards(ball->Position().z) : 0;
  if (yards >= kFarYards && open(BoostKind::kPower)) return BoostKind::kPower;
  if (game_.WindStrength >= kStrongWind && open(BoostKind::kNoWind)) return BoostKind::kNoWind;
  float remaining = static_cast<float>(game_.Duration + game_.StartTime - Time());
  if (remaining < kLastCall) {
    for (int kind : {BoostKind::kPower, BoostKind::kNoWind, BoostKind::kReignite}) {
      if (open(kind)) return kind;
    }
  }
  return -1;
}

bool Bot::TapBoost(int kind) {
  Node* button = Menus::FindActiveOrInactive(game_.Links().menus.NewUi(), hud::Indexed(hud::kBoostButtonPrefix, kind));
  std::optional<ui::UiPlacement> place = button ? GetEngine().GetUi().Place(*button) : std::nullopt;
  if (!place) return false;
  const PixelRect& r = place->rect;
  Vec2 middle{static_cast<float>(r.x) + static_cast<float>(r.width) / 2,
              static_cast<float>(r.y) + static_cast<float>(r.height) / 2};
  Queue(Event::Kind::Began, middle);
  Queue(Event::Kind::Ended, middle);
  ++boostTaps_;
  phase_ = Phase::Tapping;
  return true;
}

Vec2 Bot::PredictCrossing(float forward, float sideways, float windScale) const {
  Node* ball = game_.Ball.Get();
  if (!ball) return {};
  Air air;
  air.resistance = game_.State().GameMode == -2 ? 0.5f : game_.YourResistance;
  air.tune = game_.Links().tunes.Contains("TuneWind") ? game_.Links().tunes.Tune("TuneWind") : 0;
  air.windVector = game_.BoostActive[0] ? Vec2{} : game_.WindVector * windScale;
  return PredictCrossing(DescribeBody(*ball), HeadingKick(forward, sideways, game_.CameraYaw()), air);
}

Vec2 Bot::PredictCrossing(const BodyDesc& ball, KickVector kick, const Air& air) const {
  Vec3 p = Predictor().Predict(ball, kick, air).crossing;
  return {p.x, p.y};
}

float Bot::PredictAim(float forward, float windScale) const {
  // The crossing moves almost linearly with the swipe: two flights and a
  // secant, then one more to correct what the line missed.
  float a = 0, b = 40;
  float xa = PredictCrossing(forward, a, windScale).x;
  float xb = PredictCrossing(forward, b, windScale).x;
  if (std::abs(xb - xa) < 1e-4f) return 0;
  float c = a - xa * (b - a) / (xb - xa);
  float xc = PredictCrossing(forward, c, windScale).x;
  if (std::abs(xc - xb) < 1e-4f) return c;
  return c - xc * (c - b) / (xc - xb);
}

}  // namespace kv
