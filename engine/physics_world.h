// The physics world: rigid bodies, colliders, triggers, joints and cloth,
// free of nodes.
//
// Bullet does the work inside engine/physics/; nothing in this header shows
// it. The Engine owns one world for its scene (its components are in
// engine/physics.h); a flight predictor or a server check builds another
// with the same settings and the same body descriptions and gets the
// numbers the match gets, because it runs the same code. This half needs
// no scene, so it is part of the engine's core (kickvale_core).
//
// Index: ids and settings · PhysicsWorld.
//
// Units are the scene's: positions in units, velocities in units per
// second, angles of joints in degrees, angular velocities in radians per
// second about world axes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math.h"

namespace kv {
// ---------------------------------------------------------------------------
// Ids and settings

// A generation-checked handle: an id of something destroyed never resolves
// again, even when its slot is reused. The zero id is "none".
template <class Tag>
struct PhysicsId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const PhysicsId&) const = default;
  explicit operator bool() const { return generation != 0; }
};
using BodyId = PhysicsId<struct BodyTag>;
using JointId = PhysicsId<struct JointTag>;
using ClothId = PhysicsId<struct ClothTag>;

inline constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

struct PhysicsSettings {
  Vec3 gravity = kDefaultGravity;
};

// What a RigidBody carries. A body without these is static: it moves only
// when it is placed.
struct BodySettings {
  float mass = 1;
  // Each step multiplies the velocity by 1 / (1 + dt × drag) and the
  // angular velocity by 1 / (1 + dt × angularDrag): 0 keeps the speed, and
  // the loss per second hardly depends on the step length.
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  // Moved only by placing its node; pushes dynamic bodies, is never pushed.
  bool isKinematic = false;
  // Sweeps each step's move, so a fast body stops at the first solid it
  // meets instead of passing through it, and enters every trigger on its
  // way. On by default: balls are what is fast here.
  bool continuous = true;
};

enum class Axis { X, Y, Z };

// One collider's shape in its body's frame. A plane is infinite, through
// `center`, facing the body's up; it must be the only solid shape of a
// static body (the world leaves out any other plane).
struct Shape {
  enum class Type { Sphere, Capsule, Box, Plane };
  Type type = Type::Sphere;
  Vec3 center;
  float radius = 0.5f;       // sphere, capsule
  float height = 2;          // capsule: end to end, caps included
  Axis direction = Axis::Y;  // capsule
  Vec3 size = Vec3::One();   // box: edge lengths
  // A trigger reports what enters it and stops nothing.
  bool isTrigger = false;
  // A contact's bounciness and friction are the products of the two
  // bodies' values; a body with several shapes uses its largest.
  float bounciness = 0;
  float friction = 0.6f;
  bool operator==(const Shape&) const = default;
};

struct BodyDesc {
  Vec3 position;
  Quat rotation;
  // None: a static body.
  std::optional<BodySettings> rigidBody;
  std::vector<Shape> shapes;
  // Handed back in contacts (the scene keeps the node's id here).
  std::uint64_t userData = 0;
};

// A hinge turns `body` about one axis through the anchor. The angle is the
// turn of `body` relative to `connected` since the joint was made, positive
// as Quat::AngleAxis turns about `axis`.
struct HingeDesc {
  BodyId body;       // has a RigidBody
  BodyId connected;  // none, or a body without solid shapes: the world
  Vec3 anchor;       // world position
  Vec3 axis = Vec3::Right();
  bool useLimits = false;
  float minAngle = 0, maxAngle = 0;  // degrees
};

// A cone-twist joint: `body` twists about `twistAxis` within
// [lowTwist, highTwist] and swings within swing1 about `swingAxis` and
// swing2 about the axis square to both (degrees, measured like the hinge).
struct ConeTwistDesc {
  BodyId body;
  BodyId connected;
  Vec3 anchor;
  Vec3 twistAxis = Vec3::Right();
  Vec3 swingAxis = Vec3::Up();
  float lowTwist = -20, highTwist = 70;
  float swing1 = 40, swing2 = 40;
};

// A rectangular soft patch of resolutionX × resolutionY vertices between
// four corners; vertex (x, y) has index x + y × resolutionX, corner00 is
// (0, 0) and corner11 the opposite one. The corners are in the frame of
// whatever holds the settings: the world for PhysicsWorld::CreateCloth, the
// node for a Cloth component. A cloth collides with nothing: push it with
// its external acceleration.
struct ClothSettings {
  Vec3 corner00{-1, 0, 0}, corner10{1, 0, 0}, corner01{-1, -1, 0}, corner11{1, -1, 0};
  int resolutionX = 20, resolutionY = 10;  // at least 2 each
  float mass = 1;                          // of the whole patch
  float stiffness = 1;                     // of its links, 0..1
  float damping = 0.05f;                   // 0..1
  std::vector<int> pinned;                 // vertices that never move
};

// A contact or trigger overlap that began during the last step. `a` has the
// lower id; the normal points from b towards a; the velocities are the
// bodies' linear velocities at the start of the step.
struct ContactEvent {
  BodyId a, b;
  bool trigger = false;
  Vec3 point;
  Vec3 normal;
  Vec3 velocityA, velocityB;
};

// ---------------------------------------------------------------------------
// The world

class PhysicsWorld {
 public:
  explicit PhysicsWorld(PhysicsSettings settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  const PhysicsSettings& Settings() const;
  void SetGravity(Vec3 gravity);

  // One step of `dt` seconds. The same calls in the same order give the
  // same numbers to the bit.
  void Step(float dt);
  // What began during the last step, in a fixed order.
  const std::vector<ContactEvent>& BeganContacts() const;

  // Bodies. Calls with an id that no longer resolves do nothing and read
  // as zero.
  BodyId CreateBody(const BodyDesc& desc);
  // Also destroys the joints on it.
  void DestroyBody(BodyId id);
  bool Contains(BodyId id) const;
  std::size_t BodyCount() const;
  std::uint64_t UserData(BodyId id) const;
  BodySettings GetBodySettings(BodyId id) const;
  // Kinematic, gravity, mass and drag changes take effect at once.
  void SetBodySettings(BodyId id, const BodySettings& settings);

  Vec3 Position(BodyId id) const;
  Quat Rotation(BodyId id) const;
  // Puts the body there at once, velocity unchanged.
  void Teleport(BodyId id, Vec3 position, Quat rotation);
  // A kinematic body gets there by the end of the next step, pushing what
  // is in its way; any other body is teleported.
  void MoveKinematic(BodyId id, Vec3 position, Quat rotation);
  Vec3 Velocity(BodyId id) const;
  void SetVelocity(BodyId id, Vec3 velocity);
  Vec3 AngularVelocity(BodyId id) const;
  void SetAngularVelocity(BodyId id, Vec3 radiansPerSecond);
  // A force applied in every step until it is changed; a body under a
  // force does not sleep.
  void SetConstantForce(BodyId id, Vec3 force);
  // At rest and not simulated until something moves it.
  bool Sleeping(BodyId id) const;

  // Joints; none is made (the id is "none") when `body` has no RigidBody.
  JointId CreateHinge(const HingeDesc& desc);
  JointId CreateConeTwist(const ConeTwistDesc& desc);
  void DestroyJoint(JointId id);
  bool Contains(JointId id) const;
  // Degrees, see HingeDesc; 0 for any other joint.
  float HingeAngle(JointId id) const;

  // Cloth. At rest and with no acceleration a cloth sleeps and costs
  // nothing until its acceleration is set again.
  ClothId CreateCloth(const ClothSettings& settings);
  void DestroyCloth(ClothId id);
  bool Contains(ClothId id) const;
  void SetClothAcceleration(ClothId id, Vec3 acceleration);
  Vec3 ClothAcceleration(ClothId id) const;
  // World positions, by vertex index; refreshed by each step it is awake.
  std::span<const Vec3> ClothVertices(ClothId id) const;
  // Vertex indices, three per triangle, facing the same way.
  std::span<const std::uint32_t> ClothTriangles(ClothId id) const;
  bool ClothSleeping(ClothId id) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kv
