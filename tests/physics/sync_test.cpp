// The scene and its bodies: moved nodes, kinematic pushes, activation and
// destruction.
#include <gtest/gtest.h>

#include "tests/physics/scene.h"

namespace kv {
namespace {

using physics_test::AddBall;
using physics_test::AddPost;
using physics_test::StepFixed;

TEST(SyncTest, PuttingABallBackOnItsTeeHoldsItThere) {
  Engine engine;
  Node& ball = AddBall(engine.GetScene(), {0.3f, -0.69f, 26.5f});
  auto* rb = ball.Get<RigidBody>();
  rb->SetVelocity({0, 10.5f, 21});
  rb->SetAngularVelocity({-43, 0, 0});
  StepFixed(engine, 30);
  // 30 steps at 21 units per second carry the ball 12.6 units, to about z 39.
  ASSERT_GT(ball.Position().z, 30);

  const Vec3 tee{0.3f, -0.69f, 24.5f};
  ball.SetPosition(tee);
  ball.SetEulerAngles({90, 0, 0});
  // A new position alone does not stop the ball, so its velocity and spin are cleared too. Gravity
  // goes off because this scene has no ground: the ball would otherwise fall during the 150 steps.
  rb->SetVelocity({});
  rb->SetAngularVelocity({});
  rb->SetUseGravity(false);
  StepFixed(engine, 150);
  EXPECT_EQ(ball.Position(), tee);
  EXPECT_EQ(rb->Velocity(), Vec3{});
  EXPECT_TRUE(rb->Sleeping());
}

TEST(SyncTest, AKinematicBodyMovedByItsNodePushesABall) {
  Engine engine;
  Scene& scene = engine.GetScene();
  BodySettings s;
  s.useGravity = false;
  Node& ball = AddBall(scene, {1, 0, 0}, "Ball", s);
  Node& paddle = scene.CreateNode("Paddle");
  paddle.Add<BoxCollider>(Vec3{0.2f, 1, 1});
  BodySettings k;
  k.isKinematic = true;
  paddle.Add<RigidBody>(k);
  // The paddle reaches 0.1 ahead of its node and the ball's near side is at 0.85, so they meet
  // with the node at about x = 0.75, the fifteenth step.
  for (int i = 1; i <= 30; ++i) {
    paddle.SetPosition({i * 0.05f, 0, 0});  // 2.5 units per second
    StepFixed(engine, 1);
    ASSERT_EQ(paddle.Position(), (Vec3{i * 0.05f, 0, 0}));  // nothing pushes it back
  }
  // Faster than the paddle itself: the ball must be knocked ahead, not merely carried along.
  EXPECT_GT(ball.Get<RigidBody>()->Velocity().x, 2.5f);
  EXPECT_GT(ball.Position().x, 1.5f);
}

TEST(SyncTest, BodiesComeAndGoWithTheirNodes) {
  Engine engine;
  Scene& scene = engine.GetScene();
  BodySettings s;
  s.useGravity = false;
  Node& ball = AddBall(scene, {2.294f, 4, 40}, "Ball", s);
  Node& post = AddPost(scene, {2.294f, 6, 47.5f}, 0.08f, 7, Axis::Y);
  StepFixed(engine, 1);
  EXPECT_EQ(engine.GetPhysics().BodyCount(), 2u);

  post.SetActive(false);  // an inactive post stops nothing
  ball.Get<RigidBody>()->SetVelocity({0, 0, 25});
  // Unhindered, 25 steps at 25 units per second end at z = 52.5, well past the post at 47.5.
  StepFixed(engine, 25);
  EXPECT_EQ(engine.GetPhysics().BodyCount(), 1u);
  EXPECT_GT(ball.Position().z, 48);

  post.SetActive(true);
  ball.SetPosition({2.294f, 4, 40});
  StepFixed(engine, 25);
  EXPECT_LT(ball.Position().z, 47.5f);  // and an active one does again

  scene.Destroy(ball);
  // The one body left after these steps is the post's.
  StepFixed(engine, 2);
  EXPECT_EQ(engine.GetPhysics().BodyCount(), 1u);
}

}  // namespace
}  // namespace kv
