// Hinge and cone-twist joints.
//
// Both are made from one world frame at the anchor, expressed in each
// body's frame, so at the moment a joint is made its angles are zero and
// its limits count from the poses the bodies have then.
#include <algorithm>
#include <cmath>

#include "engine/physics/world_impl.h"

namespace kv {

namespace {

constexpr float kToRadians = kDegToRad;
// Bullet's cone turns inside out at a half-angle of 180°.
constexpr float kMaxSwing = 175 * kDegToRad;

// A right-handed frame at `origin` whose `main` axis (0 = x, 2 = z) is
// `axis`, and whose next axis is as close to `second` as it can be.
btTransform FrameAt(Vec3 origin, Vec3 axis, Vec3 second, int main) {
  btVector3 a = ToBt(axis.Normalized());
  if (a.fuzzyZero()) a = btVector3(1, 0, 0);
  btVector3 s = ToBt(second);
  s -= a * a.dot(s);
  if (s.length2() < 1e-8f) {
    btVector3 p, q;
    btPlaneSpace1(a, p, q);
    s = p;
  }
  s.normalize();
  btMatrix3x3 basis;
  if (main == 0) {
    // x = twist axis, z = swing axis, y = z × x.
    btVector3 y = s.cross(a);
    basis.setValue(a.x(), y.x(), s.x(), a.y(), y.y(), s.y(), a.z(), y.z(), s.z());
  } else {
    // z = hinge axis, x = any square to it, y = z × x.
    btVector3 y = a.cross(s);
    basis.setValue(s.x(), y.x(), a.x(), s.y(), y.y(), a.y(), s.z(), y.z(), a.z());
  }
  return btTransform(basis, ToBt(origin));
}

btTransform Turn(float radians, const btVector3& axis) {
  return btTransform(btQuaternion(axis, radians), btVector3(0, 0, 0));
}

}  // namespace

JointSlot* PhysicsWorld::Impl::Find(JointId id) { return FindSlot(joints, id); }
const JointSlot* PhysicsWorld::Impl::Find(JointId id) const {
  return FindSlot(const_cast<std::vector<JointSlot>&>(joints), id);
}

void PhysicsWorld::Impl::DestroyJointsOf(std::uint32_t slot) {
  for (std::uint32_t i = 0; i < joints.size(); ++i) {
    JointSlot& j = joints[i];
    if (!j.live || (j.body != slot && !(j.hasConnected && j.connected == slot))) continue;
    world->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.live = false;
    freeJoints.push_back(i);
  }
}

PhysicsWorld::Impl::JointBodies PhysicsWorld::Impl::BodiesOf(BodyId body, BodyId connected) {
  JointBodies out;
  BodySlot* b = Find(body);
  if (!b || !b->solid || !b->settings) return out;
  out.body = b->solid.get();
  BodySlot* c = Find(connected);
  if (c && c->solid && c->solid.get() != out.body) out.connected = c->solid.get();
  return out;
}

JointId PhysicsWorld::CreateHinge(const HingeDesc& desc) {
  Impl& w = *impl_;
  Impl::JointBodies jb = w.BodiesOf(desc.body, desc.connected);
  if (!jb.body) return {};
  btTransform frame = FrameAt(desc.anchor, desc.axis, Vec3::Up(), 2);
  btTransform inBody = jb.body->getWorldTransform().inverse() * frame;
  std::unique_ptr<btHingeConstraint> hinge;
  if (jb.connected) {
    btTransform inConnected = jb.connected->getWorldTransform().inverse() * frame;
    hinge = std::make_unique<btHingeConstraint>(*jb.body, *jb.connected, inBody, inConnected);
  } else {
    hinge = std::make_unique<btHingeConstraint>(*jb.body, inBody);
  }
  if (desc.useLimits) {
    float lo = std::min(desc.minAngle, desc.maxAngle) * kToRadians;
    float hi = std::max(desc.minAngle, desc.maxAngle) * kToRadians;
    hinge->setLimit(lo, hi);
  }
  std::uint32_t index = TakeSlot(w.joints, w.freeJoints);
  JointSlot& j = w.joints[index];
  j.hinge = true;
  j.body = desc.body.index;
  j.hasConnected = jb.connected != nullptr;
  j.connected = desc.connected.index;
  j.constraint = std::move(hinge);
  w.world->addConstraint(j.constraint.get(), true);
  jb.body->activate(true);
  return {index, j.generation};
}

JointId PhysicsWorld::CreateConeTwist(const ConeTwistDesc& desc) {
  Impl& w = *impl_;
  Impl::JointBodies jb = w.BodiesOf(desc.body, desc.connected);
  if (!jb.body) return {};
  btTransform frame = FrameAt(desc.anchor, desc.twistAxis, desc.swingAxis, 0);
  // Bullet's twist limit is symmetric; an uneven range [low, high] is the
  // even range ±(high − low) / 2 about a body frame turned by the middle.
  float low = std::min(desc.lowTwist, desc.highTwist) * kToRadians;
  float high = std::max(desc.lowTwist, desc.highTwist) * kToRadians;
  float middle = (low + high) / 2;
  btTransform inBody = jb.body->getWorldTransform().inverse() * frame * Turn(-middle, btVector3(1, 0, 0));
  std::unique_ptr<btConeTwistConstraint> joint;
  if (jb.connected) {
    btTransform inConnected = jb.connected->getWorldTransform().inverse() * frame;
    joint = std::make_unique<btConeTwistConstraint>(*jb.body, *jb.connected, inBody, inConnected);
  } else {
    joint = std::make_unique<btConeTwistConstraint>(*jb.body, inBody);
    // Bullet anchors the world side at the body frame; put it back on the
    // untwisted one.
    joint->setFrames(inBody, frame);
  }
  float swing1 = std::clamp(desc.swing1 * kToRadians, 0.0f, kMaxSwing);
  float swing2 = std::clamp(desc.swing2 * kToRadians, 0.0f, kMaxSwing);
  // Bullet's index: swing span 1 is about the frame's z (the swing axis),
  // span 2 about its y.
  joint->setLimit(swing1, swing2, (high - low) / 2);
  std::uint32_t index = TakeSlot(w.joints, w.freeJoints);
  JointSlot& j = w.joints[index];
  j.hinge = false;
  j.body = desc.body.index;
  j.hasConnected = jb.connected != nullptr;
  j.connected = desc.connected.index;
  j.constraint = std::move(joint);
  w.world->addConstraint(j.constraint.get(), true);
  jb.body->activate(true);
  return {index, j.generation};
}

void PhysicsWorld::DestroyJoint(JointId id) {
  Impl& w = *impl_;
  JointSlot* j = w.Find(id);
  if (!j) return;
  w.world->removeConstraint(j->constraint.get());
  j->constraint->getRigidBodyA().activate(true);
  j->constraint.reset();
  j->live = false;
  w.freeJoints.push_back(id.index);
}

bool PhysicsWorld::Contains(JointId id) const { return impl_->Find(id) != nullptr; }

float PhysicsWorld::HingeAngle(JointId id) const {
  const JointSlot* j = impl_->Find(id);
  if (!j || !j->hinge) return 0;
  auto* hinge = static_cast<btHingeConstraint*>(j->constraint.get());
  return hinge->getHingeAngle() * kRadToDeg;
}

}  // namespace kv
