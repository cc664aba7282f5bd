#include "content/start_scene.h"

#include "content/sound_board.h"
#include "content/start_panel.h"

#include <cmath>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/procedural_texture.h"
#include "engine/render/trail_renderer.h"

namespace kv {

namespace {

// Everything that moves, moved from game time.
class StartSceneMotion : public Behaviour {
 public:
  NodeRef camera, ball, orbiter;
  MaterialRef flag;

  void OnUpdate() override {
    auto t = static_cast<float>(Time());
    // The camera sways slowly, as it does behind the menus.
    if (Node* c = camera.Get()) c->SetLocalEulerAngles({5 + 2 * std::sin(t * 0.6f), 3 * std::sin(t * 0.4f), 0});
    // The ball on its tee turns.
    if (Node* b = ball.Get()) b->SetLocalEulerAngles({90, t * 40, 0});
    // A ball circles the fountain, drawing its trail.
    if (Node* o = orbiter.Get()) {
      o->SetLocalPosition({3.2f * std::sin(t * 1.3f), 1.2f + 0.6f * std::sin(t * 2.6f), 12 + 3.2f * std::cos(t * 1.3f)});
    }
    // The wind rises and falls; the flag follows.
    if (flag) {
      float strength = 40 + 30 * std::sin(t * 0.5f);
      flag->SetFloat("_WindEdgeFlutter", strength / 120 + 0.07f);
      flag->SetFloat("_WindEdgeFlutterFreqScale", strength / 200 + 0.07f);
      flag->SetVector("_Wind", {0, strength / 200 - 1, 0, -strength / 200});
    }
  }
};

Node& Shape(Scene& scene, Node& parent, const char* name, MeshRef mesh, MaterialRef material, Vec3 position) {
  Node& node = scene.CreateNode(name, &parent);
  node.SetLocalPosition(position);
  node.Add<MeshRenderer>(std::move(mesh), std::move(material));
  return node;
}

}  // namespace

Node& BuildStartScene(Engine& engine) {
  Scene& scene = engine.GetScene();
  Node& root = scene.CreateNode("StartScene");

  RenderSettings& settings = engine.GetRenderSettings();
  settings.ambientLight = {0.25f, 0.25f, 0.25f, 1};
  settings.sky = MakeMaterial(Shader::Sky, {0.78f, 0.86f, 0.95f, 1});
  settings.sky->SetVector("_TopColor", {0.22f, 0.42f, 0.78f, 1});
  settings.sky->SetVector("_GroundColor", {0.30f, 0.36f, 0.30f, 1});

  Node& camera = scene.CreateNode("StartCamera", &root);
  camera.SetLocalPosition({0, 1.6f, -2});
  camera.Add<Camera>().fieldOfView = 50;

  Node& sun = scene.CreateNode("Sun", &root);
  sun.SetLocalEulerAngles({50, -30, 0});
  sun.Add<Light>().intensity = 1.0f;

  // The field, with mown stripes across it.
  auto grass = MakeMaterial(Shader::Lit, {1, 1, 1, 1},
                            MakeStripes(64, 64, {0.20f, 0.52f, 0.18f, 1}, {0.25f, 0.60f, 0.22f, 1}, 2, false));
  grass->textureScale = {1, 20};
  Shape(scene, root, "Field", MakePlane(200, 200), grass, {0, 0, 40});

  // The goal: two uprights on a crossbar over a post.
  auto yellow = MakeMaterial(Shader::Lit, {0.98f, 0.82f, 0.10f, 1});
  Shape(scene, root, "Post", MakeCylinder(0.12f, 3, 16), yellow, {0, 1.5f, 30});
  Node& bar = Shape(scene, root, "Crossbar", MakeCylinder(0.1f, 5.6f, 16), yellow, {0, 3, 30});
  bar.SetLocalEulerAngles({0, 0, 90});
  Shape(scene, root, "UprightL", MakeCylinder(0.1f, 6, 16), yellow, {-2.8f, 6, 30});
  Shape(scene, root, "UprightR", MakeCylinder(0.1f, 6, 16), yellow, {2.8f, 6, 30});

  // A few shapes on the grass.
  Node& box = Shape(scene, root, "Crate", MakeBox({1, 1, 1}),
                    MakeMaterial(Shader::Lit, {1, 1, 1, 1},
                                 MakeChecker(64, 64, 16, {0.85f, 0.25f, 0.2f, 1}, {0.95f, 0.9f, 0.85f, 1})),
                    {-3.5f, 0.5f, 9});
  box.SetLocalEulerAngles({0, 30, 0});
  Shape(scene, root, "Globe", MakeSphere(0.6f), MakeMaterial(Shader::Lit, {0.2f, 0.45f, 0.95f, 1}), {3.4f, 0.6f, 8});

  // The ball on its tee.
  Shape(scene, root, "Tee", MakeCylinder(0.12f, 0.2f, 12), MakeMaterial(Shader::Lit, {0.9f, 0.4f, 0.1f, 1}),
        {0.9f, 0.1f, 4});
  Node& ball = Shape(scene, root, "Ball", MakeProlateSpheroid(0.17f, 0.28f),
                     MakeMaterial(Shader::Lit, {1, 1, 1, 1},
                                  MakeBallTexture(128, 64, {0.55f, 0.27f, 0.12f, 1}, {0.97f, 0.97f, 0.95f, 1})),
                     {0.9f, 0.48f, 4});

  // A flag on a pole by the goal.
  auto white = MakeMaterial(Shader::Lit, {0.92f, 0.92f, 0.92f, 1});
  Shape(scene, root, "FlagPole", MakeCylinder(0.05f, 4, 10), white, {-6, 2, 24});
  auto flagMaterial = MakeMaterial(Shader::Flag, {1, 1, 1, 1},
                                   MakeStripes(64, 32, {0.85f, 0.1f, 0.12f, 1}, {0.97f, 0.97f, 0.97f, 1}, 4, false));
  Shape(scene, root, "Flag", MakeQuad(1.6f, 1, 16, 8), flagMaterial, {-5.2f, 3.4f, 24});

  // The fountain: a jet of water-coloured drops that turn gold and fade.
  Node& fountain = scene.CreateNode("Fountain", &root);
  fountain.SetLocalPosition({0, 0.05f, 12});
  auto& jet = fountain.Add<ParticleSystem>();
  jet.emissionRate = 220;
  jet.lifetime = {1.3f, 1.8f};
  jet.speed = {6.5f, 8};
  jet.size = {0.2f, 0.35f};
  jet.gravityModifier = 0.8f;
  jet.coneAngle = 12;
  jet.radius = 0.15f;
  jet.startColor = {0.85f, 0.95f, 1, 1};
  jet.colorOverLifetimeEnabled = true;
  jet.colorOverLifetime.colorKeys = {{{0.75f, 0.9f, 1, 1}, 0}, {{1, 0.85f, 0.3f, 1}, 1}};
  jet.colorOverLifetime.alphaKeys = {{0.9f, 0}, {0.8f, 0.6f}, {0, 1}};
  Shape(scene, root, "Basin", MakeCylinder(0.9f, 0.1f, 24), MakeMaterial(Shader::Lit, {0.6f, 0.6f, 0.62f, 1}),
        {0, 0.05f, 12});

  // A second ball circling the fountain, with its trail.
  Node& orbiter = Shape(scene, root, "Orbiter", MakeSphere(0.15f, 16, 12),
                        MakeMaterial(Shader::Lit, {0.95f, 0.95f, 0.95f, 1}), {0, 1.2f, 15});
  auto& trail = orbiter.Add<TrailRenderer>();
  trail.time = 0.6f;
  trail.startWidth = 0.22f;
  trail.startColor = {1, 0.95f, 0.6f, 0.9f};
  trail.endColor = {1, 0.5f, 0.2f, 0};

  auto& motion = root.Add<StartSceneMotion>();
  motion.camera = &camera;
  motion.ball = &ball;
  motion.orbiter = &orbiter;
  motion.flag = flagMaterial;

  // The panel over it; its PLAY button taps, and the keys play every sound.
  root.Add<SoundBoard>();
  BuildStartPanel(scene, [board = NodeRef(&root)] {
    if (Node* n = board.Get()) n->Get<SoundBoard>()->PlayTap();
  });
  return root;
}

}  // namespace kv
