/*
 * Builds balls, posts and a full goal scene from engine nodes, and steps them for the physics
 * tests. The scripted flight sets up one local Engine, launches two balls at fixed frames and
 * records positions as bit patterns after each tick. Wind and net push act from behaviours inside
 * those ticks, on the ball references and cloth pointer given to them during set-up.
 */
#include "tests/physics/scene.h"

#include <bit>
#include <cmath>
#include <cstdio>

#include "engine/behaviour.h"

namespace kv::physics_test {

Node& AddBall(Scene& scene, Vec3 at, std::string name, BodySettings settings) {
  Node& ball = scene.CreateNode(std::move(name));
  ball.SetPosition(at);
  ball.SetTag("Ball");
  ball.Add<SphereCollider>(kBallRadius).SetBounciness(0.6f);
  // Replaces whatever mass the caller put in the settings, so the balls made here all weigh 0.4.
  settings.mass = 0.4f;
  ball.Add<RigidBody>(settings);
  return ball;
}

Node& AddPost(Scene& scene, Vec3 at, float radius, float length, Axis axis) {
  Node& post = scene.CreateNode("Post");
  post.SetPosition(at);
  post.SetTag("Post");
  post.Add<CapsuleCollider>(radius, length, axis).SetBounciness(1);
  return post;
}

void StepFixed(Engine& engine, int steps) {
  for (int i = 0; i < steps; ++i) engine.Tick(Clock::kFixedStep);
}

namespace {

// The wind of a match: stronger with height, turning with time.
struct Wind : Behaviour {
  void OnUpdate() override {
    for (const NodeRef& ref : balls) {
      Node* ball = ref.Get();
      if (!ball) continue;
      // No wind up to height 1 and full wind from height 5: at height 3, h is 0.5 and the force
      // 0.1.
      float h = Clamp01((ball->Position().y - 1) * 0.25f);
      float turn = static_cast<float>(Time()) * 1.3f;
      ball->Get<ConstantForce>()->SetForce({-0.2f * std::sin(turn) * h, 0, -0.2f * std::cos(turn) * h});
    }
  }
  std::vector<NodeRef> balls;
};

// Pushes the net once when a ball enters the volume behind the goal.
struct NetPush : Behaviour {
  void OnTriggerEnter(Node& other) override {
    // The flag is never reset, so a second entry cannot restart the push; "BallOpp" does not
    // count.
    if (pushed || other.Name() != "Ball") return;
    pushed = true;
    // A ball at 30 units per second gives the full {0, 10, 90}, one at 15 gives half.
    float s = other.Get<RigidBody>()->Velocity().Magnitude() / 30;
    net->SetExternalAcceleration({0, 10 * s, 90 * s});
  }
  void OnFixedUpdate() override {
    // Counting starts with the push, and the equality holds once, so the acceleration is cleared a
    // single time, on the eighth counted step.
    if (pushed && ++steps == 8) net->SetExternalAcceleration({});
  }
  Cloth* net = nullptr;
  bool pushed = false;
  int steps = 0;
};

std::string Bits(Vec3 v) {
  char text[40];
  std::snprintf(text, sizeof text, "%08x %08x %08x", std::bit_cast<unsigned>(v.x), std::bit_cast<unsigned>(v.y),
                std::bit_cast<unsigned>(v.z));
  return text;
}

// The launch rule of a kick vector (x sideways, y forward).
void Launch(Node& ball, float x, float y) {
  // A kick of (-8, 600) gives velocity (-0.4, 10.5, 21) and spin of about (-42.9, -1, 0).
  auto* rb = ball.Get<RigidBody>();
  rb->SetVelocity({x / 20, y * 0.5f * 0.7f / 20, y * 0.7f / 20});
  rb->SetAngularVelocity({y / -14, x * 0.125f, 0});
}

}  // namespace

std::vector<std::string> RunScriptedFlight() {
  Engine engine;
  Scene& scene = engine.GetScene();
  scene.CreateNode("Ground").Add<PlaneCollider>();
  scene.Find("Ground")->SetPosition({0, -0.84f, 0});
  AddPost(scene, {-kUprightX, 6, 47.5f}, 0.08f, 7, Axis::Y);
  AddPost(scene, {kUprightX, 6, 47.5f}, 0.08f, 7, Axis::Y);
  AddPost(scene, {0, kCrossbarY, 47.5f}, 0.08f, 2 * kUprightX, Axis::X);

  Node& netNode = scene.CreateNode("Net");
  netNode.SetPosition({0, kCrossbarY + 1, 48.5f});
  ClothSettings net;
  net.corner00 = {-2.3f, 0, 0};
  net.corner10 = {2.3f, 0, 0};
  net.corner01 = {-2.3f, -3.4f, 1};
  net.corner11 = {2.3f, -3.4f, 1};
  for (int x = 0; x < net.resolutionX; ++x) net.pinned.push_back(x);
  Cloth& cloth = netNode.Add<Cloth>(net);

  Node& back = scene.CreateNode("NetTriggerBack");
  back.SetPosition({0, 4, 49});
  back.Add<BoxCollider>(Vec3{4.6f, 8, 0.3f}).SetTrigger(true);
  back.Add<NetPush>().net = &cloth;

  Node& ball = AddBall(scene, {0.3f, -0.69f, 26.5f});
  Node& other = AddBall(scene, {-0.3f, -0.69f, 26.5f}, "BallOpp");
  // Wind sets a force on this component at each update, so both balls need one before the first
  // tick.
  ball.Add<ConstantForce>();
  other.Add<ConstantForce>();
  auto& wind = scene.CreateNode("Wind").Add<Wind>();
  wind.balls = {&ball, &other};

  std::vector<std::string> lines;
  for (int frame = 0; frame < 180; ++frame) {
    if (frame == 3) Launch(ball, -8, 600);
    if (frame == 5) Launch(other, 55, 640);  // at the right-hand upright
    // Frames are shorter than the fixed step of 1/50 s, so some frames run no physics step and 180
    // of them cover 3 s.
    engine.Tick(1.0f / 60);
    // Vertex 105 lies below the pinned top row, so it can move. A cloth without vertices is
    // written as zeros, which keeps the line at 80 characters.
    lines.push_back(Bits(ball.Position()) + " " + Bits(other.Position()) + " " +
                    Bits(cloth.Vertices().empty() ? Vec3{} : cloth.Vertices()[105]));
  }
  return lines;
}

}  // namespace kv::physics_test
