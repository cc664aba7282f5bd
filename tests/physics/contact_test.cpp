// Collisions with posts and entries into trigger volumes, as behaviours
// hear them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "tests/physics/scene.h"

namespace kv {
namespace {

using physics_test::AddBall;
using physics_test::AddPost;
using physics_test::kBallRadius;
using physics_test::StepFixed;

struct Heard : Behaviour {
  struct Hit {
    std::string tag, name;
    Vec3 point, normal, relativeVelocity;
  };
  std::vector<std::string> entered;
  std::vector<Hit> hits;
  void OnTriggerEnter(Node& other) override { entered.push_back(other.Name()); }
  void OnCollisionEnter(const Collision& c) override {
    hits.push_back({c.OtherTag(), c.other.Name(), c.point, c.normal, c.relativeVelocity});
  }
};

struct Throws : Behaviour {
  void OnTriggerEnter(Node&) override { throw std::runtime_error("net not found"); }
};

TEST(ContactTest, AFastBallBouncesOffAThinPostAndHearsItsTag) {
  struct Case {
    const char* what;
    Vec3 post;
    float radius;
    Axis axis;
    Vec3 ballStart;
    float speed;
  };
  // At 60 units per second a step carries the ball 1.2 units, three times
  // the width it would need to overlap the crossbar at all.
  for (Case c : {Case{"upright at kicking speed", {2.294f, 6, 47.5f}, 0.08f, Axis::Y, {2.294f, 4, 40}, 25},
                 Case{"crossbar at 60", {0, 2.6f, 47.5f}, 0.05f, Axis::X, {0, 2.6f, 35}, 60}}) {
    SCOPED_TRACE(c.what);
    Engine engine;
    BodySettings s;
    s.useGravity = false;
    Node& ball = AddBall(engine.GetScene(), c.ballStart, "Ball", s);
    Node& post = AddPost(engine.GetScene(), c.post, c.radius, 7, c.axis);
    auto& ballHeard = ball.Add<Heard>();
    auto& postHeard = post.Add<Heard>();
    ball.Get<RigidBody>()->SetVelocity({0, 0, c.speed});
    StepFixed(engine, 50);

    EXPECT_LT(ball.Position().z, c.post.z - c.radius - kBallRadius);
    // Bounciness 0.6 × 1: it comes back with most of the product's share.
    EXPECT_NEAR(ball.Get<RigidBody>()->Velocity().z, -0.6f * c.speed, 0.1f * c.speed);
    ASSERT_EQ(ballHeard.hits.size(), 1u);
    EXPECT_EQ(ballHeard.hits[0].tag, "Post");
    EXPECT_NEAR(ballHeard.hits[0].relativeVelocity.z, c.speed, 1e-3);
    EXPECT_NEAR(ballHeard.hits[0].point.z, c.post.z - c.radius, 0.05f);
    EXPECT_LT(ballHeard.hits[0].normal.z, -0.9f);  // from the post towards the ball
    ASSERT_EQ(postHeard.hits.size(), 1u);
    EXPECT_EQ(postHeard.hits[0].name, "Ball");
    EXPECT_NEAR(postHeard.hits[0].relativeVelocity.z, -c.speed, 1e-3);
    EXPECT_TRUE(ballHeard.entered.empty());
  }
}

TEST(ContactTest, TriggersReportOneEntryWithTheEnteringNodesName) {
  Engine engine;
  Scene& scene = engine.GetScene();
  engine.GetLog().SetCapture(true);
  engine.GetLog().SetQuiet(true);
  BodySettings s;
  s.useGravity = false;
  Node& ball = AddBall(scene, {0, 1, 40}, "Ball", s);
  auto& ballHeard = ball.Add<Heard>();
  // Thinner than one step of the ball: it is inside at no step's end.
  Node& thin = scene.CreateNode("NetTriggerBack");
  thin.SetPosition({0, 1, 48.75f});  // between two steps' ends
  thin.Add<BoxCollider>(Vec3{4.6f, 3, 0.05f}).SetTrigger(true);
  thin.Add<Throws>();  // a failing listener does not silence the next one
  auto& thinHeard = thin.Add<Heard>();
  // Deep enough to hold the ball for several steps.
  Node& deep = scene.CreateNode("NetTriggerDeep");
  deep.SetPosition({0, 1, 53});
  deep.Add<BoxCollider>(Vec3{4.6f, 3, 3}).SetTrigger(true);
  auto& deepHeard = deep.Add<Heard>();

  ball.Get<RigidBody>()->SetVelocity({0, 0, 25});
  StepFixed(engine, 50);

  EXPECT_EQ(thinHeard.entered, std::vector<std::string>{"Ball"});
  EXPECT_EQ(deepHeard.entered, std::vector<std::string>{"Ball"});
  EXPECT_EQ(ballHeard.entered, (std::vector<std::string>{"NetTriggerBack", "NetTriggerDeep"}));
  EXPECT_TRUE(ballHeard.hits.empty());
  EXPECT_EQ(ball.Get<RigidBody>()->Velocity(), (Vec3{0, 0, 25}));  // triggers stop nothing
  EXPECT_TRUE(engine.GetLog().Contains("OnTriggerEnter failed: net not found", LogLevel::Error));
}

}  // namespace
}  // namespace kv
