#include "match/scene_look.h"

#include <algorithm>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/procedural_texture.h"
#include "engine/render/render_settings.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene.h"
#include "match/ball_physics.h"
#include "match/game.h"

namespace kv {

namespace {

struct Materials {
  MaterialRef fieldDefault, fieldRain, flag, ball, ballOpp, shadow, shadowOpp, skyDefault, skyRain;
};

// Copies the match's look values into the materials, trails and particles.
class SceneLookBinder : public Behaviour {
 public:
  SceneLookBinder(Game& game, Materials m) : game_(game), m_(std::move(m)) {}

  NodeRef field;
  ParticleSystem* rainDrops = nullptr;
  TrailRenderer* trailYou = nullptr;
  TrailRenderer* trailOpp = nullptr;

  void OnLateUpdate() override {
    const MatchLook& look = game_.Look;
    RenderSettings& settings = GetEngine().GetRenderSettings();
    settings.ambientLight = look.ambient;
    settings.sky = look.rainSky ? m_.skyRain : m_.skyDefault;
    if (Node* f = field.Get()) {
      if (auto* r = f->Get<MeshRenderer>()) r->material = look.wetField ? m_.fieldRain : m_.fieldDefault;
    }
    m_.flag->SetFloat("_WindEdgeFlutter", look.windEdgeFlutter);
    m_.flag->SetFloat("_WindEdgeFlutterFreqScale", look.windEdgeFlutterFreqScale);
    m_.flag->SetVector("_Wind", look.wind);
    if (look.ballTexture) m_.ball->mainTexture = look.ballTexture;
    if (look.ballOppTexture) m_.ballOpp->mainTexture = look.ballOppTexture;
    m_.shadow->color.a = 0.35f * Clamp01(look.shadowOpacityYou);
    m_.shadowOpp->color.a = 0.35f * Clamp01(look.shadowOpacityOpp);
    if (rainDrops) rainDrops->emissionRate = std::max(look.rainDrops, 0.0f);
    if (trailYou) trailYou->time = look.trailYou;
    if (trailOpp) trailOpp->time = look.trailOpp;
  }

 private:
  Game& game_;
  Materials m_;
};

void Show(Node* node, MeshRef mesh, MaterialRef material) {
  if (node) node->Add<MeshRenderer>(std::move(mesh), std::move(material));
}

Node& Child(Scene& scene, Node& parent, const char* name, Vec3 local, MeshRef mesh, MaterialRef material) {
  Node& n = scene.CreateNode(name, &parent);
  n.SetLocalPosition(local);
  n.Add<MeshRenderer>(std::move(mesh), std::move(material));
  return n;
}

ParticleSystem& Flames(Node& node) {
  auto& p = node.Add<ParticleSystem>();
  p.emissionRate = 60;
  p.lifetime = {0.3f, 0.6f};
  p.speed = {1, 2};
  p.size = {0.15f, 0.3f};
  p.coneAngle = 20;
  p.radius = 0.15f;
  p.startColor = {1, 0.6f, 0.1f, 1};
  p.colorOverLifetimeEnabled = true;
  p.colorOverLifetime.colorKeys = {{{1, 0.8f, 0.2f, 1}, 0}, {{1, 0.2f, 0.05f, 1}, 1}};
  p.colorOverLifetime.alphaKeys = {{1, 0}, {0, 1}};
  auto material = MakeMaterial(Shader::Unlit, {1, 1, 1, 1}, MakeSoftDot(32));
  material->blend = BlendMode::Additive;
  p.material = material;
  return p;
}

}  // namespace

void AddSceneLook(Engine& engine, Game& game) {
  using P = BallPhysics;
  Scene& scene = engine.GetScene();
  Materials m;
  m.skyDefault = MakeMaterial(Shader::Sky, {0.78f, 0.86f, 0.95f, 1});
  m.skyDefault->SetVector("_TopColor", {0.22f, 0.42f, 0.78f, 1});
  m.skyDefault->SetVector("_GroundColor", {0.30f, 0.36f, 0.30f, 1});
  m.skyRain = MakeMaterial(Shader::Sky, {0.55f, 0.58f, 0.62f, 1});
  m.skyRain->SetVector("_TopColor", {0.30f, 0.34f, 0.42f, 1});
  m.skyRain->SetVector("_GroundColor", {0.25f, 0.28f, 0.26f, 1});
  m.fieldDefault = MakeMaterial(Shader::Lit, {1, 1, 1, 1},
                                MakeStripes(64, 64, {0.20f, 0.52f, 0.18f, 1}, {0.25f, 0.60f, 0.22f, 1}, 2, false));
  m.fieldDefault->textureScale = {1, 20};
  m.fieldRain = MakeMaterial(Shader::Lit, {1, 1, 1, 1},
                             MakeStripes(64, 64, {0.14f, 0.36f, 0.14f, 1}, {0.17f, 0.42f, 0.17f, 1}, 2, false));
  m.fieldRain->textureScale = {1, 20};
  m.flag = MakeMaterial(Shader::Flag, {1, 1, 1, 1},
                        MakeStripes(64, 32, {0.85f, 0.1f, 0.12f, 1}, {0.97f, 0.97f, 0.97f, 1}, 4, false));
  m.flag->doubleSided = true;
  m.ball = MakeMaterial(Shader::Lit, {1, 1, 1, 1}, MakeBallTexture(128, 64, {0.55f, 0.27f, 0.12f, 1}, {0.97f, 0.97f, 0.95f, 1}));
  m.ballOpp = MakeMaterial(Shader::Lit, {1, 1, 1, 1}, MakeBallTexture(128, 64, {0.55f, 0.27f, 0.12f, 1}, {0.97f, 0.97f, 0.95f, 1}));
  m.shadow = MakeMaterial(Shader::Unlit, {0, 0, 0, 0.35f}, MakeSoftDot(32));
  m.shadow->blend = BlendMode::Alpha;
  m.shadowOpp = MakeMaterial(Shader::Unlit, {0, 0, 0, 0.35f}, MakeSoftDot(32));
  m.shadowOpp->blend = BlendMode::Alpha;

  Node* camera = scene.Find("Camera");
  if (camera) camera->Add<Camera>().fieldOfView = 50;
  Node& sun = scene.CreateNode("Sun");
  sun.SetEulerAngles({50, -30, 0});
  sun.Add<Light>().intensity = 1.0f;

  // The field: a plane on the ground's top (its collider is the plane there).
  Node* field = scene.Find("Field");
  Show(field, MakePlane(200, 200), m.fieldDefault);
  if (field) field->SetLocalPosition({0, P::kGroundY, 0});

  auto yellow = MakeMaterial(Shader::Lit, {0.98f, 0.82f, 0.10f, 1});
  auto post = [&](const char* name, float length, Vec3 euler) {
    Node* n = scene.Find(name);
    if (!n) return;
    Node& mesh = Child(scene, *n, "Mesh", {}, MakeCylinder(P::kPostRadius, length, 16), yellow);
    mesh.SetLocalEulerAngles(euler);
  };
  post("UprightLeft", P::kUprightHeight, {});
  post("UprightRight", P::kUprightHeight, {});
  post("Crossbar", 2 * P::kUprightX, {0, 0, 90});
  post("Gooseneck", P::kBasePostZ - P::kGoalZ, {90, 0, 0});
  post("BasePost", P::kCrossbarY - P::kGroundY, {});

  // The balls: a football's shape, long along its spin axis.
  for (auto [name, material] : {std::pair{"Ball", m.ball}, std::pair{"BallOpp", m.ballOpp}}) {
    Node* ball = scene.Find(name);
    if (!ball) continue;
    Node& mesh = Child(scene, *ball, "Mesh", {}, MakeProlateSpheroid(P::kRadius, P::kRadius * 1.6f), material);
    mesh.SetLocalEulerAngles({90, 0, 0});
  }
  auto orange = MakeMaterial(Shader::Lit, {0.9f, 0.4f, 0.1f, 1});
  Show(scene.Find("TeeYou"), MakeCylinder(0.08f, 0.04f, 12), orange);
  Show(scene.Find("TeeOpp"), MakeCylinder(0.08f, 0.04f, 12), orange);
  for (const char* name : {"Shadow", "Shadow2"}) Show(scene.Find(name), MakePlane(0.02f, 0.02f), m.shadow);
  for (const char* name : {"ShadowOpp", "ShadowOpp2"}) Show(scene.Find(name), MakePlane(0.02f, 0.02f), m.shadowOpp);

  // The corner flags on their poles; the flag node turns with the wind.
  auto white = MakeMaterial(Shader::Lit, {0.92f, 0.92f, 0.92f, 1});
  for (const char* name : {"FlagL", "FlagR"}) {
    Node* flag = scene.Find(name);
    if (!flag) continue;
    Child(scene, *flag, "Pole", {0, -1.9f, 0}, MakeCylinder(0.05f, 5.5f, 10), white);
    Child(scene, *flag, "Cloth", {0.8f, 0.4f, 0}, MakeQuad(1.6f, 1, 16, 8), m.flag);
  }

  // The fires of a kicker on a streak, and the rain.
  if (Node* f = scene.Find("YourFire")) Flames(*f);
  if (Node* f = scene.Find("OppFire")) Flames(*f);
  ParticleSystem* rainDrops = nullptr;
  if (Node* rain = scene.Find("RainPart")) {
    Node& drops = scene.CreateNode("RainDrops", rain);
    drops.SetLocalPosition({0, 12, 6});
    auto& p = drops.Add<ParticleSystem>();
    p.shape = EmitterShape::Box;
    p.boxSize = {30, 1, 30};
    p.emissionRate = 0;
    p.lifetime = {1.2f, 1.6f};
    p.speed = {0, 0};
    p.gravityModifier = 1.2f;
    p.size = {0.04f, 0.06f};
    p.startColor = {0.75f, 0.8f, 0.9f, 0.7f};
    auto drop = MakeMaterial(Shader::Unlit, {1, 1, 1, 1}, MakeSoftDot(16));
    drop->blend = BlendMode::Alpha;
    p.material = drop;
    rainDrops = &p;
  }

  auto& binder = scene.CreateNode("SceneLook").Add<SceneLookBinder>(game, m);
  binder.field = field;
  binder.rainDrops = rainDrops;
  if (Node* ball = scene.Find("Ball")) binder.trailYou = &ball->Add<TrailRenderer>();
  if (Node* ball = scene.Find("BallOpp")) binder.trailOpp = &ball->Add<TrailRenderer>();
  for (TrailRenderer* t : {binder.trailYou, binder.trailOpp}) {
    if (!t) continue;
    t->time = 0;
    t->startWidth = 0.2f;
    t->startColor = {1, 0.95f, 0.7f, 0.8f};
    t->endColor = {1, 0.6f, 0.2f, 0};
  }
}

}  // namespace kv
