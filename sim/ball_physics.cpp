#include "sim/ball_physics.h"

namespace kv {

BodySettings BallPhysics::BallBody() {
  BodySettings s;
  s.mass = kMass;
  s.drag = kDrag;
  s.angularDrag = kAngularDrag;
  s.useGravity = false;  // on its tee until kicked
  s.continuous = true;
  return s;
}

Shape BallPhysics::BallShape() {
  Shape s;
  s.type = Shape::Type::Sphere;
  s.radius = kRadius;
  s.bounciness = kBounciness;
  s.friction = kFriction;
  return s;
}

BodyDesc BallPhysics::FlyingBall(Vec3 at) {
  BodyDesc d;
  d.position = at;
  d.rigidBody = BallBody();
  d.rigidBody->useGravity = true;
  d.shapes.push_back(BallShape());
  return d;
}

namespace {

SolidPart Post(std::string_view name, Vec3 at, float length, Axis axis) {
  Shape s;
  s.type = Shape::Type::Capsule;
  s.radius = BallPhysics::kPostRadius;
  s.height = length;
  s.direction = axis;
  s.bounciness = BallPhysics::kPostBounciness;
  SolidPart part{name, "Goal", "Post", {}};
  part.body.position = at;
  part.body.shapes.push_back(s);
  return part;
}

std::vector<SolidPart> MakeFieldAndGoal() {
  using P = BallPhysics;
  std::vector<SolidPart> parts;
  // The field is a wide slab, not an infinite plane: a ball parked out of
  // sight far below it (y = -1000) must not be pushed back up through it.
  Shape slab;
  slab.type = Shape::Type::Box;
  slab.size = {P::kFieldSize, P::kFieldDepth, P::kFieldSize};
  slab.center = {0, -P::kFieldDepth / 2, 0};
  slab.bounciness = P::kGroundBounciness;
  SolidPart field{"Field", "", "", {}};
  field.body.position = {0, P::kGroundY, 0};
  field.body.shapes.push_back(slab);
  parts.push_back(field);

  float uprightY = P::kCrossbarY + P::kUprightHeight / 2;
  parts.push_back(Post("UprightLeft", {-P::kUprightX, uprightY, P::kGoalZ}, P::kUprightHeight, Axis::Y));
  parts.push_back(Post("UprightRight", {P::kUprightX, uprightY, P::kGoalZ}, P::kUprightHeight, Axis::Y));
  parts.push_back(Post("Crossbar", {0, P::kCrossbarY, P::kGoalZ}, 2 * P::kUprightX, Axis::X));
  // The gooseneck: from the crossbar's middle back to the base post.
  float neck = P::kBasePostZ - P::kGoalZ;
  parts.push_back(Post("Gooseneck", {0, P::kCrossbarY, P::kGoalZ + neck / 2}, neck + P::kPostRadius * 2, Axis::Z));
  float baseHeight = P::kCrossbarY - P::kGroundY;
  parts.push_back(Post("BasePost", {0, P::kGroundY + baseHeight / 2, P::kBasePostZ}, baseHeight, Axis::Y));
  return parts;
}

}  // namespace

const std::vector<SolidPart>& FieldAndGoal() {
  static const std::vector<SolidPart> parts = MakeFieldAndGoal();
  return parts;
}

}  // namespace kv
