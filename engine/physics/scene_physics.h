// The Engine's physics: its PhysicsWorld and the bond between the scene's
// physics components and the world's bodies, joints and cloths.
//
// Each fixed step (Step):
//   1. bodies are built, rebuilt or removed for nodes whose colliders,
//      RigidBody, scale or activation changed;
//   2. nodes the game moved are written into their bodies (kinematic ones
//      as a move that pushes, others as a jump), constant forces set;
//   3. joints and cloths are made for components that lack theirs;
//   4. the world steps;
//   5. moving bodies are written back into their nodes;
//   6. contacts and trigger entries that began are delivered to the
//      behaviours of both nodes, outside Bullet's step, in a fixed order.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/node.h"
#include "engine/physics.h"

namespace kv {

class Log;

class ScenePhysics {
 public:
  explicit ScenePhysics(Log& log) : log_(log) {}
  ScenePhysics(const ScenePhysics&) = delete;
  ScenePhysics& operator=(const ScenePhysics&) = delete;

  PhysicsWorld& World() { return world_; }

  // A physics component was added to, changed on or removed from `node`:
  // its body is looked at again before the next step.
  void Track(Node& node);
  void Step(float dt);

  // The world and scene ids of a node, packed into a body's user data.
  static std::uint64_t Pack(NodeId id) { return (std::uint64_t{id.index} << 32) | id.generation; }
  static NodeId Unpack(std::uint64_t data) {
    return {static_cast<std::uint32_t>(data >> 32), static_cast<std::uint32_t>(data)};
  }

 private:
  // The node's physics components, in their order on the node, as they
  // were at `version` of its component list: found once, not searched by
  // type in every step.
  struct Parts {
    bool known = false;
    std::uint64_t version = 0;
    // Colliders and RigidBodies: what decides whether the body is rebuilt.
    struct Solid {
      Component* component;
      bool isRigidBody;
    };
    std::vector<Solid> solids;
    std::vector<ConstantForce*> forces;
    struct Joint {
      HingeJoint* hinge;
      CharacterJoint* character;
    };
    std::vector<Joint> joints;
    std::vector<Cloth*> cloths;
  };

  struct Record {
    NodeRef node;
    NodeId id;
    BodyId body;
    Parts parts;
    bool changed = true;
    // What the body was built from.
    bool builtDynamic = false;
    std::vector<Shape> builtShapes;
    // What says whether to look again: activation, which colliders and
    // RigidBody are live and enabled, scale.
    bool active = false;
    std::vector<bool> live;
    Vec3 scale;
    // The node's pose as last written to or read from the body.
    Vec3 position;
    Quat rotation;
  };

  static const Parts& PartsOf(Record& r, const Node& node);
  void SyncBody(Record& r, Node& node);
  void Rebuild(Record& r, Node& node, bool active);
  void RemoveBody(Record& r, Node* node);
  void SyncJoints(Record& r, Node& node);
  void SyncCloth(Record& r, Node& node);
  BodyId BodyOf(const NodeRef& ref) const;
  void WriteBack();
  void Deliver();

  Log& log_;
  PhysicsWorld world_;
  // In the order nodes were first tracked: that order is the order of
  // building, so two runs build the same world.
  std::vector<Record> records_;
  std::unordered_map<std::uint64_t, std::size_t> byNode_;
};

}  // namespace kv
