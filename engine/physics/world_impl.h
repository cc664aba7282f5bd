// Inside PhysicsWorld: the Bullet objects and the slots that the public ids
// point into. Private to engine/physics/.
//
// Bullet is built here in single precision, the same floats as Vec3 and
// Quat, so values pass through both ways without rounding.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>

#include <memory>
#include <vector>

#include "engine/physics_world.h"

namespace kv {

static_assert(sizeof(btScalar) == sizeof(float), "Bullet must be the single-precision build");

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// The user index of a collision object is its body's slot; the second user
// index says whether it is the body's sensor (its trigger shapes).
inline constexpr int kNoBody = -1;
inline constexpr int kSolidPart = 0;
inline constexpr int kSensorPart = 1;

// Bullet's world with one change: no speculative contacts. Bullet makes
// them for fast bodies and solves them without bounciness, so a ball that
// met a post a step early arrived slowed and hardly bounced. Fast bodies
// are instead stopped at the first hit of their swept sphere, and the real
// contact in the next step bounces them with their full speed.
class KickvaleDynamicsWorld final : public btSoftRigidDynamicsWorld {
 public:
  using btSoftRigidDynamicsWorld::btSoftRigidDynamicsWorld;
  void createPredictiveContacts(btScalar /*timeStep*/) override { releasePredictiveContacts(); }
};

struct BodySlot {
  std::uint32_t generation = 0;
  bool live = false;
  std::optional<BodySettings> settings;  // none: static
  std::uint64_t userData = 0;
  // Static trigger-only bodies have no solid; their pose lives here.
  Vec3 position;
  Quat rotation;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;  // owned, children first
  std::unique_ptr<btRigidBody> solid;
  std::unique_ptr<btCollisionObject> sensor;
  // The radius of the sphere swept for continuous collision; 0: none.
  float sweepRadius = 0;
  bool hasSolidShapes = false;
  Vec3 constantForce;
  // At the start of the current step.
  Vec3 startPosition;
  Vec3 startVelocity;
};

struct JointSlot {
  std::uint32_t generation = 0;
  bool live = false;
  bool hinge = false;
  std::uint32_t body = 0;
  std::uint32_t connected = 0;
  bool hasConnected = false;
  std::unique_ptr<btTypedConstraint> constraint;
};

struct ClothSlot {
  std::uint32_t generation = 0;
  bool live = false;
  std::unique_ptr<btSoftBody> body;
  Vec3 acceleration;
  bool asleep = false;
  int restSteps = 0;
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> triangles;
};

// A pair of bodies in contact, keyed by slots so that the order of events
// never depends on where anything sits in memory.
struct ContactKey {
  std::uint32_t a = 0, b = 0;
  bool trigger = false;
  auto operator<=>(const ContactKey&) const = default;
};

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsSettings s);
  ~Impl();

  PhysicsSettings settings;
  btSoftBodyRigidBodyCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<KickvaleDynamicsWorld> world;

  std::vector<BodySlot> bodies;
  std::vector<std::uint32_t> freeBodies;
  std::vector<JointSlot> joints;
  std::vector<std::uint32_t> freeJoints;
  std::vector<ClothSlot> cloths;
  std::vector<std::uint32_t> freeCloths;

  // Bodies with trigger shapes: a world without any (a bot's) has nothing
  // to sweep fast bodies against.
  std::size_t sensorCount = 0;

  // Pairs touching after the last step, sorted, and what began in it.
  std::vector<ContactKey> touching;
  std::vector<ContactEvent> began;

  BodySlot* Find(BodyId id);
  const BodySlot* Find(BodyId id) const;
  JointSlot* Find(JointId id);
  const JointSlot* Find(JointId id) const;
  ClothSlot* Find(ClothId id);
  const ClothSlot* Find(ClothId id) const;
  BodyId IdOf(std::uint32_t slot) const { return {slot, bodies[slot].generation}; }

  // Puts the solid into the world for its current settings: flags, mass,
  // gravity, sweeping and sleep. Settings change by taking it out and
  // putting it back.
  void Configure(BodySlot& body);
  void MoveSensor(BodySlot& body, const btTransform& t);
  // A joint's two bodies: `body` must move; `connected` counts only when it
  // has a solid to hold on to (otherwise the joint holds to the world).
  struct JointBodies {
    btRigidBody* body = nullptr;
    btRigidBody* connected = nullptr;
  };
  JointBodies BodiesOf(BodyId body, BodyId connected);
  void DestroyJointsOf(std::uint32_t slot);
  void ForgetContactsOf(std::uint32_t slot);

  // Step parts (contacts.cpp, cloth.cpp).
  void CollectContacts();
  void PushCloths();
  void SettleCloths();
  void RemoveCloth(ClothSlot& cloth);
};

// Slot bookkeeping shared by bodies, joints and cloths.
template <class Slot>
std::uint32_t TakeSlot(std::vector<Slot>& slots, std::vector<std::uint32_t>& freeList) {
  std::uint32_t index;
  if (!freeList.empty()) {
    index = freeList.back();
    freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots.size());
    slots.emplace_back();
  }
  Slot& s = slots[index];
  ++s.generation;
  s.live = true;
  return index;
}

template <class Slot, class Id>
Slot* FindSlot(std::vector<Slot>& slots, Id id) {
  if (id.generation == 0 || id.index >= slots.size()) return nullptr;
  Slot& s = slots[id.index];
  return s.live && s.generation == id.generation ? &s : nullptr;
}

}  // namespace kv
