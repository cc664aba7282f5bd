// The wind: its cycle from the seed, the eased turn, the gusts of the
// read-out, the weather, the menu camera's sway and the push on a ball.
#include "sim/wind.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/render/particle_system.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "match/game.h"
#include "engine/ui.h"
#include "match/boost_rules.h"
#include "match/hud_names.h"
#include "match/match_events.h"
#include "match/menu_state.h"
#include "menus/loc.h"
#include "menus/menus.h"
#include "sim/tuning.h"

// --- The Game's wind -------------------------------------------------------

namespace kv {

// The wind cycle, one rule step at a time (WindSteps): each cycle sets
// targets from the seed and the wind eases towards them; strong winds come
// with long cycles. The ease starts from what the last match left.
Sequence Game::SwirlWind() {
  Stop("WindParticles");
  Start("WindParticles", WindParticles());
  wind_ = WindSteps(State().RandomSeed, wind_.Now().yaw, WindStrength);
  for (;;) {
    // The seed is read at each cycle: the tutorial's changes after its first.
    wind_.SetSeed(State().RandomSeed);
    if (std::optional<WindCycle> cycle = wind_.Step()) {
      links_.events.Wind(cycle->targetRotation, cycle->targetStrength, cycle->wait);
    }
    const WindNow& now = wind_.Now();
    TargetWindRotation = now.targetRotation;
    TargetWindStrength = now.targetStrength;
    WindStrength = now.strength;
    WindRotation = now.rotation;
    WindVector = now.vector;
    co_await NextFrame();
  }
}

// What shows the wind, every frame: the arrow, the flags and the flag
// shader, from the wind as the last rule step left it.
void Game::ShowWind() {
  if (Running("SwirlWind") == 0) return;
  if (Node* arrow = Element(hud::kScoreWindArrow)) {
    arrow->SetLocalEulerAngles({0, 0, CameraYaw() - static_cast<float>(WindRotation)});
  }
  for (NodeRef* flag : {&FlagL, &FlagR}) {
    if (Node* f = flag->Get()) {
      f->SetEulerAngles({0, wind_.Now().yaw, 0});
      Vec3 sc = f->LocalScale();
      f->SetLocalScale({sc.x, sc.y, 0.5f});
    }
  }
  float w = static_cast<float>(WindStrength);
  Look.windEdgeFlutter = w / 120 + 0.07f;
  Look.windEdgeFlutterFreqScale = w / 200 + 0.07f;
  Look.wind = {0, w / 200 - 1, 0, -w / 200};
}

// The gusts of the read-out: they waver the number shown, not the force.
Sequence Game::DisplayWind() {
  for (;;) {
    WindAttenuationSeed += 17;
    co_await Seconds(GustWait(WindAttenuationSeed));
    WindAttenuationSeed += 11;
    float g = GustTarget(WindAttenuationSeed);
    while (std::abs(WindStrengthAttenuate - g) > 0.1f) {
      WindStrengthAttenuate += (g - WindStrengthAttenuate) * std::clamp(6 * DeltaTime(), 0.0f, 1.0f);
      co_await NextFrame();
    }
  }
}

// The rain drifts against the wind's sideways part and wavers with depth.
Sequence Game::WindParticles() {
  NodeRef dropsRef = GetEngine().GetScene().Find("RainDrops");
  for (;;) {
    Node* drops = dropsRef.Get();
    if (auto* rain = drops ? drops->Get<ParticleSystem>() : nullptr) {
      float k = std::clamp(100 * DeltaTime(), 0.0f, 1.0f);
      float push = 0.02f * WindVector.x;
      for (Particle& p : rain->Particles()) {
        float s = std::sin(p.position.z), c = std::cos(p.position.z);
        p.velocity.x += (0.2f * s - push - p.velocity.x) * k;
        p.velocity.y = 0.2f * c;
        p.velocity.z = 0;
      }
    }
    co_await NextFrame();
  }
}

void Game::RefreshWindReadout() {
  bool noWind = BoostActive[static_cast<std::size_t>(BoostKind::kNoWind)];
  ShowNoWindReadout(noWind);
  // No push, so no number that looks like one.
  SetText(hud::kScoreWindText, noWind ? "0" : FormatInt(WindReadout(WindStrengthAttenuate, WindStrength)));
}

// Dimmed, named and badged instead of the arrow; back to the wind itself
// once the boost has run out. Opacity stays with the read-out's own fades.
void Game::ShowNoWindReadout(bool on) {
  Node* badge = Element(hud::kScoreWindBoost);
  Node* arrow = Element(hud::kScoreWindArrow);
  if (ui::Text* label = TextOf(hud::kScoreWindLabel)) {
    // loc-keys: "BoostNoWind" "Wind"
    std::string wanted = links_.loc.L(on ? "BoostNoWind" : "Wind");
    if (label->Content() != wanted) label->SetContent(wanted);
  }
  if (auto* image = arrow ? arrow->Get<ui::Image>() : nullptr) image->SetEnabled(!on);
  if (badge) {
    badge->SetActive(on);
    SetOpacity(hud::kScoreWindBoost, Opacity(hud::kScoreWind));
  }
  constexpr Color kDim{0.58f, 0.58f, 0.58f, 1};
  SetColorKeepAlpha(hud::kScoreWind, on ? kDim : Color{1, 1, 1, 1});
  SetColorKeepAlpha(hud::kScoreWindText, on ? kDim : Color{1, 1, 1, 1});
  SetColorKeepAlpha(hud::kScoreWindLabel, on ? kDim : Color{1, 0.8f, 0.3f, 1});
}

// The weather at set-up: rain whose strength follows the seed, and the wet
// field for the highest seeds.
void Game::SetupWeather() {
  int seedAbs = std::abs(State().RandomSeed);
  Look.rainSky = true;
  RainRates rates = RainRatesFor(seedAbs);
  Look.rainDrops = rates.drops;
  Look.rainPool = rates.pool;
  Look.rainBounce = rates.bounce;
  if (Node* r = RainPart.Get()) r->SetActive(true);
  Look.wetField = WetField(seedAbs);
}

// The weather's emitters stay with the camera.
void Game::FollowCamera() {
  Vec3 c = GetNode().Position();
  if (Node* r = RainPart.Get()) r->SetPosition({c.x, -0.8569521f, c.z + 5});
  if (Node* s = SnowPart.Get()) s->SetPosition({c.x, 10, c.z + 5});
}

// The menu camera's sway.
Sequence Game::Wobble(Vec3 startingRot) {
  float a = 0, b = 0;
  for (;;) {
    a += 0.6f * DeltaTime();
    b += 0.4f * DeltaTime();
    GetNode().SetEulerAngles({startingRot.x + 3 * std::sin(a), startingRot.y + 3 * std::sin(b), startingRot.z});
    co_await NextFrame();
  }
}

// The wind's push on a flying ball, every rule step until the next spawn.
Sequence Game::ApplyWind(bool yours) {
  NodeRef ballRef = yours ? Ball : BallOpp;
  for (;;) {
    Node* ball = ballRef.Get();
    if (!ball) co_return;
    Vec3 force;
    bool noWind = yours ? BoostActive[0] : BoostActiveOpp[0];
    if (!noWind) {
      float k = yours ? (State().GameMode == -2 ? 0.5f : YourResistance) : OppResistance;
      force = WindForce(ball->Position().y, WindVector, k, links_.tunes.Tune("TuneWind"));
    }
    if (auto* cf = ball->Get<ConstantForce>()) cf->SetForce(force);
    co_await NextFrame();
  }
}

}  // namespace kv
