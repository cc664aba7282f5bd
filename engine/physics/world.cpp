// PhysicsWorld: bodies and the step. Contacts are in contacts.cpp, joints in
// joints.cpp, cloth in cloth.cpp.
#include <algorithm>
#include <cmath>

#include "engine/physics/world_impl.h"

namespace kv {

namespace {

// Bullet's box keeps a collision margin inside its edges; a margin wider
// than a thin box would turn it inside out.
constexpr float kBoxMargin = 0.04f;
// Floor for radii, box edges and half-widths, so a zero-sized collider still gives Bullet a usable
// shape. Configure also uses it as the smallest mass, because Bullet treats mass 0 as immovable.
constexpr float kMinSize = 1e-4f;
// Below these speeds (units and radians per second) for two seconds a body
// falls asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// A fast body's move is swept with a sphere a little smaller than its
// thinnest part, so that sliding along a surface it touches is not a hit;
// the sweep starts once a step moves it by half of that part.
constexpr float kSweepShrink = 0.9f;
constexpr float kSweepThreshold = 0.5f;

// Leaves out the shape's center, which CreateBody applies through a compound; only a plane takes
// its center in here.
std::unique_ptr<btCollisionShape> MakeShape(const Shape& s) {
  float radius = std::max(s.radius, kMinSize);
  switch (s.type) {
    case Shape::Type::Sphere:
      return std::make_unique<btSphereShape>(radius);
    case Shape::Type::Capsule: {
      // Shape::height runs end to end, while Bullet wants just the part between the caps: height 2
      // with radius 0.5 gives 1. A height below two radii gives 0, which is a sphere.
      float cylinder = std::max(s.height - 2 * radius, 0.0f);
      switch (s.direction) {
        case Axis::X: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case Axis::Y: return std::make_unique<btCapsuleShape>(radius, cylinder);
        case Axis::Z: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      }
      break;
    }
    case Shape::Type::Box: {
      // Bullet takes half extents. A negative edge counts as its absolute value, and the floor is
      // applied to the full edge before halving.
      btVector3 half(std::max(std::abs(s.size.x), kMinSize) / 2, std::max(std::abs(s.size.y), kMinSize) / 2,
                     std::max(std::abs(s.size.z), kMinSize) / 2);
      auto box = std::make_unique<btBoxShape>(half);
      // A unit cube has half extents of 0.5 and keeps the full 0.04; a box 0.1 thick has a half
      // extent of 0.05 and gets 0.025. The outer size stays the same.
      box->setMargin(std::min(kBoxMargin, std::min({half.x(), half.y(), half.z()}) * 0.5f));
      return box;
    }
    case Shape::Type::Plane:
      // The normal is the body's own up and center.y the offset along it; x and z make no
      // difference to an infinite plane.
      return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), s.center.y);
  }
  return std::make_unique<btSphereShape>(radius);
}

// The thinnest half-width of a shape: what a sweep must not skip over.
float InnerRadius(const Shape& s) {
  switch (s.type) {
    case Shape::Type::Sphere:
    case Shape::Type::Capsule: return std::max(s.radius, kMinSize);
    case Shape::Type::Box:
      // A box of 2 × 0.2 × 1 gives 0.1, half of its thinnest edge.
      return std::max(std::min({std::abs(s.size.x), std::abs(s.size.y), std::abs(s.size.z)}) / 2, kMinSize);
    case Shape::Type::Plane: return 0;
  }
  return 0;
}

bool IsZero(Vec3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Construction

PhysicsWorld::Impl::Impl(PhysicsSettings s) : settings(s) {
  // The world keeps pointers to these four members. They are declared before it in Impl, so they
  // exist first and outlive it.
  world = std::make_unique<KickvaleDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
  world->setGravity(ToBt(settings.gravity));
  btSoftBodyWorldInfo& info = world->getWorldInfo();
  info.m_gravity = ToBt(settings.gravity);
  info.m_sparsesdf.Initialize();
}

// The slot vectors are declared after the world in Impl and are therefore destroyed before it;
// without this the world would be left with pointers to freed objects.
PhysicsWorld::Impl::~Impl() {
  // Bullet's world touches what is still in it when it goes, so everything
  // leaves it first: joints, then bodies and cloths.
  for (JointSlot& j : joints) {
    if (j.constraint) world->removeConstraint(j.constraint.get());
  }
  // Needs no check of `live`: DestroyBody leaves both pointers null in a freed slot.
  for (BodySlot& b : bodies) {
    if (b.solid) world->removeRigidBody(b.solid.get());
    if (b.sensor) world->removeCollisionObject(b.sensor.get());
  }
  for (ClothSlot& c : cloths) {
    if (c.body && !c.asleep) world->removeSoftBody(c.body.get());
  }
}

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : impl_(std::make_unique<Impl>(settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

const PhysicsSettings& PhysicsWorld::Settings() const { return impl_->settings; }

void PhysicsWorld::SetGravity(Vec3 gravity) {
  impl_->settings.gravity = gravity;
  impl_->world->setGravity(ToBt(gravity));  // every body that uses gravity
  // Soft bodies read their gravity from this info, not from the world's own setting, so both have
  // to be written.
  impl_->world->getWorldInfo().m_gravity = ToBt(gravity);
  for (BodySlot& b : impl_->bodies) {
    if (b.live && b.solid && b.settings && b.settings->useGravity) b.solid->activate(true);
  }
}

// The pointer leads into a vector: creating another body can move the slots, so don't hold it
// across CreateBody.
BodySlot* PhysicsWorld::Impl::Find(BodyId id) { return FindSlot(bodies, id); }
const BodySlot* PhysicsWorld::Impl::Find(BodyId id) const {
  return FindSlot(const_cast<std::vector<BodySlot>&>(bodies), id);
}

// ---------------------------------------------------------------------------
// Bodies

void PhysicsWorld::Impl::Configure(BodySlot& b) {
  // Runs for a new body and again after each settings change, so every branch has to undo what an
  // earlier configuration may have left behind.
  btRigidBody& body = *b.solid;
  // Bullet sorts a body by its flags and stores its collision filter when it is added, so the
  // changes below are made while it is outside the world.
  if (body.isInWorld()) world->removeRigidBody(&body);

  // The static bit is not set again here: setMassProps below sets it for mass 0 and clears it for
  // any other mass.
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  bool dynamic = b.settings && !b.settings->isKinematic;
  bool kinematic = b.settings && b.settings->isKinematic;
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);

  if (dynamic) {
    // A mass of 0 becomes 0.0001, which keeps the body dynamic.
    float mass = std::max(b.settings->mass, kMinSize);
    btVector3 inertia(0, 0, 0);
    if (b.hasSolidShapes) {
      body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    } else {
      // No shape to say how the mass lies: a solid ball of radius 0.5.
      inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
    }
    body.setMassProps(mass, inertia);
  } else {
    body.setMassProps(0, btVector3(0, 0, 0));
    // A body that has just stopped being dynamic would otherwise keep its old speed, and contacts
    // would treat it as moving.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }
  // setMassProps changes only the local inertia; this brings the world-space one in line with it
  // and the current rotation.
  body.updateInertiaTensor();
  // Drag is applied by Step itself (see BodySettings::drag).
  body.setDamping(0, 0);
  body.setSleepingThresholds(kSleepLinear, kSleepAngular);

  if (dynamic && b.settings->continuous && b.sweepRadius > 0) {
    // For a ball of radius 0.5 the sweep starts at a move of more than 0.25 in one step and uses a
    // sphere of radius 0.45.
    body.setCcdMotionThreshold(b.sweepRadius * kSweepThreshold);
    body.setCcdSweptSphereRadius(b.sweepRadius * kSweepShrink);
  } else {
    // A threshold of 0 turns sweeping off, also for a body that had it on before.
    body.setCcdMotionThreshold(0);
    body.setCcdSweptSphereRadius(0);
  }

  int group, mask;
  // Bullet pairs two objects only if each one's group is in the other's mask. With both at 0 the
  // body still moves and carries joints but makes no pairs.
  if (!b.hasSolidShapes) {
    group = 0;  // meets nothing
    mask = 0;
  } else if (dynamic) {
    group = btBroadphaseProxy::DefaultFilter;
    mask = btBroadphaseProxy::AllFilter;
  } else if (kinematic) {
    group = btBroadphaseProxy::KinematicFilter;
    mask = btBroadphaseProxy::AllFilter;
  } else {
    group = btBroadphaseProxy::StaticFilter;
    // Every group except static, so two static bodies are not paired with each other.
    mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
  }
  world->addRigidBody(&body, group, mask);

  // Adding sets the world's gravity on every body that does not opt out.
  if (dynamic && b.settings->useGravity) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(settings.gravity));
  } else {
    // The flag keeps later gravity changes of the world away from this body; the zero gravity
    // removes any set earlier.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  if (kinematic) {
    // Adding a body of mass 0 puts it to sleep, and Bullet derives no velocity from the move of a
    // sleeping kinematic body. This must therefore come after addRigidBody.
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else if (dynamic) {
    // Forced, because the ordinary setter does not leave DISABLE_DEACTIVATION: a body that was
    // kinematic before could then not fall asleep.
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
}

// Bullet's step does not carry a sensor along with its solid, so whatever moves the body must call
// this. The broadphase box is refreshed at once.
void PhysicsWorld::Impl::MoveSensor(BodySlot& b, const btTransform& t) {
  if (!b.sensor) return;
  b.sensor->setWorldTransform(t);
  b.sensor->setInterpolationWorldTransform(t);
  world->updateSingleAabb(b.sensor.get());
}

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
  Impl& w = *impl_;
  // Taking a slot may reallocate the vector, so the reference to the slot is taken only
  // afterwards.
  std::uint32_t index = TakeSlot(w.bodies, w.freeBodies);
  BodySlot& b = w.bodies[index];
  b.settings = desc.rigidBody;
  b.userData = desc.userData;
  b.position = desc.position;
  b.rotation = desc.rotation.Normalized();
  // The slot may be a reused one, and DestroyBody leaves the old force in it.
  b.constantForce = {};
  b.sweepRadius = 0;

  // Solid and trigger shapes go to two objects: a rigid body that collides
  // and a sensor that follows it and only reports.
  std::vector<const Shape*> solids, triggers;
  for (const Shape& s : desc.shapes) {
    if (s.type == Shape::Type::Plane && (b.settings || s.isTrigger)) continue;  // static solids only
    (s.isTrigger ? triggers : solids).push_back(&s);
  }
  if (solids.size() > 1) {
    // An infinite plane cannot be part of a compound: of a plane and a box, only the box stays.
    std::erase_if(solids, [](const Shape* s) { return s->type == Shape::Type::Plane; });
  }

  // Returns null for an empty list, the bare shape for a single centred one, and otherwise a
  // compound that places each child at its center. A lone plane needs no compound, as MakeShape
  // has already used its center. The compound only points to its children; `shapes` owns them all.
  auto build = [&b](const std::vector<const Shape*>& list) -> btCollisionShape* {
    if (list.empty()) return nullptr;
    const Shape& first = *list.front();
    if (list.size() == 1 && (first.type == Shape::Type::Plane || IsZero(first.center))) {
      b.shapes.push_back(MakeShape(first));
      return b.shapes.back().get();
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(list.size()));
    for (const Shape* s : list) {
      b.shapes.push_back(MakeShape(*s));
      btTransform local;
      local.setIdentity();
      local.setOrigin(ToBt(s->center));
      compound->addChildShape(local, b.shapes.back().get());
    }
    b.shapes.push_back(std::move(compound));
    return b.shapes.back().get();
  };

  float bounciness = 0, friction = 0;
  float inner = 0;
  for (const Shape* s : solids) {
    bounciness = std::max(bounciness, s->bounciness);
    friction = std::max(friction, s->friction);
    float r = InnerRadius(*s);
    // 0 means no shape yet. A ball of radius 0.5 together with a box 0.2 thick gives 0.1.
    inner = inner == 0 ? r : std::min(inner, r);
  }
  b.sweepRadius = inner;
  b.hasSolidShapes = !solids.empty();

  btTransform t = ToBt(b.position, b.rotation);
  btCollisionShape* solidShape = build(solids);
  if (!solidShape && b.settings) {
    // A moving body needs a solid to carry its mass and joints.
    b.shapes.push_back(std::make_unique<btEmptyShape>());
    solidShape = b.shapes.back().get();
  }
  if (solidShape) {
    // Mass 0 is only a start, as Configure sets the real one and adds the body to the world. There
    // is no motion state, so poses are read from and written to the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, solidShape);
    info.m_startWorldTransform = t;
    info.m_restitution = bounciness;
    info.m_friction = friction;
    b.solid = std::make_unique<btRigidBody>(info);
    b.solid->setUserIndex(static_cast<int>(index));
    b.solid->setUserIndex2(kSolidPart);
    w.Configure(b);
  }

  if (btCollisionShape* sensorShape = build(triggers)) {
    ++w.sensorCount;
    b.sensor = std::make_unique<btCollisionObject>();
    b.sensor->setCollisionShape(sensorShape);
    b.sensor->setWorldTransform(t);
    b.sensor->setInterpolationWorldTransform(t);
    b.sensor->setUserIndex(static_cast<int>(index));
    b.sensor->setUserIndex2(kSensorPart);
    int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // The sensor of a moving body is kept awake because Bullet skips a pair when both sides are
    // inactive; this way it also notices sleeping and static bodies. A static body's sensor sleeps
    // in the static group and is tested only against active objects.
    if (b.settings) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      b.sensor->setCollisionFlags(flags);
      w.world->addCollisionObject(b.sensor.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
      b.sensor->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      b.sensor->setCollisionFlags(flags);
      w.world->addCollisionObject(b.sensor.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      b.sensor->forceActivationState(ISLAND_SLEEPING);
    }
    if (b.solid) {
      // The sensor travels with its own solid and would otherwise be paired with it.
      b.sensor->setIgnoreCollisionCheck(b.solid.get(), true);
      b.solid->setIgnoreCollisionCheck(b.sensor.get(), true);
    }
  }
  return w.IdOf(index);
}

void PhysicsWorld::DestroyBody(BodyId id) {
  Impl& w = *impl_;
  BodySlot* b = w.Find(id);
  if (!b) return;
  // Joints point to the solid, so they go before it does.
  w.DestroyJointsOf(id.index);
  w.ForgetContactsOf(id.index);
  if (b->solid) {
    if (b->sensor) b->solid->setIgnoreCollisionCheck(b->sensor.get(), false);
    w.world->removeRigidBody(b->solid.get());
  }
  if (b->sensor) {
    w.world->removeCollisionObject(b->sensor.get());
    --w.sensorCount;
  }
  // The solid and the sensor point to the shapes, so the shapes are released after them.
  b->solid.reset();
  b->sensor.reset();
  b->shapes.clear();
  b->settings.reset();
  // The generation stays as it is, and TakeSlot raises it on reuse: an id with generation 1 no
  // longer matches once the slot is at 2.
  b->live = false;
  w.freeBodies.push_back(id.index);
}

bool PhysicsWorld::Contains(BodyId id) const { return impl_->Find(id) != nullptr; }

std::size_t PhysicsWorld::BodyCount() const {
  return impl_->bodies.size() - impl_->freeBodies.size();
}

std::uint64_t PhysicsWorld::UserData(BodyId id) const {
  const BodySlot* b = impl_->Find(id);
  return b ? b->userData : 0;
}

BodySettings PhysicsWorld::GetBodySettings(BodyId id) const {
  const BodySlot* b = impl_->Find(id);
  return b && b->settings ? *b->settings : BodySettings{};
}

void PhysicsWorld::SetBodySettings(BodyId id, const BodySettings& settings) {
  BodySlot* b = impl_->Find(id);
  if (!b || !b->settings || !b->solid) return;  // a static body stays static
  // Read before Configure and put back only if the body was dynamic and remains so. One that turns
  // kinematic stays at the zero velocity Configure gives it.
  btVector3 v = b->solid->getLinearVelocity();
  btVector3 av = b->solid->getAngularVelocity();
  bool wasKinematic = b->settings->isKinematic;
  b->settings = settings;
  impl_->Configure(*b);
  if (!settings.isKinematic && !wasKinematic) {
    b->solid->setLinearVelocity(v);
    b->solid->setAngularVelocity(av);
  }
}

Vec3 PhysicsWorld::Position(BodyId id) const {
  const BodySlot* b = impl_->Find(id);
  if (!b) return {};
  // The slot's own position is written only when the body is placed, so for a simulated body it
  // falls behind; it serves static bodies that have only triggers.
  return b->solid ? FromBt(b->solid->getWorldTransform().getOrigin()) : b->position;
}

Quat PhysicsWorld::Rotation(BodyId id) const {
  const BodySlot* b = impl_->Find(id);
  if (!b) return {};
  return b->solid ? FromBt(b->solid->getWorldTransform().getRotation()) : b->rotation;
}

void PhysicsWorld::Teleport(BodyId id, Vec3 position, Quat rotation) {
  BodySlot* b = impl_->Find(id);
  if (!b) return;
  b->position = position;
  b->rotation = rotation.Normalized();
  btTransform t = ToBt(b->position, b->rotation);
  if (b->solid) {
    b->solid->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms.
    // Setting both makes this a jump that pushes nothing.
    b->solid->setInterpolationWorldTransform(t);
    if (b->settings) {
      b->solid->activate(true);
    } else {
      impl_->world->updateSingleAabb(b->solid.get());
    }
  }
  impl_->MoveSensor(*b, t);
}

void PhysicsWorld::MoveKinematic(BodyId id, Vec3 position, Quat rotation) {
  BodySlot* b = impl_->Find(id);
  if (!b) return;
  if (!b->settings || !b->settings->isKinematic || !b->solid) {
    Teleport(id, position, rotation);
    return;
  }
  // Only the target is set: Bullet derives the body's velocity from the
  // move when the step starts, which is what lets it push.
  b->position = position;
  b->rotation = rotation.Normalized();
  btTransform t = ToBt(b->position, b->rotation);
  // The interpolation transform stays at the old pose, unlike in Teleport. A move of 1 unit with a
  // step of 0.02 s becomes a velocity of 50.
  b->solid->setWorldTransform(t);
  impl_->MoveSensor(*b, t);
}

Vec3 PhysicsWorld::Velocity(BodyId id) const {
  const BodySlot* b = impl_->Find(id);
  return b && b->solid ? FromBt(b->solid->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::SetVelocity(BodyId id, Vec3 velocity) {
  BodySlot* b = impl_->Find(id);
  // A kinematic body is left out because its velocity comes from its moves.
  if (!b || !b->solid || !b->settings || b->settings->isKinematic) return;
  b->solid->setLinearVelocity(ToBt(velocity));
  // Setting zero does not wake a sleeping body.
  if (!IsZero(velocity)) b->solid->activate(true);
}

Vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
  const BodySlot* b = impl_->Find(id);
  return b && b->solid ? FromBt(b->solid->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 radiansPerSecond) {
  BodySlot* b = impl_->Find(id);
  if (!b || !b->solid || !b->settings || b->settings->isKinematic) return;
  b->solid->setAngularVelocity(ToBt(radiansPerSecond));
  if (!IsZero(radiansPerSecond)) b->solid->activate(true);
}

void PhysicsWorld::SetConstantForce(BodyId id, Vec3 force) {
  BodySlot* b = impl_->Find(id);
  // Only stored here; Step applies it, and a zero vector ends it.
  if (b) b->constantForce = force;
}

bool PhysicsWorld::Sleeping(BodyId id) const {
  const BodySlot* b = impl_->Find(id);
  if (!b || !b->solid) return false;
  // Also true for a static solid, which Bullet puts into this state when it is added.
  return b->solid->getActivationState() == ISLAND_SLEEPING;
}

// ---------------------------------------------------------------------------
// The step

void PhysicsWorld::Step(float dt) {
  Impl& w = *impl_;
  // Written this way round so that a NaN is turned away along with zero and negative steps.
  if (!(dt > 0)) return;
  for (BodySlot& b : w.bodies) {
    if (!b.live || !b.solid) continue;
    btRigidBody& body = *b.solid;
    // Recorded for static and kinematic solids as well, before the step changes them.
    b.startPosition = FromBt(body.getWorldTransform().getOrigin());
    b.startVelocity = FromBt(body.getLinearVelocity());
    if (!b.settings || b.settings->isKinematic) continue;
    if (!IsZero(b.constantForce)) {
      body.activate(true);
      // Bullet clears forces at the end of its step, so this is applied anew each time.
      body.applyCentralForce(ToBt(b.constantForce));
    }
    if (!body.isActive()) continue;
    // With dt 0.02 and drag 5 the factor is 1 / 1.1, so a speed of 10 becomes about 9.09. Dividing
    // keeps a large drag from turning the velocity round.
    if (b.settings->drag != 0) body.setLinearVelocity(body.getLinearVelocity() * (1 / (1 + dt * b.settings->drag)));
    if (b.settings->angularDrag != 0) {
      body.setAngularVelocity(body.getAngularVelocity() * (1 / (1 + dt * b.settings->angularDrag)));
    }
    // Taken again because drag has just changed it; gravity and forces of this step are not in it
    // yet.
    b.startVelocity = FromBt(body.getLinearVelocity());
  }
  w.PushCloths();

  // One step of exactly dt: no substeps, no interpolation.
  w.world->stepSimulation(dt, 0, dt);

  for (BodySlot& b : w.bodies) {
    if (!b.live || !b.solid || !b.sensor || !b.settings) continue;
    // The step moved only the solid. The sensor catches up here, so both begin the next step at
    // the same pose.
    w.MoveSensor(b, b.solid->getWorldTransform());
  }
  w.CollectContacts();
  w.SettleCloths();
}

}  // namespace kv
