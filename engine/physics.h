// Physics on the scene's nodes: the components.
//
// The world itself, free of nodes, is engine/physics_world.h (part of the
// engine's core). The Engine owns one for its scene and keeps it in step
// with the components: RigidBody, ConstantForce, the colliders, the joints
// and Cloth. It builds bodies from them before each fixed step, writes
// moved nodes into their bodies, steps, writes the bodies back into their
// nodes and then calls OnTriggerEnter / OnCollisionEnter of the nodes'
// behaviours (docs/architecture.md, "Physics"). DescribeBody gives the
// description the scene makes of a node's body.
//
// Index: Collision · RigidBody · ConstantForce · colliders · joints ·
// Cloth · DescribeBody.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/physics_world.h"

namespace kv {

// ---------------------------------------------------------------------------
// Components. Each finds its engine's world through its node; settings set
// before the first step are used when the body is built.

// What a behaviour's OnCollisionEnter receives: the node it touched, where,
// which way, and how fast they met.
struct Collision {
  Node& other;
  Vec3 point;
  // From the other node towards this one.
  Vec3 normal;
  // This node's velocity minus the other's, just before they met.
  Vec3 relativeVelocity;
  const std::string& OtherTag() const { return other.Tag(); }
};

// Makes its node's colliders a moving body. A node without one is static.
class RigidBody : public Component {
 public:
  explicit RigidBody(BodySettings settings = {}) : settings_(settings) {}

  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 radiansPerSecond);

  const BodySettings& Settings() const { return settings_; }
  void SetSettings(const BodySettings& settings);
  float Mass() const { return settings_.mass; }
  void SetMass(float mass);
  float Drag() const { return settings_.drag; }
  void SetDrag(float drag);
  float AngularDrag() const { return settings_.angularDrag; }
  void SetAngularDrag(float angularDrag);
  bool UseGravity() const { return settings_.useGravity; }
  void SetUseGravity(bool on);
  bool IsKinematic() const { return settings_.isKinematic; }
  void SetKinematic(bool on);
  bool Sleeping() const;

  void OnAwake() override;
  void OnDestroy() override;

 private:
  friend class ScenePhysics;
  // Changes one setting, through SetSettings (which rebuilds what it must).
  template <class T>
  void SetField(T BodySettings::*field, T value) {
    BodySettings s = settings_;
    s.*field = value;
    SetSettings(s);
  }

  BodySettings settings_;
  // Kept here while there is no body, and given to it when it is built.
  Vec3 velocity_;
  Vec3 angularVelocity_;
  BodyId body_;
};

// A force the game sets (every frame, as the wind does) and the body feels
// in every step.
class ConstantForce : public Component {
 public:
  Vec3 Force() const { return force_; }
  void SetForce(Vec3 force) { force_ = force; }

 private:
  Vec3 force_;
};

// The colliders: their shapes are in the node's frame and grow with the
// node's scale. Changing one rebuilds the body before the next step.
class Collider : public Component {
 public:
  const Shape& GetShape() const { return shape_; }
  bool IsTrigger() const { return shape_.isTrigger; }
  void SetTrigger(bool on);
  Vec3 Center() const { return shape_.center; }
  void SetCenter(Vec3 center);
  float Bounciness() const { return shape_.bounciness; }
  void SetBounciness(float bounciness);
  float Friction() const { return shape_.friction; }
  void SetFriction(float friction);

  void OnAwake() override;
  void OnDestroy() override;

 protected:
  explicit Collider(Shape shape) : shape_(shape) {}
  void Change(const Shape& shape);
  // Changes one field of the shape, through Change.
  template <class T>
  void ChangeField(T Shape::*field, T value) {
    Shape s = shape_;
    s.*field = value;
    Change(s);
  }

 private:
  Shape shape_;
};

class SphereCollider final : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f);
  float Radius() const { return GetShape().radius; }
  void SetRadius(float radius);
};

class CapsuleCollider final : public Collider {
 public:
  explicit CapsuleCollider(float radius = 0.5f, float height = 2, Axis direction = Axis::Y);
  float Radius() const { return GetShape().radius; }
  void SetRadius(float radius);
  float Height() const { return GetShape().height; }
  void SetHeight(float height);
  Axis Direction() const { return GetShape().direction; }
  void SetDirection(Axis direction);
};

class BoxCollider final : public Collider {
 public:
  explicit BoxCollider(Vec3 size = Vec3::One());
  Vec3 Size() const { return GetShape().size; }
  void SetSize(Vec3 size);
};

// An infinite plane through the node, facing the node's up.
class PlaneCollider final : public Collider {
 public:
  PlaneCollider();
};

// Joints hold their node's RigidBody to `connectedBody` (a node with a
// body), or to the world when that is empty or has no RigidBody. Anchor and
// axes are in the node's frame; the joint is made, and its angles count
// from, the poses at the first step after it is added or changed.
struct HingeSettings {
  NodeRef connectedBody;
  Vec3 anchor;
  Vec3 axis = Vec3::Right();
  bool useLimits = false;
  float minAngle = 0, maxAngle = 0;  // degrees
};

class HingeJoint : public Component {
 public:
  explicit HingeJoint(HingeSettings settings = {}) : settings_(std::move(settings)) {}
  const HingeSettings& Settings() const { return settings_; }
  void SetSettings(HingeSettings settings);
  // Degrees, see HingeDesc; 0 before the joint is made.
  float Angle() const;

  void OnAwake() override;
  void OnDestroy() override;

 private:
  friend class ScenePhysics;
  HingeSettings settings_;
  JointId joint_;
  bool changed_ = true;
};

struct CharacterJointSettings {
  NodeRef connectedBody;
  Vec3 anchor;
  Vec3 axis = Vec3::Right();     // twist
  Vec3 swingAxis = Vec3::Up();
  float lowTwistLimit = -20, highTwistLimit = 70;
  float swing1Limit = 40, swing2Limit = 40;  // degrees
};

class CharacterJoint : public Component {
 public:
  explicit CharacterJoint(CharacterJointSettings settings = {}) : settings_(std::move(settings)) {}
  const CharacterJointSettings& Settings() const { return settings_; }
  void SetSettings(CharacterJointSettings settings);

  void OnAwake() override;
  void OnDestroy() override;

 private:
  friend class ScenePhysics;
  CharacterJointSettings settings_;
  JointId joint_;
  bool changed_ = true;
};

// A soft patch (the goal net). Built at its node's pose; moving the node
// later does not move the cloth.
class Cloth : public Component {
 public:
  explicit Cloth(ClothSettings settings = {}) : settings_(std::move(settings)) {}
  const ClothSettings& Settings() const { return settings_; }
  void SetSettings(ClothSettings settings);

  // The same acceleration on every free vertex until it is changed; a zero
  // one lets the cloth come to rest and sleep.
  Vec3 ExternalAcceleration() const { return acceleration_; }
  void SetExternalAcceleration(Vec3 acceleration);
  // World positions and triangles for drawing; empty before the first step.
  std::span<const Vec3> Vertices() const;
  std::span<const std::uint32_t> Triangles() const;
  bool Sleeping() const;

  void OnAwake() override;
  void OnDestroy() override;

 private:
  friend class ScenePhysics;
  ClothSettings settings_;
  Vec3 acceleration_;
  ClothId cloth_;
  bool changed_ = true;
};

// The body the scene makes of `node`: its RigidBody's settings, its enabled
// colliders grown by the node's scale, at the node's pose. A bot copies the
// ball and the goal into a world of its own with this.
BodyDesc DescribeBody(const Node& node);

}  // namespace kv
