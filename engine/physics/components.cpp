// The physics components: settings kept on the node, forwarded to the
// engine's world once their body, joint or cloth exists.
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/physics/scene_physics.h"

namespace kv {

namespace {

// The world is reached through the component's node, scene and engine, so a component must sit on
// a node in a scene before these are called.
ScenePhysics& PhysicsOf(const Component& c) { return c.GetNode().GetScene().GetEngine().GetScenePhysics(); }
PhysicsWorld& WorldOf(const Component& c) { return PhysicsOf(c).World(); }

}  // namespace

// RigidBody

void RigidBody::OnAwake() { PhysicsOf(*this).Track(GetNode()); }
// The body belongs to the node, not to one component, so nothing is destroyed here: Track marks
// the node, and the next step's SyncBody decides from the components that are left.
void RigidBody::OnDestroy() { PhysicsOf(*this).Track(GetNode()); }

// The solver changes the velocity of a live body, so the world is asked while there is one;
// otherwise the field holds what was last set or what RemoveBody saved.
Vec3 RigidBody::Velocity() const {
  PhysicsWorld& w = WorldOf(*this);
  return w.Contains(body_) ? w.Velocity(body_) : velocity_;
}

// The field is kept as well because Rebuild hands it to the next body, so a velocity set before
// the first step is not lost.
void RigidBody::SetVelocity(Vec3 velocity) {
  velocity_ = velocity;
  WorldOf(*this).SetVelocity(body_, velocity);
}

Vec3 RigidBody::AngularVelocity() const {
  PhysicsWorld& w = WorldOf(*this);
  return w.Contains(body_) ? w.AngularVelocity(body_) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(Vec3 radiansPerSecond) {
  angularVelocity_ = radiansPerSecond;
  WorldOf(*this).SetAngularVelocity(body_, radiansPerSecond);
}

// Rebuild compares only the shapes and whether there is a RigidBody, so this direct call is what
// brings a new mass or drag to a body already made.
void RigidBody::SetSettings(const BodySettings& settings) {
  settings_ = settings;
  WorldOf(*this).SetBodySettings(body_, settings);
}

void RigidBody::SetMass(float mass) { SetField(&BodySettings::mass, mass); }

void RigidBody::SetDrag(float drag) { SetField(&BodySettings::drag, drag); }

void RigidBody::SetAngularDrag(float angularDrag) { SetField(&BodySettings::angularDrag, angularDrag); }

void RigidBody::SetUseGravity(bool on) { SetField(&BodySettings::useGravity, on); }

void RigidBody::SetKinematic(bool on) { SetField(&BodySettings::isKinematic, on); }

bool RigidBody::Sleeping() const { return WorldOf(*this).Sleeping(body_); }

// Colliders

void Collider::OnAwake() { PhysicsOf(*this).Track(GetNode()); }
void Collider::OnDestroy() { PhysicsOf(*this).Track(GetNode()); }

// An equal shape marks nothing. Otherwise Track only sets a flag, so several changes between two
// steps cost one rebuild.
void Collider::Change(const Shape& shape) {
  if (shape == shape_) return;
  shape_ = shape;
  PhysicsOf(*this).Track(GetNode());
}

void Collider::SetTrigger(bool on) { ChangeField(&Shape::isTrigger, on); }

void Collider::SetCenter(Vec3 center) { ChangeField(&Shape::center, center); }

void Collider::SetBounciness(float bounciness) { ChangeField(&Shape::bounciness, bounciness); }

void Collider::SetFriction(float friction) { ChangeField(&Shape::friction, friction); }

namespace {

Shape Make(Shape::Type type) {
  Shape s;
  s.type = type;
  return s;
}

}  // namespace

// The base class takes a finished Shape, so a lambda builds it on the spot; Change could not be
// used, as it needs a node to track.
SphereCollider::SphereCollider(float radius) : Collider([radius] {
  Shape s = Make(Shape::Type::Sphere);
  s.radius = radius;
  return s;
}()) {}

void SphereCollider::SetRadius(float radius) { ChangeField(&Shape::radius, radius); }

CapsuleCollider::CapsuleCollider(float radius, float height, Axis direction) : Collider([=] {
  Shape s = Make(Shape::Type::Capsule);
  s.radius = radius;
  s.height = height;
  s.direction = direction;
  return s;
}()) {}

void CapsuleCollider::SetRadius(float radius) { ChangeField(&Shape::radius, radius); }

void CapsuleCollider::SetHeight(float height) { ChangeField(&Shape::height, height); }

void CapsuleCollider::SetDirection(Axis direction) { ChangeField(&Shape::direction, direction); }

BoxCollider::BoxCollider(Vec3 size) : Collider([size] {
  Shape s = Make(Shape::Type::Box);
  s.size = size;
  return s;
}()) {}

void BoxCollider::SetSize(Vec3 size) { ChangeField(&Shape::size, size); }

PlaneCollider::PlaneCollider() : Collider(Make(Shape::Type::Plane)) {}

// Joints

void HingeJoint::OnAwake() { PhysicsOf(*this).Track(GetNode()); }
// A joint belongs to this component alone, so it goes at once; DestroyJoint does nothing when the
// world finds no joint for the id.
void HingeJoint::OnDestroy() { WorldOf(*this).DestroyJoint(joint_); }

// Only a flag is set. The next step's SyncJoints makes the joint anew, so its limits then count
// from the poses the bodies have at that moment.
void HingeJoint::SetSettings(HingeSettings settings) {
  settings_ = std::move(settings);
  changed_ = true;
}

float HingeJoint::Angle() const { return WorldOf(*this).HingeAngle(joint_); }

void CharacterJoint::OnAwake() { PhysicsOf(*this).Track(GetNode()); }
void CharacterJoint::OnDestroy() { WorldOf(*this).DestroyJoint(joint_); }

void CharacterJoint::SetSettings(CharacterJointSettings settings) {
  settings_ = std::move(settings);
  changed_ = true;
}

// Cloth

void Cloth::OnAwake() { PhysicsOf(*this).Track(GetNode()); }
void Cloth::OnDestroy() { WorldOf(*this).DestroyCloth(cloth_); }

void Cloth::SetSettings(ClothSettings settings) {
  settings_ = std::move(settings);
  changed_ = true;
}

// The world call reaches a cloth that exists, waking it if the push is not zero; the field is for
// SyncCloth, which applies it to a cloth made later.
void Cloth::SetExternalAcceleration(Vec3 acceleration) {
  acceleration_ = acceleration;
  WorldOf(*this).SetClothAcceleration(cloth_, acceleration);
}

std::span<const Vec3> Cloth::Vertices() const { return WorldOf(*this).ClothVertices(cloth_); }
std::span<const std::uint32_t> Cloth::Triangles() const { return WorldOf(*this).ClothTriangles(cloth_); }
bool Cloth::Sleeping() const { return WorldOf(*this).ClothSleeping(cloth_); }

}  // namespace kv
