/*
 * Puts the boosts' buttons, badges and particle systems into the match scene. AddBoostScene loads
 * the UI file, hangs its roots under the HUD, and only then looks up the buttons, badges and
 * crosses by name from that HUD to give them their pictures. The particle systems go under the two
 * ball nodes, set up but idle; Game::PlayBoostParticles later finds them by name, colours them and
 * starts them.
 */
#include "match/boost_scene.h"

#include <string>

#include "content/boost_art.h"
#include "content/pictures.h"
#include "content/ui_file.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/procedural_texture.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "match/boost_rules.h"
#include "match/hud_names.h"
#include "menus/element_names.h"

namespace kv {

namespace {

constexpr std::string_view kBoostsUi = "ui/boosts";
// The sign each kind's badge carries.
BoostSign SignOf(int kind) {
  switch (kind) {
    case BoostKind::kNoWind: return BoostSign::NoWind;
    case BoostKind::kPower: return BoostSign::Power;
    default: return BoostSign::Flame;
  }
}

// A null HUD, an absent node or a node without an Image is skipped silently, so a renamed element
// just goes without its picture.
void SetPicture(Node* hud, const std::string& name, const ImageRef& picture) {
  Node* n = hud ? hud->Find(name) : nullptr;
  if (auto* image = n ? n->Get<ui::Image>() : nullptr) image->SetTexture(picture);
}

// A burst of sparks off the ball, and a slower rise of glitter after it.
void AddParticles(Scene& scene, Node& ball, const char* burstName, const char* glitterName, const MaterialRef& dots) {
  auto common = [&](ParticleSystem& p) {
    // Game::PlayBoostParticles clears and plays both systems at each boost, so neither may start
    // by itself or repeat.
    p.playOnAwake = false;
    p.looping = false;
    p.shape = EmitterShape::Sphere;
    p.colorOverLifetimeEnabled = true;
    p.colorOverLifetime.alphaKeys = {{1, 0}, {0, 1}};
    p.material = dots;
  };
  auto& burst = scene.CreateNode(burstName, &ball).Add<ParticleSystem>();
  common(burst);
  burst.duration = 0.6f;
  burst.burstCount = 36;
  // No steady emission: the 36 sparks come from the burst alone.
  burst.emissionRate = 0;
  burst.radius = 0.12f;
  burst.speed = {0.6f, 1.2f};
  burst.lifetime = {0.35f, 0.6f};
  burst.size = {0.03f, 0.06f};
  burst.gravityModifier = 0.3f;

  auto& glitter = scene.CreateNode(glitterName, &ball).Add<ParticleSystem>();
  common(glitter);
  glitter.duration = 1.2f;
  // 40 a second for 1.2 s makes about 48 specks; the negative gravity below lifts them.
  glitter.emissionRate = 40;
  glitter.radius = 0.16f;
  glitter.speed = {0.1f, 0.3f};
  glitter.lifetime = {0.5f, 0.8f};
  glitter.size = {0.02f, 0.04f};
  glitter.gravityModifier = -0.15f;
}

}  // namespace

void AddBoostScene(Engine& engine) {
  Scene& scene = engine.GetScene();
  Node* hud = scene.Find(hud::kMatchHud);
  if (!hud) hud = scene.Find(names::kUi);
  LoadedUi ui = LoadUiFile(scene, engine.GetResources(), engine.GetLog(), kBoostsUi);
  for (const NodeRef& root : ui.roots) {
    if (Node* n = root.Get(); n && hud) n->SetParent(hud, false);
  }
  ImageRef cross = SharedPicture("Boost/Cross", PaintBoostCross);
  for (int kind = 0; kind < BoostKind::kCount; ++kind) {
    // Each kind has its own key, "Boost/0" to "Boost/2", and its button and used badge share the
    // one image.
    ImageRef badge = SharedPicture("Boost/" + std::to_string(kind),
                                   [kind] { return PaintBoostBadge(SignOf(kind), BoostParticleColor(kind)); });
    SetPicture(hud, hud::Indexed(hud::kBoostButtonPrefix, kind), badge);
    SetPicture(hud, hud::Indexed(hud::kBoostUsedPrefix, kind), badge);
    SetPicture(hud, hud::Indexed(hud::kBoostCrossPrefix, kind), cross);
    // The wind read-out wears the no-wind badge while that boost holds.
    if (kind == BoostKind::kNoWind) SetPicture(hud, std::string(hud::kScoreWindBoost), badge);
  }

  auto dots = MakeMaterial(Shader::Unlit, {1, 1, 1, 1}, MakeSoftDot(32));
  dots->blend = BlendMode::Additive;
  if (Node* ball = scene.Find("Ball")) AddParticles(scene, *ball, "BoostParticles0You", "BoostParticles1You", dots);
  if (Node* ball = scene.Find("BallOpp")) AddParticles(scene, *ball, "BoostParticles0Opp", "BoostParticles1Opp", dots);
}

}  // namespace kv
