// A scene: the tree of nodes, the ids that find them, and the behaviour
// hooks the frame loop calls.
//
// Destroying a node or a component takes effect at the end of the frame
// (FlushDestroyed): until then it is marked destroyed, lookups skip it and
// its hooks no longer run, so nothing that is iterating over it is cut. Its
// behaviours' timed sequences stop at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"

namespace kv {

class Behaviour;
class Engine;

class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& GetEngine() const { return engine_; }

  Node& CreateNode(std::string name, Node* parent = nullptr);
  void Destroy(Node& node);
  void Destroy(Component& component);
  // Deletes what was destroyed during the frame; the loop calls it.
  void FlushDestroyed();
  // Deletes every node now.
  void Clear();

  Node* Resolve(NodeId id) const;

  // Goes up whenever something the UI's layout reads changes: a node made,
  // moved among its siblings or to another parent, destroyed or deleted; a
  // node's active flag or local scale; a component added, destroyed,
  // deleted or switched on or off; a setting of a layout component
  // (Component::SetLayoutField). The UI keeps its layout while this and
  // the screen stay the same (UiSystem).
  std::uint64_t LayoutVersion() const { return layoutVersion_; }
  void LayoutChanged() { ++layoutVersion_; }
  std::size_t RootCount() const { return roots_.size(); }
  Node& Root(std::size_t i) const { return *roots_[i]; }
  // Depth-first over every node, roots in order: each node is compared
  // before its own subtree is searched.
  Node* Find(std::string_view name) const;

  // Frame-loop hooks.
  void RunStarts();
  void RunUpdates();
  void RunFixedUpdates();
  void RunLateUpdates();
  void SendPause(bool paused);
  void SendFocus(bool focused);

 private:
  friend class Node;
  NodeId Register(Node& node);
  void Unregister(Node& node);
  void Adopt(std::unique_ptr<Node> node);
  void RegisterBehaviour(Behaviour& b) {
    behaviours_.push_back(&b);
    unstarted_.push_back(&b);
  }
  void MarkDestroyed(Node& node);
  void StopSequences(Component& c);
  void DeleteNode(Node& node);
  void DeleteComponent(Component& component);
  // Both are called for every behaviour in every pass of every frame:
  // templates, not std::function.
  template <class Fn>
  void ForEachLive(Fn&& fn, bool needActive);
  template <class Fn>
  void CallHook(const char* hook, Fn&& fn);

  Engine& engine_;
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Node*> slots_;
  std::vector<std::uint32_t> generations_;
  std::vector<std::uint32_t> freeSlots_;
  // Every behaviour, in the order added; destroyed ones are removed when the
  // frame's destructions are flushed.
  std::vector<Behaviour*> behaviours_;
  // Those that have not had their OnStart yet, in the same order: the start
  // pass looks at these only, not at every behaviour in every frame.
  std::vector<Behaviour*> unstarted_;
  std::vector<NodeId> pendingNodes_;
  std::vector<Component*> pendingComponents_;
  std::uint64_t layoutVersion_ = 0;
};

}  // namespace kv
