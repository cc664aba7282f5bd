// A component: a piece of state or behaviour carried by a node. Found on
// its node by type; each has its own enabled flag, apart from the node's
// active flag.
#pragma once

namespace kv {

class Node;

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node& GetNode() const { return *node_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on a node that is active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool Destroyed() const { return destroyed_; }

  // Called once, right after the component is added to its node.
  virtual void OnAwake() {}
  // Called once, just before the component is deleted.
  virtual void OnDestroy() {}

 protected:
  // Sets a field that the UI's layout reads (engine/ui/layout.h) and, when
  // the value changed, moves the scene's layout version on
  // (Scene::LayoutVersion), so a kept layout is made again. Every setter of
  // such a field goes through here.
  template <class T>
  void SetLayoutField(T& field, const T& value) {
    if (field == value) return;
    field = value;
    LayoutChanged();
  }
  void LayoutChanged();

 private:
  friend class Node;
  friend class Scene;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool destroyed_ = false;
};

}  // namespace kv
