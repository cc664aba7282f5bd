// Hinge and cone-twist joints hold their bodies to their limits.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/scene.h"

namespace kv {
namespace {

using physics_test::StepFixed;

// The turn (degrees) of `q` about `axis`, in (-180, 180].
float TurnAbout(Quat q, Vec3 axis) {
  float s = Dot(Vec3{q.x, q.y, q.z}, axis);
  return 2 * std::atan2(s, q.w) * kRadToDeg;
}

Node& AddBar(Scene& scene) {
  Node& bar = scene.CreateNode("Bar");
  bar.SetPosition({0, 2, 0});
  bar.Add<BoxCollider>(Vec3{0.2f, 1, 0.2f});
  BodySettings s;
  s.useGravity = false;
  s.angularDrag = 0;
  bar.Add<RigidBody>(s);
  return bar;
}

TEST(JointTest, JointsStopTheirBodiesAtTheirLimits) {
  struct Case {
    const char* what;
    bool hinge;
    Vec3 spinAxis;
    float spin;   // radians per second, about spinAxis
    float limit;  // degrees where it must stop
  };
  // Hinge about x in [-30, 60]; cone twist about x in [-20, 50], swing 30
  // about y (the swing axis) and 15 about z.
  for (Case c : {Case{"hinge up", true, Vec3::Right(), 3, 60}, Case{"hinge down", true, Vec3::Right(), -3, -30},
                 Case{"twist up", false, Vec3::Right(), 3, 50}, Case{"twist down", false, Vec3::Right(), -3, -20},
                 Case{"swing 1", false, Vec3::Up(), 3, 30}, Case{"swing 2", false, Vec3::Forward(), -3, -15}}) {
    SCOPED_TRACE(c.what);
    Engine engine;
    Node& bar = AddBar(engine.GetScene());
    const Vec3 anchor{0, 0.5f, 0};  // the bar's top end
    if (c.hinge) {
      HingeSettings h;
      h.anchor = anchor;
      h.axis = Vec3::Right();
      h.useLimits = true;
      h.minAngle = -30;
      h.maxAngle = 60;
      bar.Add<HingeJoint>(h);
    } else {
      CharacterJointSettings j;
      j.anchor = anchor;
      j.axis = Vec3::Right();
      j.swingAxis = Vec3::Up();
      j.lowTwistLimit = -20;
      j.highTwistLimit = 50;
      j.swing1Limit = 30;
      j.swing2Limit = 15;
      bar.Add<CharacterJoint>(j);
    }
    // Driven towards the limit all along, as if something kept pushing.
    for (int i = 0; i < 100; ++i) {
      bar.Get<RigidBody>()->SetAngularVelocity(c.spinAxis * c.spin);
      StepFixed(engine, 1);
    }

    EXPECT_NEAR(TurnAbout(bar.Rotation(), c.spinAxis), c.limit, 3);
    // The top end stays where the joint holds it.
    EXPECT_LT(Distance(bar.TransformPoint(anchor), Vec3{0, 2.5f, 0}), 0.05f);
    if (c.hinge) {
      EXPECT_NEAR(bar.Get<HingeJoint>()->Angle(), c.limit, 3);
    }
  }
}

}  // namespace
}  // namespace kv
