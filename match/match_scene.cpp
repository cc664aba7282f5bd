/*
 * Builds the match in the scene from the MatchScene constructor: sound sources on the menus'
 * camera, the match controller, the field with its balls, goal and net, and then the screens. The
 * controller comes before the field and the screens because the net's triggers and the screens are
 * given a reference to it. The solid parts and the ball take their shapes from sim/ball_physics.h,
 * so the colliders follow the same figures as that description. A play entry and a bot are added
 * last, if the options ask for them.
 */
#include "match/match_scene.h"
#include "match/tutorial.h"

#include <map>
#include <string>
#include <string_view>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "sim/ball_physics.h"
#include "match/boost_scene.h"
#include "match/boosts_screen.h"
#include "match/bot.h"
#include "match/main_menus.h"
#include "match/frame_screens.h"
#include "menus/menus.h"
#include "match/net.h"
#include "match/pause_screen.h"
#include "match/play_entry.h"
#include "match/scene_look.h"

namespace kv {

namespace {

// --- The field ----------------------------------------------------------

// A collider on `node` of the shape a solid part describes.
void AddCollider(Node& node, const Shape& s) {
  Collider* c = nullptr;
  switch (s.type) {
    case Shape::Type::Sphere: c = &node.Add<SphereCollider>(s.radius); break;
    case Shape::Type::Capsule: c = &node.Add<CapsuleCollider>(s.radius, s.height, s.direction); break;
    case Shape::Type::Box: c = &node.Add<BoxCollider>(s.size); break;
    case Shape::Type::Plane: c = &node.Add<PlaneCollider>(); break;
  }
  if (s.center != Vec3{}) c->SetCenter(s.center);
  c->SetBounciness(s.bounciness);
  // Friction equal to the Shape default is not passed on, so the collider then keeps its own
  // default; bounciness is set in every case.
  if (s.friction != Shape{}.friction) c->SetFriction(s.friction);
  if (s.isTrigger) c->SetTrigger(true);
}

// The field and the goal's posts as sim/ball_physics.h describes them.
void AddSolids(Scene& scene) {
  std::map<std::string_view, Node*> parents;
  for (const SolidPart& part : FieldAndGoal()) {
    Node* parent = nullptr;
    if (!part.parent.empty()) {
      // A reference to the map's slot, so the node made below is stored for later parts. Parts
      // that name the same parent share one node.
      Node*& made = parents[part.parent];
      if (!made) made = &scene.CreateNode(std::string(part.parent));
      parent = made;
    }
    Node& node = scene.CreateNode(std::string(part.name), parent);
    node.SetPosition(part.body.position);
    if (!part.tag.empty()) node.SetTag(std::string(part.tag));
    for (const Shape& s : part.body.shapes) AddCollider(node, s);
  }
}

Node& AddBall(Scene& scene, const char* name, Vec3 at, Saver& saver, Device& device) {
  Node& ball = scene.CreateNode(name);
  ball.SetTag("Ball");
  ball.SetPosition(at);
  const Shape shape = BallPhysics::BallShape();
  auto& collider = ball.Add<SphereCollider>(shape.radius);
  collider.SetBounciness(shape.bounciness);
  collider.SetFriction(shape.friction);
  ball.Add<RigidBody>(BallPhysics::BallBody());
  ball.Add<ConstantForce>();
  // Made before BallCollision, which is given this source by reference.
  auto& clang = ball.Add<SoundSource>();
  ball.Add<BallCollision>(saver, device, clang);
  return ball;
}

void BuildField(Scene& scene, Game& game, Saver& saver, Device& device) {
  using P = BallPhysics;
  AddBall(scene, "Ball", {0.3f, -0.69f, 26.46f}, saver, device);
  // Out of sight until its first spawn (modes without an opponent never bring it).
  AddBall(scene, "BallOpp", {-0.3f, -1000, 26.46f}, saver, device);
  // Each tee shares its ball's x, 0.3 for yours and -0.3 for the opponent's. Your ball starts
  // about 0.147 above its tee's node (-0.69 against -0.8366), so moving one means moving the
  // other.
  scene.CreateNode("TeeYou").SetPosition({0.3f, -0.8365976f, 26.45f});
  scene.CreateNode("TeeOpp").SetPosition({-0.3f, -0.8365976f, 26.45f});
  for (const char* name : {"Shadow", "Shadow2", "ShadowOpp", "ShadowOpp2"}) scene.CreateNode(name).SetActive(false);
  scene.CreateNode("YourFire").SetActive(false);
  scene.CreateNode("OppFire").SetActive(false);

  scene.GetEngine().GetPhysics().SetGravity(P::kGravity);
  AddSolids(scene);
  scene.CreateNode("FlagL").SetPosition({-P::kUprightX - 4, 3, P::kGoalZ});
  scene.CreateNode("FlagR").SetPosition({P::kUprightX + 4, 3, P::kGoalZ});
  scene.CreateNode("RainPart").SetActive(false);
  scene.CreateNode("SnowPart").SetActive(false);

  // The net hangs from the crossbar's height behind the goal; its trigger
  // volumes push it when the ball flies in.
  Node& net = scene.CreateNode("Net");
  net.SetPosition({0, P::kCrossbarY + 1.4f, P::kGoalZ + 1.2f});
  ClothSettings cloth;
  float half = P::kUprightX + 0.2f;
  cloth.corner00 = {-half, 0, 0};
  cloth.corner10 = {half, 0, 0};
  // The lower corners lie 3.6 below the upper ones and 1.2 further back, so the net slopes away
  // from the goal.
  cloth.corner01 = {-half, -3.6f, 1.2f};
  cloth.corner11 = {half, -3.6f, 1.2f};
  cloth.resolutionX = 12;
  cloth.resolutionY = 8;
  // Pins points 0 to 11, which hold the net up; the others stay free to move.
  for (int x = 0; x < cloth.resolutionX; ++x) cloth.pinned.push_back(x);
  net.Add<Cloth>(cloth);
  auto trigger = [&](const char* name, Vec3 at, Vec3 size) {
    Node& volume = scene.CreateNode(name);
    volume.SetPosition(at);
    volume.Add<BoxCollider>(size).SetTrigger(true);
    volume.Add<ActivateNet>(game, &net);
  };
  // The net's lower edge is at kGoalZ + 1.2 + 1.2 = kGoalZ + 2.4. This volume, 0.4 deep around
  // kGoalZ + 2.6, begins just there, so a change to the net's depth needs a change here too.
  trigger("NetTriggerBack", {0, 2.5f, P::kGoalZ + 2.6f}, {2 * half, 6, 0.4f});
  trigger("NetTriggerLeft", {-half - 0.3f, 2.5f, P::kGoalZ + 1.4f}, {0.4f, 6, 2.4f});
  trigger("NetTriggerRight", {half + 0.3f, 2.5f, P::kGoalZ + 1.4f}, {0.4f, 6, 2.4f});
}

}  // namespace

MatchScene::MatchScene(Engine& engine, Saver& saver, Loc& loc, Device& device, DeviceSettings& settings,
                       Menus& menus, const MatchFeatures& features, const MatchSceneOptions& options)
    : tunes_(engine.GetLog()), events_(engine.GetEvents()), menus_(menus) {
  events_.SetEnabled(options.events);
  Scene& scene = engine.GetScene();

  // The menus' node is the camera and also carries the Game; LessonMenuScreens finds the
  // controller by looking on this node.
  Node& camera = menus.GetNode();
  camera.SetTag("MainCamera");
  for (const char* name : {"KickSource", "CrowdSource", "MusicSource"}) {
    scene.CreateNode(name, &camera).Add<SoundSource>();
  }
  if (auto* crowd = camera.FindChild("CrowdSource")->Get<SoundSource>()) {
    crowd->SetClip(engine.GetAudioLibrary().Get("Crowd"));
    crowd->SetLoop(true);
    // The crowd loop starts silent; its volume has to be raised before it is heard.
    crowd->SetVolume(0);
  }
  GameLinks links{features, saver, loc, menus_, state_, device, settings, tunes_, events_};
  game_ = &camera.Add<Game>(std::move(links), options.play);
  BuildField(scene, *game_, saver, device);
  AddBoostScene(engine);
  AddTutorialScene(engine);
  // The match's own screens, each of its button group.
  BoostsScreen::Add(engine, *game_);
  PauseScreen::Add(engine, *game_);
  AddMainMenus(engine, *game_);
  AddMenuFrames(engine, *game_);
  AddSceneLook(engine, *game_);

  if (options.play) scene.CreateNode("PlayEntry").Add<PlayEntry>(*game_, *options.play, options.touches);
  // The bot plays through the touches, so a skill without touches adds no bot.
  if (options.botSkill && options.touches) {
    bot_ = &scene.CreateNode("Bot").Add<Bot>(*game_, *options.touches, *options.botSkill);
    bot_->SetUsesBoosts(options.botBoosts);
  }
}

MatchScene::~MatchScene() = default;

}  // namespace kv
