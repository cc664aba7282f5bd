#include "match/ball_physics.h"

#include "engine/engine.h"
#include "engine/scene.h"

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

namespace {

Node& AddPost(Scene& scene, Node& goal, const char* name, Vec3 at, float length, Axis axis) {
  Node& post = scene.CreateNode(name, &goal);
  post.SetPosition(at);
  post.SetTag("Post");
  auto& c = post.Add<CapsuleCollider>(BallPhysics::kPostRadius, length, axis);
  c.SetBounciness(BallPhysics::kPostBounciness);
  return post;
}

}  // namespace

Node& AddGoalColliders(Scene& scene, Node* parent) {
  using P = BallPhysics;
  // The field is a wide slab, not an infinite plane: a ball parked out of
  // sight far below it (y = -1000) must not be pushed back up through it.
  Node& ground = scene.CreateNode("Field", parent);
  ground.SetPosition({0, P::kGroundY, 0});
  auto& slab = ground.Add<BoxCollider>(Vec3{P::kFieldSize, P::kFieldDepth, P::kFieldSize});
  slab.SetCenter({0, -P::kFieldDepth / 2, 0});
  slab.SetBounciness(P::kGroundBounciness);

  Node& goal = scene.CreateNode("Goal", parent);
  float uprightY = P::kCrossbarY + P::kUprightHeight / 2;
  AddPost(scene, goal, "UprightLeft", {-P::kUprightX, uprightY, P::kGoalZ}, P::kUprightHeight, Axis::Y);
  AddPost(scene, goal, "UprightRight", {P::kUprightX, uprightY, P::kGoalZ}, P::kUprightHeight, Axis::Y);
  AddPost(scene, goal, "Crossbar", {0, P::kCrossbarY, P::kGoalZ}, 2 * P::kUprightX, Axis::X);
  // The gooseneck: from the crossbar's middle back to the base post.
  float neck = P::kBasePostZ - P::kGoalZ;
  AddPost(scene, goal, "Gooseneck", {0, P::kCrossbarY, P::kGoalZ + neck / 2}, neck + P::kPostRadius * 2, Axis::Z);
  float baseHeight = P::kCrossbarY - P::kGroundY;
  AddPost(scene, goal, "BasePost", {0, P::kGroundY + baseHeight / 2, P::kBasePostZ}, baseHeight, Axis::Y);
  return goal;
}

void ApplySceneGravity(Scene& scene) { scene.GetEngine().GetPhysics().SetGravity(BallPhysics::kGravity); }

}  // namespace kv
