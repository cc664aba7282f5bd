/*
 * Keeps the physics world and the scene's nodes in agreement, with one record for each tracked
 * node. Components call Track, which only marks a record; the work waits for Step. There, bodies
 * are brought up to date first, then the joints and cloths that depend on them, then the world
 * advances, simulated poses are written back to the nodes and new contacts are delivered to
 * behaviours. Each record remembers the shapes and pose last given to the world, so that a later
 * step acts only on differences.
 */
#include "engine/physics/scene_physics.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/behaviour.h"
#include "engine/log.h"

namespace kv {

namespace {

// Exact comparison is enough, since the recorded value was read from the same node. A quaternion
// and its negative count as different, which costs no more than a needless move.
bool SameRotation(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

float Largest(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// A collider's shape grown by its node's scale, as the node is drawn.
Shape Scaled(Shape s, Vec3 scale) {
  // Sizes take the scale without its sign, while the centre keeps it, so a mirrored node moves the
  // centre to the other side. A sphere of radius 0.5 under scale (1, 2, -3) gets radius 1.5.
  Vec3 m{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
  s.center = Scale(s.center, scale);
  switch (s.type) {
    case Shape::Type::Sphere: s.radius *= std::max({m.x, m.y, m.z}); break;
    case Shape::Type::Capsule:
      switch (s.direction) {
        // The length follows its own axis and the radius the larger of the other two: radius 0.5
        // and height 2 along x, under scale (3, 1, 2), become radius 1 and height 6.
        case Axis::X: s.radius *= Largest(m.y, m.z); s.height *= m.x; break;
        case Axis::Y: s.radius *= Largest(m.x, m.z); s.height *= m.y; break;
        case Axis::Z: s.radius *= Largest(m.x, m.y); s.height *= m.z; break;
      }
      break;
    case Shape::Type::Box: s.size = Scale(s.size, m); break;
    case Shape::Type::Plane: break;
  }
  return s;
}

// Calls `hook` on every started, enabled behaviour of `node`; an exception
// becomes an error line and the next behaviour still hears the event.
template <class Hook>
void CallOn(Node& node, Log& log, const char* name, Hook hook) {
  // The count is taken once, so behaviours added by a hook do not hear this event; the second test
  // keeps the index in range when a hook removes components.
  std::size_t count = node.ComponentCount();
  for (std::size_t i = 0; i < count && i < node.ComponentCount(); ++i) {
    if (node.Destroyed()) return;
    auto* b = dynamic_cast<Behaviour*>(&node.ComponentAt(i));
    if (!b || !b->Started() || !b->IsActiveAndEnabled()) continue;
    try {
      hook(*b);
    } catch (const std::exception& e) {
      log.Error(std::string(name) + " failed: " + e.what());
    } catch (...) {
      log.Error(std::string(name) + " failed");
    }
  }
}

}  // namespace

// The pose is in world space. A disabled collider is left out, but a RigidBody counts whether
// enabled or not, the same rule SyncBody uses for its live flags.
BodyDesc DescribeBody(const Node& node) {
  BodyDesc d;
  d.position = node.Position();
  d.rotation = node.Rotation();
  if (const RigidBody* rb = node.Get<RigidBody>()) d.rigidBody = rb->Settings();
  Vec3 scale = node.LossyScale();
  for (const Collider* c : node.GetAll<Collider>()) {
    if (c->Enabled()) d.shapes.push_back(Scaled(c->GetShape(), scale));
  }
  // Deliver finds the node of a contact by this value, so it must be the same key that Track uses
  // in byNode_.
  d.userData = ScenePhysics::Pack(node.Id());
  return d;
}

// However many components ask, a node has one record. The map holds indexes rather than pointers,
// so growth of records_ does no harm, but erasing a record means rebuilding the map, as Step does.
void ScenePhysics::Track(Node& node) {
  std::uint64_t key = Pack(node.Id());
  auto it = byNode_.find(key);
  if (it != byNode_.end()) {
    records_[it->second].changed = true;
    return;
  }
  Record r;
  r.node = NodeRef(&node);
  r.id = node.Id();
  // The size before the push is the new record's index, so this must come before push_back.
  byNode_.emplace(key, records_.size());
  records_.push_back(std::move(r));
}

BodyId ScenePhysics::BodyOf(const NodeRef& ref) const {
  Node* n = ref.Get();
  if (!n) return {};
  auto it = byNode_.find(Pack(n->Id()));
  return it == byNode_.end() ? BodyId{} : records_[it->second].body;
}

// Velocities are read before DestroyBody, while the body can still answer. The node is null when
// it no longer exists, and then there is no RigidBody to save them in.
void ScenePhysics::RemoveBody(Record& r, Node* node) {
  if (!r.body) return;
  // A RigidBody keeps its motion while its node is switched off.
  if (RigidBody* rb = node ? node->Get<RigidBody>() : nullptr; rb && rb->body_ == r.body) {
    rb->velocity_ = world_.Velocity(r.body);
    rb->angularVelocity_ = world_.AngularVelocity(r.body);
    rb->body_ = {};
  }
  world_.DestroyBody(r.body);
  r.body = {};
}

// An inactive node gets an empty description and so no body. An active one needs a RigidBody or at
// least one enabled collider.
void ScenePhysics::Rebuild(Record& r, Node& node, bool active) {
  BodyDesc d = active ? DescribeBody(node) : BodyDesc{};
  bool dynamic = d.rigidBody.has_value();
  bool want = active && (dynamic || !d.shapes.empty());
  // Keeping the body when kind and shapes are unchanged spares its motion and contacts; for
  // example, a new scale on a node with a RigidBody but no colliders changes nothing here.
  if (want && r.body && dynamic == r.builtDynamic && d.shapes == r.builtShapes) return;
  RemoveBody(r, &node);
  if (!want) return;

  // The world leaves out planes it cannot hold (see Shape); say so.
  auto solids = std::count_if(d.shapes.begin(), d.shapes.end(), [](const Shape& s) { return !s.isTrigger; });
  for (const Shape& s : d.shapes) {
    // The plane itself is among the solids if it is not a trigger, so a lone plane counts 1 and a
    // plane beside a solid box counts 2. One warning covers the node.
    if (s.type == Shape::Type::Plane && (dynamic || s.isTrigger || solids > 1)) {
      log_.Warning("Plane collider on " + node.Name() +
                   " left out: a plane must be the only solid collider of a node without a RigidBody");
      break;
    }
  }
  r.body = world_.CreateBody(d);
  r.builtDynamic = dynamic;
  r.builtShapes = d.shapes;
  // Recording the pose just used keeps SyncBody from moving the new body straight away.
  r.position = d.position;
  r.rotation = d.rotation;
  if (RigidBody* rb = node.Get<RigidBody>()) {
    rb->body_ = r.body;
    // RemoveBody saved these from the old body, so one whose collider changes in flight goes on
    // moving.
    world_.SetVelocity(r.body, rb->velocity_);
    world_.SetAngularVelocity(r.body, rb->angularVelocity_);
  }
}

// The casts are done again only when the node's components version changes. The lists hold bare
// pointers, so they are good only for that version.
const ScenePhysics::Parts& ScenePhysics::PartsOf(Record& r, const Node& node) {
  Parts& parts = r.parts;
  if (parts.known && parts.version == node.ComponentsVersion()) return parts;
  parts = {};
  parts.known = true;
  parts.version = node.ComponentsVersion();
  for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
    Component& c = node.ComponentAt(i);
    if (dynamic_cast<Collider*>(&c)) parts.solids.push_back({&c, false});
    if (dynamic_cast<RigidBody*>(&c)) parts.solids.push_back({&c, true});
    if (auto* f = dynamic_cast<ConstantForce*>(&c)) parts.forces.push_back(f);
    auto* hinge = dynamic_cast<HingeJoint*>(&c);
    auto* character = dynamic_cast<CharacterJoint*>(&c);
    if (hinge || character) parts.joints.push_back({hinge, character});
    if (auto* cloth = dynamic_cast<Cloth*>(&c)) parts.cloths.push_back(cloth);
  }
  return parts;
}

void ScenePhysics::SyncBody(Record& r, Node& node) {
  bool active = node.ActiveInHierarchy();
  const Parts& parts = PartsOf(r, node);
  // Which colliders and RigidBodies are live, compared with the last step's
  // in place: this runs for every tracked node in every step.
  bool liveChanged = parts.solids.size() != r.live.size();
  // A difference in length already settles the matter and skips the loop, so r.live is never read
  // past its end.
  for (std::size_t i = 0; i < parts.solids.size() && !liveChanged; ++i) {
    const Component& c = *parts.solids[i].component;
    bool live = parts.solids[i].isRigidBody ? !c.Destroyed() : c.Enabled() && !c.Destroyed();
    liveChanged = live != r.live[i];
  }
  Vec3 scale = node.LossyScale();
  if (r.changed || active != r.active || liveChanged || scale != r.scale) {
    r.changed = false;
    r.active = active;
    r.live.clear();
    for (const Parts::Solid& solid : parts.solids) {
      const Component& c = *solid.component;
      r.live.push_back(solid.isRigidBody ? !c.Destroyed() : c.Enabled() && !c.Destroyed());
    }
    r.scale = scale;
    Rebuild(r, node, active);
  }
  if (!r.body) return;

  Vec3 p = node.Position();
  Quat q = node.Rotation();
  // WriteBack records the poses it sets, so a difference here means something else moved the node.
  // A kinematic body is moved through MoveKinematic; others, static ones included, are placed
  // directly.
  if (p != r.position || !SameRotation(q, r.rotation)) {
    if (r.builtDynamic && world_.GetBodySettings(r.body).isKinematic) {
      world_.MoveKinematic(r.body, p, q);
    } else {
      world_.Teleport(r.body, p, q);
    }
    r.position = p;
    r.rotation = q;
  }
  // The first live one, as Node::Get finds it.
  const ConstantForce* force = nullptr;
  for (const ConstantForce* f : parts.forces) {
    if (!f->Destroyed()) {
      force = f;
      break;
    }
  }
  // Set in every step, with zero when there is no enabled force, so that a force switched off or
  // removed stops acting.
  world_.SetConstantForce(r.body, force && force->Enabled() ? force->Force() : Vec3{});
}

namespace {

// Anchor and axes are kept in node space, while the world builds joints from a world frame. The
// overloads here and of Make let one lambda in SyncJoints serve both kinds of joint.
HingeDesc DescribeJoint(const Node& node, const HingeSettings& s, BodyId body, BodyId connected) {
  return {body, connected, node.TransformPoint(s.anchor), node.TransformDirection(s.axis), s.useLimits,
          s.minAngle, s.maxAngle};
}

ConeTwistDesc DescribeJoint(const Node& node, const CharacterJointSettings& s, BodyId body, BodyId connected) {
  return {body,
          connected,
          node.TransformPoint(s.anchor),
          node.TransformDirection(s.axis),
          node.TransformDirection(s.swingAxis),
          s.lowTwistLimit,
          s.highTwistLimit,
          s.swing1Limit,
          s.swing2Limit};
}

JointId Make(PhysicsWorld& w, const HingeDesc& d) { return w.CreateHinge(d); }
JointId Make(PhysicsWorld& w, const ConeTwistDesc& d) { return w.CreateConeTwist(d); }

}  // namespace

void ScenePhysics::SyncJoints(Record& r, Node& node) {
  const Parts& parts = PartsOf(r, node);
  if (parts.joints.empty()) return;
  bool active = node.ActiveInHierarchy();
  auto sync = [&](auto& joint, const char* kind) {
    bool want = active && joint.Enabled() && !joint.Destroyed();
    if (joint.joint_ && (!want || joint.changed_)) {
      world_.DestroyJoint(joint.joint_);
      joint.joint_ = {};
    }
    // The world is asked, rather than the id tested, because DestroyJointsOf can remove a joint
    // together with a body and leave this id stale.
    if (!want || world_.Contains(joint.joint_)) return;
    // Made now, or again after one of its bodies was rebuilt.
    BodyId body = BodyOf(NodeRef(&node));
    // Without a connected node this is an empty id, and the joint then holds the body to the
    // world.
    BodyId connected = BodyOf(joint.settings_.connectedBody);
    joint.joint_ = Make(world_, DescribeJoint(node, joint.settings_, body, connected));
    // A joint that could not be made is tried again in each step, but changed_ is cleared below,
    // so the warning comes once per change of settings.
    if (!joint.joint_ && joint.changed_) {
      log_.Warning(std::string(kind) + " on " + node.Name() + " holds nothing: its node has no RigidBody");
    }
    joint.changed_ = false;
  };
  for (const Parts::Joint& j : parts.joints) {
    if (j.hinge) sync(*j.hinge, "HingeJoint");
    if (j.character) sync(*j.character, "CharacterJoint");
  }
}

void ScenePhysics::SyncCloth(Record& r, Node& node) {
  const Parts& parts = PartsOf(r, node);
  if (parts.cloths.empty()) return;
  bool active = node.ActiveInHierarchy();
  for (Cloth* cloth : parts.cloths) {
    bool want = active && cloth->Enabled() && !cloth->Destroyed();
    if (cloth->cloth_ && (!want || cloth->changed_)) {
      world_.DestroyCloth(cloth->cloth_);
      cloth->cloth_ = {};
    }
    if (!want || cloth->cloth_) continue;
    // The corners are turned into world space in a copy, so settings_ stays in node space for the
    // next time. With the node at (5, 0, 0), unturned and unscaled, corner (1, 0, 0) becomes (6,
    // 0, 0).
    ClothSettings s = cloth->settings_;
    s.corner00 = node.TransformPoint(s.corner00);
    s.corner10 = node.TransformPoint(s.corner10);
    s.corner01 = node.TransformPoint(s.corner01);
    s.corner11 = node.TransformPoint(s.corner11);
    cloth->cloth_ = world_.CreateCloth(s);
    world_.SetClothAcceleration(cloth->cloth_, cloth->acceleration_);
    cloth->changed_ = false;
  }
}

void ScenePhysics::WriteBack() {
  for (Record& r : records_) {
    if (!r.body || !r.builtDynamic || world_.Sleeping(r.body)) continue;
    // A kinematic body follows its node, so its pose is not copied the other way.
    if (world_.GetBodySettings(r.body).isKinematic) continue;
    Node* node = r.node.Get();
    if (!node) continue;
    node->SetPosition(world_.Position(r.body));
    node->SetRotation(world_.Rotation(r.body));
    // Read back from the node, not the world, because setting a pose may round it and SyncBody
    // compares exactly; a tiny difference would look like a move.
    r.position = node->Position();
    r.rotation = node->Rotation();
  }
}

void ScenePhysics::Deliver() {
  // Handlers may change the world (a velocity, a new component); the
  // step's list is read from a copy.
  std::vector<ContactEvent> events = world_.BeganContacts();
  auto nodeOf = [this](BodyId id) -> Node* {
    auto it = byNode_.find(world_.UserData(id));
    return it == byNode_.end() ? nullptr : records_[it->second].node.Get();
  };
  for (const ContactEvent& e : events) {
    Node* a = nodeOf(e.a);
    Node* b = nodeOf(e.b);
    if (!a || !b) continue;
    if (e.trigger) {
      CallOn(*a, log_, "OnTriggerEnter", [b](Behaviour& h) { h.OnTriggerEnter(*b); });
      // The first node's handlers may have destroyed either node, so both are checked before the
      // second is told.
      if (a->Destroyed() || b->Destroyed()) continue;
      CallOn(*b, log_, "OnTriggerEnter", [a](Behaviour& h) { h.OnTriggerEnter(*a); });
    } else {
      // Each side gets the normal pointing towards itself and its own velocity relative to the
      // other, from the start of the step: with A at (3, 0, 0) and B at (-1, 0, 0), A hears (4, 0,
      // 0) and B (-4, 0, 0).
      Collision forA{*b, e.point, e.normal, e.velocityA - e.velocityB};
      CallOn(*a, log_, "OnCollisionEnter", [&forA](Behaviour& h) { h.OnCollisionEnter(forA); });
      if (a->Destroyed() || b->Destroyed()) continue;
      Collision forB{*a, e.point, -e.normal, e.velocityB - e.velocityA};
      CallOn(*b, log_, "OnCollisionEnter", [&forB](Behaviour& h) { h.OnCollisionEnter(forB); });
    }
  }
}

void ScenePhysics::Step(float dt) {
  bool gone = false;
  for (Record& r : records_) {
    Node* node = r.node.Get();
    if (!node) {
      RemoveBody(r, nullptr);
      gone = true;
      continue;
    }
    SyncBody(r, *node);
  }
  if (gone) {
    // Erasing waits until the loop over records_ is done, and it shifts the later records, so the
    // index map is filled again.
    std::erase_if(records_, [](const Record& r) { return !r.node.Get(); });
    byNode_.clear();
    for (std::size_t i = 0; i < records_.size(); ++i) byNode_.emplace(Pack(records_[i].id), i);
  }
  // A second pass, because a joint may connect to the body of a node that comes later in records_.
  for (Record& r : records_) {
    if (Node* node = r.node.Get()) {
      SyncJoints(r, *node);
      SyncCloth(r, *node);
    }
  }
  world_.Step(dt);
  // Poses are written before contacts are delivered, so handlers see the nodes where the step left
  // them.
  WriteBack();
  Deliver();
}

}  // namespace kv
