// Transform conventions: x right, y up, z forward, left-handed; Euler angles
// in degrees applied roll, then pitch, then yaw.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/math.h"

namespace kv {
namespace {

// Checks the rotation maths and the node transforms built on it, mostly by turning vectors and
// comparing the results, because different angles can describe the same rotation. The first tests
// use Quat and Vec3 alone; the node tests build a small scene in an Engine and read it back
// without a Tick, so setters must take effect at once.
void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(TransformTest, PositiveYawTurnsForwardTowardsRightAndPitchTurnsItDown) {
  ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
  ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward(), {0, -1, 0});
  ExpectNear(Quat::Euler(0, 0, 90) * Vec3::Right(), Vec3::Up());
}

TEST(TransformTest, EulerAppliesRollThenPitchThenYaw) {
  // Products apply from right to left, so roll stands last. Three different angles make a wrong
  // order show.
  Quat composed = Quat::AngleAxis(30, Vec3::Up()) * Quat::AngleAxis(20, Vec3::Right()) *
                  Quat::AngleAxis(10, Vec3::Forward());
  Vec3 v{0.3f, -0.7f, 1.1f};
  ExpectNear(Quat::Euler(20, 30, 10) * v, composed * v);
}

TEST(TransformTest, EulerAnglesReadBackWhatWasSet) {
  struct Case {
    Vec3 degrees;
  };
  for (Case c : {Case{{0, 0, 0}}, Case{{10, 20, 30}}, Case{{350, 5, 180}}, Case{{45, 270, 0}},
                 Case{{0, 359.24f, 0}}, Case{{300, 120, 60}}}) {
    SCOPED_TRACE(::testing::Message() << c.degrees.x << "," << c.degrees.y << "," << c.degrees.z);
    Vec3 back = Quat::Euler(c.degrees).EulerAngles();
    // Compare rotations, not numbers: both must turn vectors alike.
    Vec3 v{0.2f, 0.5f, -0.9f};
    ExpectNear(Quat::Euler(back) * v, Quat::Euler(c.degrees) * v);
    EXPECT_LT(Quat::Angle(Quat::Euler(back), Quat::Euler(c.degrees)), 0.05f);
  }
  ExpectNear(Quat::Euler(10, 20, 30).EulerAngles(), {10, 20, 30}, 1e-3f);
}

TEST(TransformTest, LookRotationYawFromTheKickerTowardsTheGoal) {
  for (float y : {0.0f, 1.7f}) {
    Vec3 camera{0.3f, y, 25.46f};
    Vec3 goal{0, y, 48};
    // The goal lies 0.3 to the left and 22.54 ahead, a yaw of about -0.76 degrees that may read
    // back as 359.24. DeltaAngle below makes the two equal.
    float yaw = Quat::LookRotation(goal - camera).EulerAngles().y;
    float expected = std::atan2(-camera.x, 48 - camera.z) * kRadToDeg;
    EXPECT_NEAR(DeltaAngle(expected, yaw), 0, 1e-3f);
  }
}

TEST(TransformTest, LookAtPointsForwardAtTheTargetWithUpKeptUp) {
  Engine engine;
  Node& camera = engine.GetScene().CreateNode("Camera");
  camera.SetPosition({0, 2, -10});
  camera.LookAt({3, 0, 40});
  ExpectNear(camera.Forward(), Vec3{3, -2, 50}.Normalized());
  EXPECT_GT(camera.Up().y, 0.99f);
  // A level right axis means that looking at the target added no roll.
  EXPECT_NEAR(camera.Right().y, 0, 1e-5f);
}

TEST(TransformTest, WorldAndLocalValuesGoThroughTheParents) {
  Engine engine;
  Node& parent = engine.GetScene().CreateNode("Goal");
  parent.SetPosition({0, 0, 47});
  parent.SetLocalRotation(Quat::Euler(0, 90, 0));
  parent.SetLocalScale({2, 1, 1});
  Node& post = engine.GetScene().CreateNode("Post", &parent);
  post.SetLocalPosition({1, 3, 0});
  // Scale comes first, then rotation, then position: the yaw takes x = 2 to z = -2, and 47 - 2 =
  // 45.
  ExpectNear(post.Position(), {0, 3, 45});  // (2, 3, 0) turned by 90 degrees of yaw
  ExpectNear(parent.InverseTransformPoint(post.Position()), {1, 3, 0});
  post.SetPosition({0, 0, 47});
  ExpectNear(post.LocalPosition(), {0, 0, 0});
  post.SetRotation(Quat::Identity());
  // Undoing the parent's 90 degrees takes a yaw of -90, read back as 270.
  ExpectNear(post.LocalEulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST(TransformTest, SlerpGoesAlongTheShorterArc) {
  Quat a = Quat::Euler(0, 10, 0);
  Quat b = Quat::Euler(0, 350, 0);
  EXPECT_NEAR(DeltaAngle(0, Quat::Slerp(a, b, 0.5f).EulerAngles().y), 0, 1e-3f);
  // The short arc is 20 degrees through 0, so a quarter of it is 10 - 5 = 5; the long way round
  // would give 95.
  EXPECT_NEAR(Quat::Slerp(a, b, 0.25f).EulerAngles().y, 5, 1e-3f);
  EXPECT_NEAR(Quat::Slerp(a, b, 2.0f).EulerAngles().y, 350, 1e-3f);  // t is clamped
}

}  // namespace
}  // namespace kv
