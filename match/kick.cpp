// The kick and the ball's cycle: kicking (the player's and the opponent's),
// putting each ball back on its tee, the camera that follows a kick, the
// read-outs fading after it, the balls' looks and their shadows.
#include <cmath>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "match/game.h"
#include "match/hud_names.h"
#include "match/match_events.h"
#include "match/menu_state.h"
#include "menus/menus.h"
#include "match/live_session.h"
#include "sim/wind.h"
#include "menus/settings.h"
#include "storage/saver.h"
#include "menus/loc.h"
#include "menus/utf8.h"

namespace kv {

namespace {

constexpr float kBallY = -0.69f;
constexpr float kTeeY = -0.8365976f;
constexpr float kTeeBack = 0.00811f;

void LaunchBall(Node& ball, KickVector kick) {
  LaunchState s = LaunchOf(kick);
  if (auto* rb = ball.Get<RigidBody>()) {
    rb->SetUseGravity(true);
    rb->SetVelocity(s.velocity);
    rb->SetAngularVelocity(s.spin);
  }
}

}  // namespace

float Game::LocationToYards(float z) { return (z - 38.33f) / 78.65f * -100; }

float Game::CameraYaw() const { return GetNode().EulerAngles().y; }

void Game::Kick(Vec2 power) {
  Kicked = true;
  Look.trailYou = 0.5f;
  Engine& engine = GetEngine();
  RandomStream& game = GetRandom().Game();
  if (KickSource) KickSource->PlayOneShot(ChooseClip(engine.GetAudioLibrary().Variants("Kick"), game), 0.8f);

  // Aim error: a kicker of accuracy 1 kicks where the swipe says.
  power.x += game.Range(-1.0f, 1.0f) * AimErrorFactor(YourAccuracy, State().GameMode);
  if (Node* ball = Ball.Get()) {
    if (auto* rb = ball->Get<RigidBody>()) rb->SetUseGravity(true);
  }

  Saver& saver = links_.saver;
  WeakKickOutcome weak = WeakKickRule(MeterPower, WeakKick, ConsecutiveWeakKicks,
                                      saver.GetBoolean("SeenWeakKickPopup"), saver.GetInt("gamesPlayed"),
                                      links_.settings.language);
  ConsecutiveWeakKicks = weak.consecutive;
  if (weak.markSeen) {
    saver.Set("SeenWeakKickPopup", true);
    saver.Save();
  }
  if (weak.showHint) links_.menus.Popup(ToUpper(links_.loc.L("LowPower")), links_.loc.L("WeakKickHint"));

  float forward = ForwardPower(MeterPower, PowerYou, BoostActive[1]);
  KickVector kick = HeadingKick(forward, power.x, CameraYaw());

  if (IsLiveMatch()) links_.live.SendLive("ReceiveKickOpp", FormatFloat(kick.x) + "," + FormatFloat(kick.y));
  State().Record.RecordKick(Time(), kick.x, kick.y);
  links_.events.Kick("you", kick.x, kick.y, MeterPower, forward);

  if (Node* ball = Ball.Get()) LaunchBall(*ball, kick);
  StartStepped("DetectResult", DetectResult());
  StartStepped("ApplyWind", ApplyWind(true));
  if (State().GameMode != -9) CountStatistic("kicks");
  KicksThisGame += 1;
  StartStepped("CameraTrack", CameraTrack(Ball));
  Start("CameraTrack", CameraTurn(Ball));
  Start("FadeIndicators", FadeIndicators());
}

// From the replay (in a rule step) at once; from a live peer's message at
// the next step.
void Game::ReceiveKickOpp(const std::string& message) { StartStepped("KickOpp", KickOpp(message)); }

// The opponent's kick: waits for its ball to be back on the tee, then
// launches it by the same rule as the player's. The vector is applied as
// it came, on this device's mirrored side.
Sequence Game::KickOpp(std::string message) {
  while (!AcceptOppKick) co_await Seconds(0.3);
  auto comma = message.find(',');
  std::optional<float> x, y;
  if (comma != std::string::npos) {
    x = ParseFloat(std::string_view(message).substr(0, comma));
    y = ParseFloat(std::string_view(message).substr(comma + 1));
  }
  if (!x || !y) {
    // A kick that is not two numbers is dropped; nothing this device
    // writes looks like that.
    GetLog().Warning("Ignored an opponent's kick that is not two numbers: " + message);
    co_return;
  }
  Look.trailOpp = 0.5f;
  AcceptOppKick = false;
  if (KickSource) {
    KickSource->PlayOneShot(ChooseClip(GetEngine().GetAudioLibrary().Variants("Kick"), GetRandom().Game()), 0.6f);
  }
  KickedOpp = true;
  KicksThisGameOpp += 1;
  links_.events.Kick("opp", *x, *y, 0, 0);
  if (Node* ball = BallOpp.Get()) LaunchBall(*ball, {*x, *y});
  StartStepped("DetectResultOpp", DetectResultOpp());
  StartStepped("ApplyWindOpp", ApplyWind(false));
}

void Game::PlaceBall(Node& ball, Node& tee, float x, float z) {
  ball.SetPosition({x, kBallY, z});
  ball.SetEulerAngles({90, 0, 0});
  if (auto* rb = ball.Get<RigidBody>()) {
    rb->SetVelocity({});
    rb->SetAngularVelocity({});
    rb->SetUseGravity(false);
  }
  if (auto* force = ball.Get<ConstantForce>()) force->SetForce({});
  tee.SetPosition({x, kTeeY, z - kTeeBack});
  tee.SetEulerAngles({0, 180, 180});
}

Sequence Game::SpawnBall() {
  while (State().GameEnded) co_await NextFrame();
  for (std::string_view name :
       {hud::kScoreDistanceText, hud::kScoreWindText, hud::kScoreDistance, hud::kScoreWind, hud::kScoreWindArrow}) {
    SetOpacity(name, 1);
  }
  Look.trailYou = 0;
  Node& camera = GetNode();
  Vec3 c = camera.Position();
  camera.SetPosition({c.x, c.y, SpawnPosition});
  if (TheMode == 1) {
    Stop("HandleMeter");
    StartStepped("HandleMeter", HandleMeter());
  }
  c = camera.Position();
  float a = std::atan2(-c.x, kAimZ - c.z);
  float s = std::sin(a), cs = std::cos(a);
  Kicked = false;
  ResultIn = false;
  ResetCamera();
  Stop("ApplyWind");
  if (Node* arrow = Element(hud::kScoreWindArrow)) arrow->SetLocalEulerAngles({0, 0, CameraYaw() - static_cast<float>(WindRotation)});
  Node* ball = Ball.Get();
  Node* tee = TeeYou.Get();
  if (ball && tee) {
    PlaceBall(*ball, *tee, c.x + s, c.z + cs);
    SetText(hud::kScoreDistanceText, FormatInt(static_cast<long long>(std::nearbyint(LocationToYards(ball->Position().z)))));
  }
  SetHeight(hud::kScoreMeterDark, 1);
}

Sequence Game::SpawnBallOpp() {
  while (State().GameEnded) co_await NextFrame();
  Look.trailOpp = 0;
  Vec3 c = GetNode().Position();
  float a = std::atan2(-c.x, kAimZ - c.z);
  float s = std::sin(a), cs = std::cos(a);
  KickedOpp = false;
  AcceptOppKick = true;
  ResultInOpp = false;
  Stop("ApplyWindOpp");
  Node* ball = BallOpp.Get();
  Node* tee = TeeOpp.Get();
  if (ball && tee) {
    // The opponent kicks from the mirrored side.
    PlaceBall(*ball, *tee, -(c.x + s), SpawnPositionOpp + cs);
  }
  if (IsSingle) co_await StartStepped("SimKickTiming", SimKickTiming());
}

void Game::ResetCamera() {
  Stop("CameraTrack");
  Node& camera = GetNode();
  Vec3 c = camera.Position();
  float yaw = std::atan2(-c.x, kAimZ - c.z) * kRadToDeg;
  camera.SetEulerAngles({2, yaw, 0});
}

// Runs after the ball at 7 units a second and coasts to a stop over 1.75 s
// once the ball is past z = 30. On the rule step: the opponent's ball is
// put back where the camera stands (SpawnBallOpp).
Sequence Game::CameraTrack(NodeRef target) {
  float v = 7;
  for (;;) {
    Node* t = target.Get();
    if (!t) co_return;
    Node& camera = GetNode();
    float dt = DeltaTime();
    if (t->Position().z > 30) v = std::clamp(v - 4 * dt, 0.0f, 999.0f);
    Vec3 c = camera.Position();
    camera.SetPosition({c.x, c.y, c.z + v * dt});
    co_await NextFrame();
  }
}

// The camera turns to look at the ball it follows, smoothly, every frame:
// only the picture reads its turn while it tracks (a kick takes its yaw
// after ResetCamera has set it).
Sequence Game::CameraTurn(NodeRef target) {
  for (;;) {
    Node* t = target.Get();
    if (!t) co_return;
    Node& camera = GetNode();
    Vec3 p = t->Position();
    Vec3 look{std::clamp(p.x, -35.0f, 35.0f), std::clamp(1.6f * p.y, 0.0f, 100.0f), p.z};
    TargetRotation = Quat::LookRotation(look - camera.Position());
    camera.SetRotation(Quat::Slerp(camera.Rotation(), TargetRotation, 0.8f * DeltaTime()));
    co_await NextFrame();
  }
}

Sequence Game::FadeIndicators() {
  float c = 0;
  while (c < 1) {
    float o = 1 - c;
    for (std::string_view name : {hud::kScoreDistanceText, hud::kScoreWindText, hud::kScoreDistance, hud::kScoreMeter,
                                  hud::kScoreMeterBarGreen, hud::kScoreMeterBarMulti, hud::kScoreWind, hud::kScoreWindArrow}) {
      SetOpacity(name, o);
    }
    SetOpacity(hud::kScoreMeterDark, 2 * o);
    co_await NextFrame();
    c += 2 * DeltaTime();
  }
}

void Game::ChooseBall(bool isYou, int type, int /*tier*/) {
  if (Equipment.empty()) return;
  const auto& items = Equipment[kBallKind].Items;
  if (type < 0 || static_cast<std::size_t>(type) >= items.size()) return;
  ImageRef texture = items[static_cast<std::size_t>(type)].Texture.empty()
                         ? nullptr
                         : items[static_cast<std::size_t>(type)].Texture[0];
  if (type == kDiamondItem && (isYou || OpponentDiamond)) texture = DiamondBallTexture();
  (isYou ? Look.ballTexture : Look.ballOppTexture) = texture;
}

// The shadows slide apart sideways and back as the ball rises, and fade out
// above y = 0.31.
void Game::MoveShadows() {
  auto place = [](Node* ball, Node* first, Node* second, float& opacity) {
    if (!ball) return;
    Vec3 b = ball->Position();
    float rise = b.y + 0.69f;
    float k = 2 * b.y + 13;
    Vec3 scale{2 * k, k, k};
    float z = b.z - 0.065f - rise - 0.1f;
    if (first) {
      first->SetPosition({b.x - 0.12f - rise, -0.8577317f, z});
      first->SetLocalScale(scale);
    }
    if (second) {
      second->SetPosition({b.x + 0.12f + rise, -0.8577317f, z});
      second->SetLocalScale(scale);
    }
    opacity = 1 - rise;
  };
  place(Ball.Get(), Shadow.Get(), Shadow2.Get(), Look.shadowOpacityYou);
  place(BallOpp.Get(), ShadowOpp.Get(), ShadowOpp2.Get(), Look.shadowOpacityOpp);
}

}  // namespace kv
