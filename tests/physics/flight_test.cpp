// Ball flight: gravity, drag, a constant force, and a world of its own
// predicting the scene's flight.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/scene.h"

namespace kv {
namespace {

using physics_test::AddBall;
using physics_test::StepFixed;

constexpr float kDt = Clock::kFixedStep;

// The step moves a body with the velocity at the end of the step, so under
// a constant acceleration a it runs ahead of the closed form by a·t·dt/2:
// under 0.1 units after a second of gravity.
float StepLead(float acceleration, float t) { return std::abs(acceleration) * t * kDt / 2 + 1e-3f; }

TEST(FlightTest, ALaunchFollowsTheClosedFormPathWithoutDrag) {
  Engine engine;
  const Vec3 start{0.3f, -0.69f, 26.5f};
  const Vec3 v{0, 10.5f, 21};
  Node& ball = AddBall(engine.GetScene(), start);
  ball.Get<RigidBody>()->SetVelocity(v);
  const float g = engine.GetPhysics().Settings().gravity.y;
  EXPECT_FLOAT_EQ(g, -9.81f);
  for (int k = 1; k <= 100; ++k) {
    StepFixed(engine, 1);
    float t = k * kDt;
    Vec3 p = ball.Position();
    ASSERT_NEAR(p.x, start.x, 1e-4) << "step " << k;
    ASSERT_NEAR(p.z, start.z + v.z * t, 2e-3) << "step " << k;
    ASSERT_NEAR(p.y, start.y + v.y * t + g * t * t / 2, StepLead(g, t)) << "step " << k;
  }
  EXPECT_NEAR(ball.Get<RigidBody>()->Velocity().y, v.y + g * 100 * kDt, 1e-3);
}

TEST(FlightTest, DragTakesTheSameShareOfSpeedEveryStep) {
  struct Case {
    float drag, angularDrag;
  };
  for (Case c : {Case{0.5f, 0.05f}, Case{2, 1}}) {
    Engine engine;
    BodySettings s;
    s.drag = c.drag;
    s.angularDrag = c.angularDrag;
    s.useGravity = false;
    Node& ball = AddBall(engine.GetScene(), {}, "Ball", s);
    auto* rb = ball.Get<RigidBody>();
    rb->SetVelocity({0, 0, 10});
    rb->SetAngularVelocity({-40, 0, 0});
    StepFixed(engine, 50);
    EXPECT_NEAR(rb->Velocity().z, 10 / std::pow(1 + kDt * c.drag, 50), 1e-4) << "drag " << c.drag;
    EXPECT_NEAR(rb->AngularVelocity().x, -40 / std::pow(1 + kDt * c.angularDrag, 50), 1e-3)
        << "angular drag " << c.angularDrag;
  }
}

TEST(FlightTest, AConstantForcePushesSidewaysUntilTheGameClearsIt) {
  Engine engine;
  const Vec3 start{0.3f, -0.69f, 26.5f};
  Node& ball = AddBall(engine.GetScene(), start);
  auto* rb = ball.Get<RigidBody>();
  rb->SetVelocity({0, 10.5f, 21});
  const float a = 2;  // units per second squared
  auto& force = ball.Add<ConstantForce>();
  force.SetForce({a * rb->Mass(), 0, 0});
  StepFixed(engine, 50);
  float t = 50 * kDt;
  EXPECT_NEAR(ball.Position().x, start.x + a * t * t / 2, StepLead(a, t));
  EXPECT_NEAR(rb->Velocity().x, a * t, 1e-4);
  force.SetForce({});
  StepFixed(engine, 25);
  EXPECT_NEAR(rb->Velocity().x, a * t, 1e-4);  // no push left, nothing slows it sideways
}

TEST(FlightTest, AWorldOfItsOwnPredictsTheScenesFlightToTheBit) {
  Engine engine;
  Scene& scene = engine.GetScene();
  BodySettings s;
  s.drag = 0.1f;
  Node& ball = AddBall(scene, {0.3f, -0.69f, 26.5f}, "Ball", s);
  Node& post = physics_test::AddPost(scene, {2.294f, 6, 47.5f}, 0.08f, 7, Axis::Y);
  const Vec3 v{0.4f, 10.5f, 21}, spin{-43, 0.05f, 0}, wind{-0.1f, 0, 0.05f};
  ball.Get<RigidBody>()->SetVelocity(v);
  ball.Get<RigidBody>()->SetAngularVelocity(spin);
  ball.Add<ConstantForce>().SetForce(wind);

  // The bot's copy: built before the scene's first step, as a bot would
  // when it aims.
  PhysicsWorld prediction(engine.GetPhysics().Settings());
  prediction.CreateBody(DescribeBody(post));
  BodyId copy = prediction.CreateBody(DescribeBody(ball));
  prediction.SetVelocity(copy, v);
  prediction.SetAngularVelocity(copy, spin);
  prediction.SetConstantForce(copy, wind);

  for (int k = 0; k < 120; ++k) {
    StepFixed(engine, 1);
    prediction.Step(kDt);
    Vec3 p = prediction.Position(copy);
    ASSERT_EQ(ball.Position(), p) << "step " << k;
  }
}

}  // namespace
}  // namespace kv
