// Components found by type are kept, not searched for again each frame:
// Node::Get and the physics' view of a node's components must follow every
// addition, destruction and deletion at once.
#include <gtest/gtest.h>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "tests/physics/scene.h"

namespace kv {
namespace {

struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};

TEST(ComponentLookupTest, GetFollowsAdditionsDestructionsAndDeletions) {
  Engine engine;
  Scene& scene = engine.GetScene();
  Node& node = scene.CreateNode("Node");
  EXPECT_EQ(node.Get<Base>(), nullptr);  // asked before there is one
  auto& first = node.Add<Derived>();
  EXPECT_EQ(node.Get<Base>(), &first);
  EXPECT_EQ(node.Get<Derived>(), &first);
  EXPECT_EQ(node.Get<Other>(), nullptr);
  auto& second = node.Add<Base>();
  EXPECT_EQ(node.Get<Base>(), &first);  // still the first of its kind
  auto& other = node.Add<Other>();
  EXPECT_EQ(node.Get<Other>(), &other);

  scene.Destroy(first);  // marked: skipped from now on
  EXPECT_EQ(node.Get<Base>(), &second);
  EXPECT_EQ(node.Get<Derived>(), nullptr);
  engine.Tick(1.0f / 60);  // deleted
  EXPECT_EQ(node.Get<Base>(), &second);
  EXPECT_EQ(node.Get<Derived>(), nullptr);
  auto& late = node.Add<Derived>();
  EXPECT_EQ(node.Get<Derived>(), &late);
  EXPECT_EQ(node.Get<Base>(), &second);
  EXPECT_EQ(scene.Find("Node")->GetInChildren<Other>(), &other);

  scene.Destroy(node);
  EXPECT_EQ(node.Get<Base>(), nullptr);
}

using physics_test::AddBall;
using physics_test::AddPost;
using physics_test::StepFixed;

TEST(ComponentLookupTest, ThePhysicsMeetsComponentsAddedAndRemovedAfterTheBodyIsBuilt) {
  Engine engine;
  Scene& scene = engine.GetScene();
  BodySettings s;
  s.useGravity = false;
  Node& ball = AddBall(scene, {0, 4, 40}, "Ball", s);
  ball.Get<RigidBody>()->SetVelocity({0, 0, 10});
  StepFixed(engine, 2);

  // A force added to a flying ball pushes it from the next step on.
  auto& force = ball.Add<ConstantForce>();
  force.SetForce({5, 0, 0});
  StepFixed(engine, 10);
  EXPECT_GT(ball.Get<RigidBody>()->Velocity().x, 0.5f);
  scene.Destroy(force);
  Vec3 v = ball.Get<RigidBody>()->Velocity();
  StepFixed(engine, 5);
  EXPECT_EQ(ball.Get<RigidBody>()->Velocity().x, v.x);

  // A post that loses its collider stops nothing; one that gains a
  // collider stops the ball.
  Node& post = AddPost(scene, {0, 4, 44}, 0.3f, 7, Axis::X);
  ball.SetPosition({0, 4, 40});
  ball.Get<RigidBody>()->SetVelocity({0, 0, 10});
  scene.Destroy(*post.Get<Collider>());
  StepFixed(engine, 60);
  EXPECT_GT(ball.Position().z, 45);
  post.Add<BoxCollider>(Vec3{4, 1, 0.2f});
  ball.SetPosition({0, 4, 40});
  ball.Get<RigidBody>()->SetVelocity({0, 0, 10});
  StepFixed(engine, 60);
  EXPECT_LT(ball.Position().z, 44);
}

TEST(ComponentLookupTest, AJointAddedToABuiltBodyHoldsIt) {
  Engine engine;
  Scene& scene = engine.GetScene();
  Node& ball = AddBall(scene, {0, 4, 0});
  StepFixed(engine, 5);
  ASSERT_LT(ball.Position().y, 4);
  HingeSettings h;
  h.axis = Vec3::Right();
  ball.Add<HingeJoint>(h);  // held to the world where it is now
  float y = ball.Position().y;
  StepFixed(engine, 30);
  EXPECT_NEAR(ball.Position().y, y, 0.05f);
}

}  // namespace
}  // namespace kv
