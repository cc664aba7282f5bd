// Nodes of the scene tree: name, tag, layer, active flag, ordered children
// and a transform, and the components they carry.
//
// Transforms follow the game's conventions (see engine/math.h): local
// position, rotation and scale relative to the parent; world values are
// computed through the parents on demand. Nodes are owned by their parent
// (a root node by its scene); hold a NodeRef, not a Node*, across frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/message.h"

namespace kv {

class Scene;

// A generation-checked id: a node that was destroyed never resolves again,
// even when its slot is reused.
struct NodeId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const NodeId&) const = default;
};

class Node {
 public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  NodeId Id() const { return id_; }
  Scene& GetScene() const { return *scene_; }
  bool Destroyed() const { return destroyed_; }

  // Activation: a node is active in the hierarchy only when it and all its
  // ancestors are active.
  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Hierarchy.
  Node* Parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  Node& Child(std::size_t i) const { return *children_[i]; }
  // Position among the parent's children (or among the scene's roots).
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  // Moves the node under `parent` (null: to the scene's roots), last among
  // its new siblings. With `keepWorld` its world transform is kept.
  void SetParent(Node* parent, bool keepWorld = true);
  bool IsDescendantOf(const Node& ancestor) const;
  // Depth-first over all descendants, active or not, in child order: each
  // child is compared before its own subtree is searched. Destroyed nodes
  // are skipped.
  Node* Find(std::string_view name) const;
  // The direct child of that name.
  Node* FindChild(std::string_view name) const;

  // Local transform.
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) { localRotation_ = q.Normalized(); }
  Vec3 LocalScale() const { return localScale_; }
  // A change moves the scene's layout version on only for a node the UI's
  // layout has reached (MarkLaidOut): a 3D node's scale (a shadow's, every
  // frame of a flight) does not throw the UI's layout away.
  void SetLocalScale(Vec3 s);
  // The UI's layout read this node's scale. Kept for the node's life: a
  // node that has left the UI only moves the version on needlessly.
  void MarkLaidOut() const { laidOut_ = true; }
  Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  // World transform.
  Vec3 Position() const;
  void SetPosition(Vec3 p);
  Quat Rotation() const;
  void SetRotation(Quat q);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  // Scale of the node in the world, ignoring any shear of rotated parents.
  Vec3 LossyScale() const;

  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }
  // Turns the node so that its forward points at `target`.
  void LookAt(Vec3 target, Vec3 up = Vec3::Up());
  void Translate(Vec3 world) { SetPosition(Position() + world); }

  // Components, in the order they were added.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  // The first live component of type T, or null. The answer is kept until
  // the node's components change (ComponentsVersion), so asking again each
  // frame costs a short scan of the types asked for, not a dynamic_cast of
  // every component.
  template <class T>
  T* Get() const {
    if (lookupsVersion_ != componentsVersion_) {
      lookups_.clear();
      lookupsVersion_ = componentsVersion_;
    }
    const std::type_info* type = &typeid(T);
    for (const Lookup& l : lookups_) {
      if (l.type == type) return static_cast<T*>(l.found);
    }
    T* found = nullptr;
    for (const auto& c : components_) {
      if (c->Destroyed()) continue;
      if ((found = dynamic_cast<T*>(c.get()))) break;
    }
    lookups_.push_back({type, found});
    return found;
  }
  template <class T>
  std::vector<T*> GetAll() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (c->Destroyed()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // The first T on this node or any descendant, depth-first in child order.
  template <class T>
  T* GetInChildren() const {
    if (T* t = Get<T>()) return t;
    for (const auto& child : children_) {
      if (child->Destroyed()) continue;
      if (T* t = child->GetInChildren<T>()) return t;
    }
    return nullptr;
  }
  std::size_t ComponentCount() const { return components_.size(); }
  Component& ComponentAt(std::size_t i) const { return *components_[i]; }
  // Goes up whenever a component is added to the node, destroyed or
  // deleted: what keeps pointers to a node's components (Get, the physics'
  // records) looks again when it changed, instead of searching by type
  // every time.
  std::uint64_t ComponentsVersion() const { return componentsVersion_; }

  // Calls, at once, every handler of `name` registered by a behaviour on
  // this node, in the order the behaviours were added (and, on one
  // behaviour, the order the handlers were registered). A name nobody
  // handles is ignored.
  void Send(std::string_view name, const Message& arg = {});

 private:
  friend class Scene;
  Node(Scene& scene, std::string name);
  void Attach(std::unique_ptr<Component> component);
  // The component list changed: Get and the physics look again, and so does
  // the UI's layout.
  void ComponentsChanged();
  std::vector<std::unique_ptr<Node>>& SiblingList();

  Scene* scene_;
  NodeId id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool destroyed_ = false;
  mutable bool laidOut_ = false;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::uint64_t componentsVersion_ = 0;
  // What Get found, by type, as of lookupsVersion_.
  struct Lookup {
    const std::type_info* type;
    void* found;
  };
  mutable std::vector<Lookup> lookups_;
  mutable std::uint64_t lookupsVersion_ = 0;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
};

// A checked reference to a node: resolves to null once the node is gone.
class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(Node* node);  // NOLINT: a node converts to its reference
  Node* Get() const;
  Node* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  Scene* scene_ = nullptr;
  NodeId id_;
};

}  // namespace kv
