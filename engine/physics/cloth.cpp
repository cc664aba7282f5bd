// Cloth: a soft-body patch with pinned vertices, pushed by an external
// acceleration and put to sleep when it has come to rest.
//
// A goal net is still nearly all of a match, so a resting cloth leaves
// Bullet's world altogether (a sleeping one would still be walked every
// step) and returns when it is pushed. It collides with nothing: a ball
// passes through a thin soft body anyway, so the net is pushed by the
// trigger volumes around it instead.
#include <algorithm>

#include "engine/physics/world_impl.h"
#include <BulletSoftBody/btSoftBodyHelpers.h>

namespace kv {

namespace {

// A cloth whose fastest vertex stays below this speed (units per second)
// for this many steps is at rest.
constexpr float kRestSpeed = 0.02f;
constexpr int kRestSteps = 25;

void ReadVertices(const btSoftBody& body, std::vector<Vec3>& out) {
  out.resize(static_cast<std::size_t>(body.m_nodes.size()));
  for (int i = 0; i < body.m_nodes.size(); ++i) out[static_cast<std::size_t>(i)] = FromBt(body.m_nodes[i].m_x);
}

}  // namespace

ClothSlot* PhysicsWorld::Impl::Find(ClothId id) { return FindSlot(cloths, id); }
const ClothSlot* PhysicsWorld::Impl::Find(ClothId id) const {
  return FindSlot(const_cast<std::vector<ClothSlot>&>(cloths), id);
}

ClothId PhysicsWorld::CreateCloth(const ClothSettings& s) {
  Impl& w = *impl_;
  int rx = std::max(s.resolutionX, 2);
  int ry = std::max(s.resolutionY, 2);
  std::unique_ptr<btSoftBody> body(btSoftBodyHelpers::CreatePatch(
      w.world->getWorldInfo(), ToBt(s.corner00), ToBt(s.corner10), ToBt(s.corner01), ToBt(s.corner11), rx, ry,
      0, true));
  body->m_cfg.kDP = std::clamp(s.damping, 0.0f, 1.0f);
  body->m_cfg.piterations = 4;
  body->m_cfg.collisions = 0;
  body->m_materials[0]->m_kLST = std::clamp(s.stiffness, 0.0f, 1.0f);
  body->setTotalMass(std::max(s.mass, 1e-4f), false);
  for (int pin : s.pinned) {
    if (pin >= 0 && pin < body->m_nodes.size()) body->setMass(pin, 0);
  }
  body->setUserIndex(kNoBody);
  // Group and mask 0: it never pairs with anything.
  w.world->addSoftBody(body.get(), 0, 0);

  std::uint32_t index = TakeSlot(w.cloths, w.freeCloths);
  ClothSlot& c = w.cloths[index];
  c.acceleration = {};
  c.asleep = false;
  c.restSteps = 0;
  ReadVertices(*body, c.vertices);
  c.triangles.clear();
  const btSoftBody::Node* first = &body->m_nodes[0];
  for (int f = 0; f < body->m_faces.size(); ++f) {
    for (int k = 0; k < 3; ++k) c.triangles.push_back(static_cast<std::uint32_t>(body->m_faces[f].m_n[k] - first));
  }
  c.body = std::move(body);
  return {index, c.generation};
}

void PhysicsWorld::Impl::RemoveCloth(ClothSlot& c) {
  if (!c.asleep) world->removeSoftBody(c.body.get());
  c.body.reset();
  c.live = false;
}

void PhysicsWorld::DestroyCloth(ClothId id) {
  Impl& w = *impl_;
  ClothSlot* c = w.Find(id);
  if (!c) return;
  w.RemoveCloth(*c);
  w.freeCloths.push_back(id.index);
}

bool PhysicsWorld::Contains(ClothId id) const { return impl_->Find(id) != nullptr; }

void PhysicsWorld::SetClothAcceleration(ClothId id, Vec3 acceleration) {
  Impl& w = *impl_;
  ClothSlot* c = w.Find(id);
  if (!c) return;
  c->acceleration = acceleration;
  bool push = acceleration.x != 0 || acceleration.y != 0 || acceleration.z != 0;
  if (push && c->asleep) {
    w.world->addSoftBody(c->body.get(), 0, 0);
    c->asleep = false;
  }
  c->restSteps = 0;
}

Vec3 PhysicsWorld::ClothAcceleration(ClothId id) const {
  const ClothSlot* c = impl_->Find(id);
  return c ? c->acceleration : Vec3{};
}

std::span<const Vec3> PhysicsWorld::ClothVertices(ClothId id) const {
  const ClothSlot* c = impl_->Find(id);
  return c ? std::span<const Vec3>(c->vertices) : std::span<const Vec3>{};
}

std::span<const std::uint32_t> PhysicsWorld::ClothTriangles(ClothId id) const {
  const ClothSlot* c = impl_->Find(id);
  return c ? std::span<const std::uint32_t>(c->triangles) : std::span<const std::uint32_t>{};
}

bool PhysicsWorld::ClothSleeping(ClothId id) const {
  const ClothSlot* c = impl_->Find(id);
  return c && c->asleep;
}

void PhysicsWorld::Impl::PushCloths() {
  for (ClothSlot& c : cloths) {
    if (!c.live || c.asleep) continue;
    if (c.acceleration.x == 0 && c.acceleration.y == 0 && c.acceleration.z == 0) continue;
    btVector3 a = ToBt(c.acceleration);
    // A force of mass × acceleration on every free vertex; Bullet clears
    // forces after using them.
    for (int i = 0; i < c.body->m_nodes.size(); ++i) {
      btSoftBody::Node& n = c.body->m_nodes[i];
      if (n.m_im > 0) n.m_f += a / n.m_im;
    }
  }
}

void PhysicsWorld::Impl::SettleCloths() {
  for (ClothSlot& c : cloths) {
    if (!c.live || c.asleep) continue;
    ReadVertices(*c.body, c.vertices);
    bool pushed = c.acceleration.x != 0 || c.acceleration.y != 0 || c.acceleration.z != 0;
    float fastest = 0;
    for (int i = 0; i < c.body->m_nodes.size(); ++i) fastest = std::max(fastest, c.body->m_nodes[i].m_v.length2());
    c.restSteps = !pushed && fastest < kRestSpeed * kRestSpeed ? c.restSteps + 1 : 0;
    if (c.restSteps < kRestSteps) continue;
    for (int i = 0; i < c.body->m_nodes.size(); ++i) c.body->m_nodes[i].m_v.setZero();
    world->removeSoftBody(c.body.get());
    c.asleep = true;
  }
}

}  // namespace kv
