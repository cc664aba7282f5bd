#include "match/scene_look.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <vector>

#include "content/effects.h"
#include "content/field_art.h"
#include "content/football_art.h"
#include "content/goal_art.h"
#include "content/stadium_art.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/physics.h"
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
#include "engine/ui.h"
#include "sim/ball_physics.h"
#include "match/game.h"
#include "match/hud_names.h"
#include "menus/menus.h"

namespace kv {

namespace {

using P = BallPhysics;

// 78.65 units to 100 yards.
constexpr float kUnitsPerYard = 0.7865f;
// The rain's box round the camera: this wide and deep, this high.
constexpr float kRainArea = 26;
constexpr float kRainHeight = 9;
// How thick the night air is; thicker in the rain.
constexpr float kHazeDensity = 0.0035f;
constexpr float kRainHazeDensity = 0.0075f;

struct LookMaterials {
  MaterialRef fieldDefault, fieldRain, flag, ball, ballOpp, shadow, shadowOpp, sky, skyRain;
  Color haze;
};

// A decoration of the HUD that fades with the read-out it belongs to (the
// match fades the read-outs by name; their labels and icons follow).
struct Follower {
  NodeRef decoration, leader;
  float alpha = 1;
  // The leader's opacity to this power: below 1 the decoration stays
  // visible longer as the leader fades (a countdown digit over its ring).
  float curve = 1;
};

struct FollowerName {
  std::string decoration;
  std::string leader;
  float curve = 1;
};

// Shows the match's look values each frame: materials, trails, particles,
// the bursts of a kick and of a result, the fireworks, and the HUD's
// decorations.
class SceneLookBinder : public Behaviour {
 public:
  SceneLookBinder(Game& game, LookMaterials m) : game_(game), m_(std::move(m)) {}

  NodeRef field, sheen, dome;
  ParticleSystem* rainDrops = nullptr;
  ParticleSystem* rainBounce = nullptr;
  ParticleSystem* rainPool = nullptr;
  TrailRenderer* trailYou = nullptr;
  TrailRenderer* trailOpp = nullptr;
  ParticleSystem* kickYou = nullptr;
  ParticleSystem* kickOpp = nullptr;
  ParticleSystem* hitYou = nullptr;
  ParticleSystem* hitOpp = nullptr;
  std::vector<ParticleSystem*> fireworks;
  std::vector<FollowerName> followerNames;

  void OnStart() override {
    Node* root = game_.Links().menus.NewUi();
    for (const FollowerName& f : followerNames) {
      Node* d = Menus::FindActiveOrInactive(root, f.decoration);
      Node* l = Menus::FindActiveOrInactive(root, f.leader);
      auto* g = d ? d->Get<ui::Graphic>() : nullptr;
      if (g && l) followers_.push_back({d, l, g->GetColor().a, f.curve});
    }
    lastColors_ = game_.Look.fireworkColors;
  }

  void OnLateUpdate() override {
    const MatchLook& look = game_.Look;
    RenderSettings& settings = GetEngine().GetRenderSettings();
    settings.ambientLight = look.ambient;
    // The sky is seen through the dome over the stands.
    settings.sky = nullptr;
    if (Node* d = dome.Get()) {
      if (auto* r = d->Get<MeshRenderer>()) r->material = look.rainSky ? m_.skyRain : m_.sky;
    }
    settings.fogColor = m_.haze;
    settings.fogDensity = look.rainSky && look.rainDrops > 0 ? kRainHazeDensity : kHazeDensity;
    if (Node* f = field.Get()) {
      if (auto* r = f->Get<MeshRenderer>()) r->material = look.wetField ? m_.fieldRain : m_.fieldDefault;
    }
    if (Node* s = sheen.Get()) s->SetActive(look.wetField);
    m_.flag->SetFloat("_WindEdgeFlutter", look.windEdgeFlutter);
    m_.flag->SetFloat("_WindEdgeFlutterFreqScale", look.windEdgeFlutterFreqScale);
    m_.flag->SetVector("_Wind", look.wind);
    if (look.ballTexture) m_.ball->mainTexture = look.ballTexture;
    if (look.ballOppTexture) m_.ballOpp->mainTexture = look.ballOppTexture;
    m_.shadow->color.a = 0.3f * Clamp01(look.shadowOpacityYou);
    m_.shadowOpp->color.a = 0.3f * Clamp01(look.shadowOpacityOpp);
    if (rainDrops) rainDrops->emissionRate = std::max(look.rainDrops, 0.0f);
    if (rainBounce) rainBounce->emissionRate = std::max(look.rainBounce, 0.0f);
    if (rainPool) rainPool->emissionRate = std::max(look.rainPool, 0.0f);
    if (trailYou) trailYou->time = look.trailYou;
    if (trailOpp) trailOpp->time = look.trailOpp;

    FollowBall(game_.YourFire, game_.Ball);
    FollowBall(game_.OppFire, game_.BallOpp);
    // A kick puffs the grass at its tee; a judged kick bursts where it
    // crossed the goal's line, green for good and red for a miss.
    if (game_.Kicked && !wasKicked_) Burst(kickYou, game_.TeeYou, nullptr);
    if (game_.KickedOpp && !wasKickedOpp_) Burst(kickOpp, game_.TeeOpp, nullptr);
    if (game_.ResultIn && !wasResultIn_) Burst(hitYou, {}, &look.particlesYouAt, look.particlesYou);
    if (game_.ResultInOpp && !wasResultInOpp_) Burst(hitOpp, {}, &look.particlesOppAt, look.particlesOpp);
    wasKicked_ = game_.Kicked;
    wasKickedOpp_ = game_.KickedOpp;
    wasResultIn_ = game_.ResultIn;
    wasResultInOpp_ = game_.ResultInOpp;
    // New colours mean the match set off the fireworks.
    if (look.fireworkColors != lastColors_) {
      lastColors_ = look.fireworkColors;
      LaunchFireworks(look);
    }
    for (const Follower& f : followers_) {
      Node* d = f.decoration.Get();
      Node* l = f.leader.Get();
      auto* dg = d ? d->Get<ui::Graphic>() : nullptr;
      auto* lg = l ? l->Get<ui::Graphic>() : nullptr;
      if (!dg || !lg) continue;
      Color c = dg->GetColor();
      c.a = f.alpha * std::pow(Clamp01(lg->GetColor().a), f.curve);
      dg->SetColor(c);
    }
  }

 private:
  static void FollowBall(const NodeRef& fire, const NodeRef& ball) {
    Node* f = fire.Get();
    Node* b = ball.Get();
    if (f && b && f->ActiveSelf()) f->SetPosition(b->Position());
  }

  static void Burst(ParticleSystem* system, const NodeRef& at, const Vec3* point, Color color = {1, 1, 1, 1}) {
    if (!system) return;
    Node& node = system->GetNode();
    if (Node* n = at.Get()) node.SetPosition(n->Position());
    if (point) node.SetPosition(*point);
    if (point) system->startColor = color;
    system->Clear();
    system->Play();
  }

  void LaunchFireworks(const MatchLook& look) {
    for (std::size_t i = 0; i < fireworks.size(); ++i) {
      ParticleSystem* p = fireworks[i];
      Node& node = p->GetNode();
      Vec3 at = node.Position();
      if (i < look.fireworkHeights.size()) node.SetPosition({at.x, P::kGroundY + look.fireworkHeights[i], at.z});
      Color c = i < look.fireworkColors.size() ? look.fireworkColors[i] : Color{1, 1, 1, 1};
      p->colorOverLifetime.colorKeys = {{c, 0}};
      p->colorOverLifetime.alphaKeys = {{1, 0}, {0.66f, 0.25f}, {0.3f, 0.5f}, {0.66f, 0.75f}, {1, 1}};
      p->colorOverLifetimeEnabled = true;
      // The sparks die out by their size; the keys above are the flicker.
      p->Play();
    }
  }

  Game& game_;
  LookMaterials m_;
  std::vector<Follower> followers_;
  std::vector<Color> lastColors_;
  bool wasKicked_ = false, wasKickedOpp_ = false, wasResultIn_ = false, wasResultInOpp_ = false;
};

Node& Part(Scene& scene, Node* parent, const char* name, MeshRef mesh, MaterialRef material, Vec3 local = {}) {
  Node& n = scene.CreateNode(name, parent);
  n.SetLocalPosition(local);
  n.Add<MeshRenderer>(std::move(mesh), std::move(material));
  return n;
}

ParticleSystem& Effect(Scene& scene, Node* parent, const char* name, Vec3 local = {}) {
  Node& n = scene.CreateNode(name, parent);
  n.SetLocalPosition(local);
  return n.Add<ParticleSystem>();
}

// The wet field's sheen: the glow of the far boards, the big screen and
// the floodlights lying on the water in long streaks towards the kickers.
MeshRef MakeSheen(const StadiumPlan& stadium, const StadiumArt& art) {
  auto mesh = std::make_shared<Mesh>();
  const float y = 0.012f;
  const Color panels[] = {stadium.home, stadium.homeTrim, stadium.away, {0.05f, 0.45f, 0.45f, 1}};
  float front = stadium.innerFarZ - 0.3f;
  int k = 0;
  for (float x = -stadium.innerHalfWidth + 3; x < stadium.innerHalfWidth - 2; x += 5, ++k) {
    Color c = panels[k % 4];
    c.a = 0.22f;
    AppendQuad(*mesh, {x - 1.4f, y, front}, {x + 1.4f, y, front}, {x + 1.4f, y, front - 16}, {x - 1.4f, y, front - 16},
               c);
  }
  AppendQuad(*mesh, {-9, y, front}, {9, y, front}, {9, y, front - 28}, {-9, y, front - 28}, {0.3f, 0.45f, 1, 0.18f});
  for (Vec3 light : art.floodlights) {
    float x = light.x * 0.8f;
    AppendQuad(*mesh, {x - 3, y, front}, {x + 3, y, front}, {x + 3, y, front - 30}, {x - 3, y, front - 30},
               {1, 0.92f, 0.75f, 0.2f});
  }
  return mesh;
}

}  // namespace

void AddSceneLook(Engine& engine, Game& game) {
  Scene& scene = engine.GetScene();
  LookMaterials m;

  // The stadium and its skies.
  FieldPlan fieldPlan;
  fieldPlan.unitsPerYard = kUnitsPerYard;
  // The distance read-out counts the yards from the goal line.
  fieldPlan.goalLineZ = Game::LocationToYards(0) * kUnitsPerYard;
  fieldPlan.hashX = P::kUprightX + 0.12f;
  FieldArt field = MakeFieldArt(fieldPlan);
  StadiumPlan stadiumPlan;
  stadiumPlan.groundY = P::kGroundY;
  stadiumPlan.innerHalfWidth = fieldPlan.halfWidthYards * kUnitsPerYard + 10;
  stadiumPlan.innerFarZ = field.endLineZ + 12;
  StadiumArt stadium = MakeStadiumArt(stadiumPlan);
  m.sky = stadium.sky;
  m.skyRain = stadium.rainSky;
  m.haze = stadium.haze;
  Node& stands = scene.CreateNode("Stadium");
  for (const StadiumPart& part : stadium.parts) Part(scene, &stands, "StadiumPart", part.mesh, part.material);
  Node& dome = Part(scene, &stands, "SkyDome", stadium.dome, stadium.sky);

  Node* camera = scene.Find("Camera");
  if (camera) {
    auto& c = camera->Add<Camera>();
    c.fieldOfView = 58;
    c.nearClip = 0.1f;
    c.farClip = 900;
    c.background = stadium.haze;
    // Inside the bowl under its dome every pixel is something.
    c.clearsColor = false;
  }
  // The floodlights, as one light from high behind the kickers.
  Node& lights = scene.CreateNode("Floodlights");
  lights.SetEulerAngles({48, 14, 0});
  auto& light = lights.Add<Light>();
  light.color = {1, 0.97f, 0.92f, 1};
  light.intensity = 1.05f;

  // The field: the grass on the ground's node, its paint over it, and the
  // sheen that only the wet field shows.
  m.fieldDefault = field.dry;
  m.fieldRain = field.wet;
  Node* fieldNode = scene.Find("Field");
  NodeRef sheen;
  if (fieldNode) {
    fieldNode->Add<MeshRenderer>(field.grass, field.dry);
    Part(scene, fieldNode, "FieldPaint", field.paint, field.paintMaterial);
    auto sheenMaterial = MakeMaterial(Shader::Unlit, {1, 1, 1, 1}, MakeSoftDot(64));
    sheenMaterial->blend = BlendMode::Additive;
    Node& s = Part(scene, fieldNode, "FieldSheen", MakeSheen(stadiumPlan, stadium), sheenMaterial);
    s.SetActive(false);
    sheen = &s;
  }

  // The goal and its net.
  GoalPlan goalPlan;
  goalPlan.groundY = P::kGroundY;
  goalPlan.uprightX = P::kUprightX;
  goalPlan.crossbarY = P::kCrossbarY;
  goalPlan.goalZ = P::kGoalZ;
  goalPlan.postRadius = P::kPostRadius;
  goalPlan.uprightHeight = P::kUprightHeight;
  goalPlan.basePostZ = P::kBasePostZ;
  GoalArt goal = MakeGoalArt(goalPlan);
  Part(scene, nullptr, "GoalArt", goal.frame, goal.frameMaterial);
  // Things that never move, in one mesh: the net's poles, the flags' poles.
  auto poles = std::make_shared<Mesh>();
  if (Node* net = scene.Find("Net")) {
    const ClothSettings& s = net->Get<Cloth>()->Settings();
    Vec3 at = net->Position();
    Node& back = scene.CreateNode("NetLook");
    back.Add<MeshRenderer>(nullptr, goal.netMaterial);
    back.Add<ClothLook>(net, 4.0f);
    float half = s.corner10.x;
    Part(scene, nullptr, "NetSides",
         MakeSideNets(half, P::kGoalZ + P::kPostRadius, at.z + s.corner00.z, at.y + s.corner00.y, at.z + s.corner01.z,
                      at.y + s.corner01.y),
         goal.netMaterial);
    // Two poles hold the net up.
    for (float side : {-1.0f, 1.0f}) {
      float height = at.y + s.corner00.y - P::kGroundY;
      AppendMesh(*poles, *MakeCylinder(0.04f, height, 8),
                 Mat4::Translation({side * half, P::kGroundY + height * 0.5f, at.z + s.corner00.z}), {0.2f, 0.2f, 0.22f, 1});
    }
  }

  // The balls: footballs standing on their tips on the tee.
  FootballArt football = MakeFootballArt(P::kRadius, P::kRadius / 1.64f);
  auto leather = MakeBallTexture(128, 64, {0.55f, 0.27f, 0.12f, 1}, {0.97f, 0.97f, 0.95f, 1});
  m.ball = MakeMaterial(Shader::Lit, {1, 1, 1, 1}, leather);
  m.ballOpp = MakeMaterial(Shader::Lit, {1, 1, 1, 1}, leather);
  for (auto [name, material] : {std::pair{"Ball", m.ball}, std::pair{"BallOpp", m.ballOpp}}) {
    Node* ball = scene.Find(name);
    if (!ball) continue;
    Part(scene, ball, "Mesh", football.ball, material);
    Part(scene, ball, "Laces", football.laces, football.lacesMaterial);
  }
  auto teeMaterial = MakeMaterial(Shader::Lit, {1, 1, 1, 1});
  // The tee's node stands a little over the ground, upside down.
  MeshRef tee = MakeKickingTee(-0.8365976f - P::kGroundY, Quat::Euler(0, 180, 180));
  for (const char* name : {"TeeYou", "TeeOpp"}) {
    if (Node* t = scene.Find(name)) t->Add<MeshRenderer>(tee, teeMaterial);
  }
  m.shadow = MakeBlobShadowMaterial();
  m.shadowOpp = MakeBlobShadowMaterial();
  MeshRef shadow = MakeBlobShadow(0.02f);
  for (const char* name : {"Shadow", "Shadow2"}) {
    if (Node* s = scene.Find(name)) s->Add<MeshRenderer>(shadow, m.shadow);
  }
  for (const char* name : {"ShadowOpp", "ShadowOpp2"}) {
    if (Node* s = scene.Find(name)) s->Add<MeshRenderer>(shadow, m.shadowOpp);
  }

  // The corner flags: their nodes turn with the wind (and are squashed to
  // half their depth), the cloth flies downwind.
  CornerFlagArt flagArt = MakeCornerFlagArt(P::kGroundY - 3, 3.1f, 2.1f, 1.25f, 0.5f);
  m.flag = flagArt.clothMaterial;
  for (const char* name : {"FlagL", "FlagR"}) {
    Node* flag = scene.Find(name);
    if (!flag) continue;
    // The pole stands still while the flag turns about it.
    AppendMesh(*poles, *flagArt.pole, Mat4::Translation(flag->Position()));
    Node& cloth = Part(scene, flag, "Cloth", flagArt.cloth, flagArt.clothMaterial, flagArt.clothLocal);
    cloth.SetLocalRotation(flagArt.clothTurn);
  }

  Part(scene, nullptr, "Poles", poles, flagArt.poleMaterial);

  // Effects: the fires, the bursts, the fireworks over the end stand, the rain.
  if (Node* f = scene.Find("YourFire")) SetUpFlames(f->Add<ParticleSystem>());
  if (Node* f = scene.Find("OppFire")) SetUpFlames(f->Add<ParticleSystem>());
  ParticleSystem& kickYou = Effect(scene, nullptr, "KickParticle");
  ParticleSystem& kickOpp = Effect(scene, nullptr, "KickParticleOpp");
  SetUpKickPuff(kickYou);
  SetUpKickPuff(kickOpp);
  ParticleSystem& hitYou = Effect(scene, nullptr, "ParticlesYou");
  ParticleSystem& hitOpp = Effect(scene, nullptr, "ParticlesOpp");
  SetUpHitBurst(hitYou);
  SetUpHitBurst(hitOpp);
  Node& fireworks = scene.CreateNode("Fireworks");
  std::vector<ParticleSystem*> bursts;
  const std::array<Vec3, 3> fireworkAt{{{-24, 60, stadiumPlan.innerFarZ + 52},
                                        {4, 50, stadiumPlan.innerFarZ + 60},
                                        {28, 50, stadiumPlan.innerFarZ + 48}}};
  for (std::size_t i = 0; i < fireworkAt.size(); ++i) {
    ParticleSystem& p = Effect(scene, &fireworks, "Firework", fireworkAt[i]);
    SetUpFirework(p);
    bursts.push_back(&p);
  }
  ParticleSystem* drops = nullptr;
  ParticleSystem* bounce = nullptr;
  ParticleSystem* pool = nullptr;
  if (Node* rain = scene.Find("RainPart")) {
    drops = &Effect(scene, rain, "RainDrops", {0, kRainHeight, 6});
    SetUpRainDrops(*drops, kRainArea, kRainHeight);
    bounce = &Effect(scene, rain, "RainBounce", {0, 0.01f, 4});
    SetUpRainBounce(*bounce, 14);
    pool = &Effect(scene, rain, "RainPool", {0, 0.008f, 4});
    SetUpRainPool(*pool, 14);
  }

  auto& binder = scene.CreateNode("SceneLook").Add<SceneLookBinder>(game, m);
  binder.field = fieldNode;
  binder.dome = &dome;
  binder.sheen = sheen;
  binder.rainDrops = drops;
  binder.rainBounce = bounce;
  binder.rainPool = pool;
  binder.kickYou = &kickYou;
  binder.kickOpp = &kickOpp;
  binder.hitYou = &hitYou;
  binder.hitOpp = &hitOpp;
  binder.fireworks = bursts;
  auto follow = [&binder](std::string_view decoration, std::string_view leader, float curve = 1) {
    binder.followerNames.push_back({std::string(decoration), std::string(leader), curve});
  };
  follow(hud::kScoreDistanceIcon, hud::kScoreDistance);
  follow(hud::kScoreDistanceLabel, hud::kScoreDistance);
  follow(hud::kScoreWindLabel, hud::kScoreWind);
  follow(hud::kWaitPopupText, hud::kWaitPopup);
  follow(hud::kOvertimePopupText, hud::kOvertimePopup);
  for (int k = 1; k <= 3; ++k) {
    const std::string picture = hud::Indexed(hud::kCountdownPrefix, k);
    follow(picture + std::string(hud::kCountdownDigitSuffix), picture, 0.4f);
  }
  if (Node* ball = scene.Find("Ball")) binder.trailYou = &ball->Add<TrailRenderer>();
  if (Node* ball = scene.Find("BallOpp")) binder.trailOpp = &ball->Add<TrailRenderer>();
  for (TrailRenderer* t : {binder.trailYou, binder.trailOpp}) {
    if (!t) continue;
    t->time = 0;
    t->startWidth = 0.14f;
    t->startColor = {1, 0.96f, 0.8f, 0.75f};
    t->endColor = {1, 0.7f, 0.3f, 0};
    auto trail = MakeMaterial(Shader::Unlit, {1, 1, 1, 1});
    trail->blend = BlendMode::Additive;
    t->material = trail;
  }
}

}  // namespace kv
