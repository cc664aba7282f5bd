// Costs of the physics step: two balls in flight over the goal's colliders,
// alone in a world and through the engine's scene; and the net's cloth
// awake and asleep.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/physics.h"

namespace kv {
namespace {

constexpr float kUprightX = 2.294f;
constexpr float kCrossbarY = 2.6f;

struct Piece {
  const char* name;
  Vec3 at;
  Shape shape;
};

Shape Capsule(float radius, float height, Axis axis) {
  Shape s;
  s.type = Shape::Type::Capsule;
  s.radius = radius;
  s.height = height;
  s.direction = axis;
  s.bounciness = 1;
  return s;
}

Shape Box(Vec3 size, bool trigger) {
  Shape s;
  s.type = Shape::Type::Box;
  s.size = size;
  s.isTrigger = trigger;
  return s;
}

// The goal at z = 47..48: uprights, crossbar, the post holding them, the
// ground, and the net's three trigger volumes.
std::vector<Piece> Goal() {
  Shape ground;
  ground.type = Shape::Type::Plane;
  return {
      {"Ground", {0, -0.84f, 0}, ground},
      {"UprightLeft", {-kUprightX, 6, 47.5f}, Capsule(0.08f, 7, Axis::Y)},
      {"UprightRight", {kUprightX, 6, 47.5f}, Capsule(0.08f, 7, Axis::Y)},
      {"Crossbar", {0, kCrossbarY, 47.5f}, Capsule(0.08f, 2 * kUprightX, Axis::X)},
      {"Base", {0, 0.9f, 48}, Capsule(0.12f, 3.4f, Axis::Y)},
      {"NetTriggerBack", {0, 5, 49.5f}, Box({4.6f, 5, 0.5f}, true)},
      {"NetTriggerLeft", {-kUprightX - 0.4f, 5, 48.5f}, Box({0.5f, 5, 2}, true)},
      {"NetTriggerRight", {kUprightX + 0.4f, 5, 48.5f}, Box({0.5f, 5, 2}, true)},
  };
}

Shape Ball() {
  Shape s;
  s.radius = 0.15f;
  s.bounciness = 0.6f;
  return s;
}

BodySettings BallSettings() {
  BodySettings s;
  s.mass = 0.4f;
  s.drag = 0.05f;
  return s;
}

// The two kicks, relaunched every 1.6 s so that the balls are always in
// flight or in the goal's colliders.
constexpr int kStepsPerFlight = 80;
const Vec3 kTees[2] = {{0.3f, -0.69f, 26.5f}, {-0.3f, -0.69f, 26.5f}};
const Vec3 kLaunch[2] = {{-0.4f, 10.5f, 21}, {2.8f, 11.2f, 22.4f}};

void BM_WorldStepTwoBalls(benchmark::State& state) {
  PhysicsWorld world;
  for (const Piece& p : Goal()) world.CreateBody({p.at, {}, std::nullopt, {p.shape}, 0});
  BodyId balls[2];
  for (int i = 0; i < 2; ++i) balls[i] = world.CreateBody({kTees[i], {}, BallSettings(), {Ball()}, 0});
  int step = 0;
  for (auto _ : state) {
    if (step++ % kStepsPerFlight == 0) {
      for (int i = 0; i < 2; ++i) {
        world.Teleport(balls[i], kTees[i], {});
        world.SetVelocity(balls[i], kLaunch[i]);
        world.SetAngularVelocity(balls[i], {-40, 0, 0});
      }
    }
    world.SetConstantForce(balls[0], {-0.2f, 0, 0.1f});
    world.Step(Clock::kFixedStep);
    benchmark::DoNotOptimize(world.BeganContacts().size());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorldStepTwoBalls);

// The same through the engine: node sync, the step, write-back and hooks.
void BM_SceneStepTwoBalls(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.GetScene();
  for (const Piece& p : Goal()) {
    Node& n = scene.CreateNode(p.name);
    n.SetPosition(p.at);
    switch (p.shape.type) {
      case Shape::Type::Plane: n.Add<PlaneCollider>(); break;
      case Shape::Type::Capsule: n.Add<CapsuleCollider>(p.shape.radius, p.shape.height, p.shape.direction); break;
      default: n.Add<BoxCollider>(p.shape.size).SetTrigger(p.shape.isTrigger); break;
    }
  }
  Node* balls[2];
  for (int i = 0; i < 2; ++i) {
    balls[i] = &scene.CreateNode(i == 0 ? "Ball" : "BallOpp");
    balls[i]->Add<SphereCollider>(0.15f);
    balls[i]->Add<RigidBody>(BallSettings());
    balls[i]->Add<ConstantForce>();
  }
  int step = 0;
  for (auto _ : state) {
    if (step++ % kStepsPerFlight == 0) {
      for (int i = 0; i < 2; ++i) {
        balls[i]->SetPosition(kTees[i]);
        balls[i]->Get<RigidBody>()->SetVelocity(kLaunch[i]);
      }
    }
    balls[0]->Get<ConstantForce>()->SetForce({-0.2f, 0, 0.1f});
    engine.Tick(Clock::kFixedStep);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SceneStepTwoBalls);

// A 20 × 10 net: pushed all the time (awake), or left alone (asleep).
void BM_ClothStep(benchmark::State& state) {
  bool awake = state.range(0) != 0;
  PhysicsWorld world;
  ClothSettings net;
  net.corner00 = {-2.3f, 3.6f, 48.5f};
  net.corner10 = {2.3f, 3.6f, 48.5f};
  net.corner01 = {-2.3f, 0.2f, 49.5f};
  net.corner11 = {2.3f, 0.2f, 49.5f};
  for (int x = 0; x < net.resolutionX; ++x) net.pinned.push_back(x);
  ClothId cloth = world.CreateCloth(net);
  for (int i = 0; i < 2000 && !world.ClothSleeping(cloth); ++i) world.Step(Clock::kFixedStep);
  if (awake) world.SetClothAcceleration(cloth, {0, 1, 3});
  for (auto _ : state) {
    world.Step(Clock::kFixedStep);
    benchmark::DoNotOptimize(world.ClothVertices(cloth).data());
  }
  state.SetLabel(world.ClothSleeping(cloth) ? "asleep" : "awake");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClothStep)->Arg(1)->Arg(0);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
