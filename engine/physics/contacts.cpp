// Which pairs began touching in a step: contacts between solids and
// overlaps with triggers.
//
// A pair begins touching when its shapes overlap or the solver pushed them
// apart in the step, and it goes on touching while Bullet keeps any contact
// point for it (until they are a hair apart), so a ball resting or rolling
// on something reports one contact, not one per jitter. Fast bodies are
// also swept against triggers, so a ball enters a thin trigger volume even
// when one step carries it right through.
#include <algorithm>

#include "engine/physics/world_impl.h"

namespace kv {

namespace {

struct Touch {
  ContactKey key;
  Vec3 point;
  Vec3 normal;  // from key.b towards key.a
};

// Every trigger a sphere passes on its way from one point to another.
class TriggerSweep final : public btCollisionWorld::ConvexResultCallback {
 public:
  explicit TriggerSweep(int self) : self_(self) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object->getUserIndex2() == kSensorPart && object->getUserIndex() != self_ &&
           object->getUserIndex() != kNoBody;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
    btVector3 normal = normalInWorldSpace
                           ? hit.m_hitNormalLocal
                           : hit.m_hitCollisionObject->getWorldTransform().getBasis() * hit.m_hitNormalLocal;
    hits.push_back({hit.m_hitCollisionObject->getUserIndex(), FromBt(hit.m_hitPointLocal), FromBt(normal)});
    return m_closestHitFraction;  // unchanged: keep finding the ones further on
  }

  struct Hit {
    int slot;
    Vec3 point;
    Vec3 normal;  // from the trigger towards the sphere
  };
  std::vector<Hit> hits;

 private:
  int self_;
};

}  // namespace

void PhysicsWorld::Impl::CollectContacts() {
  std::vector<Touch> now;
  btCollisionDispatcher& d = dispatcher;
  for (int m = 0; m < d.getNumManifolds(); ++m) {
    btPersistentManifold* manifold = d.getManifoldByIndexInternal(m);
    int points = manifold->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    int s0 = o0->getUserIndex();
    int s1 = o1->getUserIndex();
    if (s0 == kNoBody || s1 == kNoBody || s0 == s1) continue;
    bool trigger = o0->getUserIndex2() == kSensorPart || o1->getUserIndex2() == kSensorPart;
    bool flipped = s0 > s1;
    ContactKey key{static_cast<std::uint32_t>(flipped ? s1 : s0), static_cast<std::uint32_t>(flipped ? s0 : s1),
                   trigger};

    bool met = std::binary_search(touching.begin(), touching.end(), key);
    int deepest = 0;
    for (int i = 0; i < points; ++i) {
      const btManifoldPoint& p = manifold->getContactPoint(i);
      if (p.getDistance() <= 0 || p.getAppliedImpulse() > 0) met = true;
      if (p.getDistance() < manifold->getContactPoint(deepest).getDistance()) deepest = i;
    }
    if (!met) continue;
    const btManifoldPoint& p = manifold->getContactPoint(deepest);
    // Bullet's normal points from body 1 towards body 0.
    Vec3 normal = FromBt(p.m_normalWorldOnB);
    Vec3 point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
    now.push_back({key, point, flipped ? -normal : normal});
  }

  for (std::uint32_t slot = 0; slot < bodies.size() && sensorCount > 0; ++slot) {
    BodySlot& b = bodies[slot];
    if (!b.live || !b.solid || !b.settings || b.settings->isKinematic || b.sweepRadius <= 0) continue;
    if (!b.settings->continuous) continue;
    btVector3 from = ToBt(b.startPosition);
    btVector3 to = b.solid->getWorldTransform().getOrigin();
    if ((to - from).length() < b.sweepRadius * 0.5f) continue;  // the overlap test sees it
    btSphereShape sphere(b.sweepRadius);
    btTransform tFrom(btQuaternion::getIdentity(), from), tTo(btQuaternion::getIdentity(), to);
    TriggerSweep sweep(static_cast<int>(slot));
    world->convexSweepTest(&sphere, tFrom, tTo, sweep, 0);
    for (const TriggerSweep::Hit& hit : sweep.hits) {
      auto other = static_cast<std::uint32_t>(hit.slot);
      bool flipped = other < slot;
      ContactKey key{flipped ? other : slot, flipped ? slot : other, true};
      now.push_back({key, hit.point, flipped ? -hit.normal : hit.normal});
    }
  }

  // One entry per pair (compound shapes make a manifold per child), in key
  // order.
  std::stable_sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
  now.erase(std::unique(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
            now.end());

  began.clear();
  std::vector<ContactKey> keys;
  keys.reserve(now.size());
  for (const Touch& t : now) {
    keys.push_back(t.key);
    if (std::binary_search(touching.begin(), touching.end(), t.key)) continue;
    const BodySlot& a = bodies[t.key.a];
    const BodySlot& b = bodies[t.key.b];
    began.push_back({IdOf(t.key.a), IdOf(t.key.b), t.key.trigger, t.point, t.normal, a.startVelocity, b.startVelocity});
  }
  touching = std::move(keys);
}

void PhysicsWorld::Impl::ForgetContactsOf(std::uint32_t slot) {
  std::erase_if(touching, [slot](const ContactKey& k) { return k.a == slot || k.b == slot; });
  std::erase_if(began, [slot](const ContactEvent& e) { return e.a.index == slot || e.b.index == slot; });
}

const std::vector<ContactEvent>& PhysicsWorld::BeganContacts() const { return impl_->began; }

}  // namespace kv
