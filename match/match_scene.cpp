#include "match/match_scene.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "match/ball_physics.h"
#include "match/boost_scene.h"
#include "match/bot.h"
#include "ui/menus.h"
#include "match/net.h"
#include "match/play_entry.h"
#include "match/scene_look.h"

namespace kv {

namespace {

using ui::RectTransform;

// --- The HUD ----------------------------------------------------------------

Node& Element(Scene& scene, Node& parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position = {}) {
  Node& n = scene.CreateNode(name, &parent);
  n.Add<RectTransform>().Pin(anchor, size, position);
  return n;
}

// A plain HUD picture: it never catches a touch, so a swipe over the score
// board still reaches the game.
ui::Image& Picture(Scene& scene, Node& parent, const char* name, Vec2 anchor, Vec2 size, Color color,
                   Vec2 position = {}) {
  Node& n = Element(scene, parent, name, anchor, size, position);
  auto& image = n.Add<ui::Image>();
  image.SetColor(color);
  image.SetTakesPointers(false);
  return image;
}

ui::Text& Label(Scene& scene, Node& parent, const char* name, Vec2 anchor, Vec2 size, int fontSize,
                std::string content, Vec2 position = {}) {
  Node& n = Element(scene, parent, name, anchor, size, position);
  auto& text = n.Add<ui::Text>();
  text.SetFontSize(fontSize);
  text.SetAlignment(ui::TextAnchor::MiddleCenter);
  text.SetContent(std::move(content));
  return text;
}

Node& Menu(Scene& scene, Node& parent, const char* name, bool active) {
  Node& n = scene.CreateNode(name, &parent);
  n.Add<RectTransform>().Stretch();
  n.SetActive(active);
  return n;
}

void AddButton(Scene& scene, Node& parent, const char* name, Vec2 anchor, Vec2 size, Color color, Vec2 position) {
  Node& n = Element(scene, parent, name, anchor, size, position);
  n.Add<ui::Image>().SetColor(color);
  n.Add<ui::Button>();
}

void BuildHud(Scene& scene) {
  Node* ui = scene.Find("UI");
  if (!ui) {
    ui = &scene.CreateNode("UI");
    ui->Add<ui::Canvas>();
    ui->Add<ui::CanvasScaler>().SetReferenceResolution({960, 540});
  }
  // The HUD goes under the framework's own elements (popup, loading), so
  // those draw over it.
  Node& root = scene.CreateNode("MatchHud", ui);
  root.Add<RectTransform>().Stretch();
  root.SetSiblingIndex(0);

  // The score board.
  Node& score = Menu(scene, root, "ScoreMenu", false);
  Picture(scene, score, "ScoreBox", {0.5f, 1}, {420, 70}, {0.05f, 0.08f, 0.15f, 0.8f}, {0, -40});
  Label(scene, score, "ScoreNameLeft", {0.5f, 1}, {130, 22}, 16, "", {-140, -22});
  Label(scene, score, "ScoreNameRight", {0.5f, 1}, {130, 22}, 16, "", {140, -22});
  Label(scene, score, "ScoreFontLeft", {0.5f, 1}, {60, 36}, 30, "0", {-80, -50});
  Label(scene, score, "ScoreFontRight", {0.5f, 1}, {60, 36}, 30, "0", {80, -50});
  Picture(scene, score, "ScoreFlagLeft", {0.5f, 1}, {40, 25}, {1, 1, 1, 1}, {-180, -50});
  Picture(scene, score, "ScoreFlagRight", {0.5f, 1}, {40, 25}, {1, 1, 1, 1}, {180, -50});
  Picture(scene, score, "ScoreFlagCoverLeft", {0.5f, 1}, {44, 29}, {1, 1, 1, 0.2f}, {-180, -50}).GetNode().SetActive(false);
  Picture(scene, score, "ScoreFlagCoverRight", {0.5f, 1}, {44, 29}, {1, 1, 1, 0.2f}, {180, -50}).GetNode().SetActive(false);
  Node& middle = Element(scene, score, "ScoreCenterMiddleMenu", {0.5f, 1}, {100, 40}, {0, -50});
  Label(scene, middle, "TimerFont", {0.5f, 0.5f}, {100, 40}, 30, ":40");

  // The power meter: frame, the lower (minimum power) and upper (rising
  // power) bars, and the dark cover over the part not yet filled. Heights
  // are vertical scales, pinned at the bottom.
  Node& meter = Element(scene, score, "ScoreMeter", {0.06f, 0.5f}, {30, 220});
  auto& frame = meter.Add<ui::Image>();
  frame.SetColor({0.1f, 0.1f, 0.1f, 0});
  frame.SetTakesPointers(false);
  auto bar = [&](const char* name, Color c, float pivotY) {
    ui::Image& image = Picture(scene, meter, name, {0.5f, pivotY}, {22, 212}, c, {0, pivotY == 0 ? 4.0f : -4.0f});
    image.GetNode().Get<RectTransform>()->SetPivot({0.5f, pivotY});
  };
  bar("ScoreMeterBarGreen", {0.9f, 0, 0, 0}, 0);
  bar("ScoreMeterBarMulti", {0.1f, 0.9f, 0.2f, 0}, 1);
  bar("ScoreMeterDark", {0, 0, 0, 0}, 1);

  // Distance and wind read-outs.
  Picture(scene, score, "ScoreDistance", {0.12f, 0.1f}, {90, 40}, {0, 0, 0, 0.4f});
  Label(scene, score, "ScoreDistanceText", {0.12f, 0.1f}, {90, 40}, 26, "15");
  Picture(scene, score, "ScoreWind", {0.88f, 0.1f}, {90, 40}, {0, 0, 0, 0.4f});
  Label(scene, score, "ScoreWindText", {0.88f, 0.1f}, {90, 40}, 26, "0");
  Picture(scene, score, "ScoreWindArrow", {0.88f, 0.2f}, {40, 16}, {1, 1, 1, 1});

  // The boost buttons, badges and crosses: AddBoostScene (boost_scene.h).

  // The countdown.
  Node& countdown = Menu(scene, root, "CountdownMenu", false);
  for (const char* name : {"Countdown1", "Countdown2", "Countdown3"}) {
    Picture(scene, countdown, name, {0.5f, 0.5f}, {200, 200}, {1, 1, 1, 1}).GetNode().SetActive(false);
  }

  // The letterbox bars, pinned to the top and the bottom edge.
  Node& bars = Menu(scene, root, "BarsMenu", false);
  ui::Image& top = Picture(scene, bars, "BarsTop", {0.5f, 1}, {2000, 70}, {0, 0, 0, 1});
  top.GetNode().Get<RectTransform>()->SetPivot({0.5f, 1});
  ui::Image& bottom = Picture(scene, bars, "BarsBottom", {0.5f, 0}, {2000, 70}, {0, 0, 0, 1});
  bottom.GetNode().Get<RectTransform>()->SetPivot({0.5f, 0});

  // Pause, and the notices at the end of play.
  Node& pause = Menu(scene, root, "PauseMenu", false);
  AddButton(scene, pause, "Pause", {1, 1}, {56, 56}, {1, 1, 1, 0.8f}, {-40, -40});
  Node& wait = Menu(scene, root, "WaitPopupMenu", false);
  Picture(scene, wait, "WaitPopup", {0.5f, 0.6f}, {360, 70}, {0, 0, 0, 0});
  Node& overtime = Menu(scene, root, "OvertimePopupMenu", false);
  Picture(scene, overtime, "OvertimePopup", {0.5f, 0.6f}, {360, 90}, {0.9f, 0.6f, 0.1f, 0});
  Node& versus = Menu(scene, root, "VersusMenu", false);
  Picture(scene, versus, "VersusFlagYou", {0.3f, 0.5f}, {120, 75}, {1, 1, 1, 1});
  Picture(scene, versus, "VersusFlagOpp", {0.7f, 0.5f}, {120, 75}, {1, 1, 1, 1});
  Label(scene, versus, "VersusNameYou", {0.3f, 0.35f}, {260, 40}, 28, "");
  Label(scene, versus, "VersusNameOpp", {0.7f, 0.35f}, {260, 40}, 28, "");
  Label(scene, versus, "VersusRankYou", {0.3f, 0.28f}, {260, 30}, 20, "");
  Label(scene, versus, "VersusRankOpp", {0.7f, 0.28f}, {260, 30}, 20, "");
}

// --- The field ----------------------------------------------------------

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
  auto& clang = ball.Add<SoundSource>();
  ball.Add<BallCollision>(saver, device, clang);
  return ball;
}

void BuildField(Scene& scene, Game& game, Saver& saver, Device& device) {
  using P = BallPhysics;
  AddBall(scene, "Ball", {0.3f, -0.69f, 26.46f}, saver, device);
  // Out of sight until its first spawn (modes without an opponent never bring it).
  AddBall(scene, "BallOpp", {-0.3f, -1000, 26.46f}, saver, device);
  scene.CreateNode("TeeYou").SetPosition({0.3f, -0.8365976f, 26.45f});
  scene.CreateNode("TeeOpp").SetPosition({-0.3f, -0.8365976f, 26.45f});
  for (const char* name : {"Shadow", "Shadow2", "ShadowOpp", "ShadowOpp2"}) scene.CreateNode(name).SetActive(false);
  scene.CreateNode("YourFire").SetActive(false);
  scene.CreateNode("OppFire").SetActive(false);

  ApplySceneGravity(scene);
  AddGoalColliders(scene, nullptr);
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
  cloth.corner01 = {-half, -3.6f, 1.2f};
  cloth.corner11 = {half, -3.6f, 1.2f};
  cloth.resolutionX = 12;
  cloth.resolutionY = 8;
  for (int x = 0; x < cloth.resolutionX; ++x) cloth.pinned.push_back(x);
  net.Add<Cloth>(cloth);
  auto trigger = [&](const char* name, Vec3 at, Vec3 size) {
    Node& volume = scene.CreateNode(name);
    volume.SetPosition(at);
    volume.Add<BoxCollider>(size).SetTrigger(true);
    volume.Add<ActivateNet>(game, &net);
  };
  trigger("NetTriggerBack", {0, 2.5f, P::kGoalZ + 2.6f}, {2 * half, 6, 0.4f});
  trigger("NetTriggerLeft", {-half - 0.3f, 2.5f, P::kGoalZ + 1.4f}, {0.4f, 6, 2.4f});
  trigger("NetTriggerRight", {half + 0.3f, 2.5f, P::kGoalZ + 1.4f}, {0.4f, 6, 2.4f});
}

}  // namespace

MatchScene::MatchScene(Engine& engine, Saver& saver, Loc& loc, Device& device, DeviceSettings& settings,
                       Menus& menus, const MatchSceneOptions& options)
    : tunes_(engine.GetLog()), seams_(engine.GetLog()), events_(engine.GetEvents()), menus_(menus) {
  events_.SetEnabled(options.events);
  Scene& scene = engine.GetScene();
  BuildHud(scene);

  Node& camera = menus.GetNode();
  camera.SetTag("MainCamera");
  for (const char* name : {"KickSource", "CrowdSource", "MusicSource"}) {
    scene.CreateNode(name, &camera).Add<SoundSource>();
  }
  if (auto* crowd = camera.FindChild("CrowdSource")->Get<SoundSource>()) {
    crowd->SetClip(engine.GetAudioLibrary().Get("Crowd"));
    crowd->SetLoop(true);
    crowd->SetVolume(0);
  }
  GameLinks links{saver, loc, menus_, state_, device, settings, tunes_, seams_, events_};
  game_ = &camera.Add<Game>(std::move(links), options.play);
  BuildField(scene, *game_, saver, device);
  AddBoostScene(engine);
  AddSceneLook(engine, *game_);

  if (options.play) scene.CreateNode("PlayEntry").Add<PlayEntry>(*game_, *options.play);
  if (options.botSkill && options.touches) {
    bot_ = &scene.CreateNode("Bot").Add<Bot>(*game_, *options.touches, *options.botSkill);
    bot_->SetUsesBoosts(options.botBoosts);
  }
}

MatchScene::~MatchScene() = default;

}  // namespace kv
