/*
 * Keeps the node tree, finds nodes by generation-checked ids and runs behaviour hooks. Destruction
 * has two stages: Destroy marks a subtree or component and queues it, then FlushDestroyed runs
 * OnDestroy, frees the ids and drops the owning pointers. Behaviours deleted on the way leave
 * nulls in the two behaviour lists, which the passes skip until the flush compacts them.
 */
#include "engine/scene.h"

#include <algorithm>
#include <exception>

#include "engine/behaviour.h"
#include "engine/engine.h"

namespace kv {

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() { Clear(); }

Node& Scene::CreateNode(std::string name, Node* parent) {
  std::unique_ptr<Node> owned(new Node(*this, std::move(name)));
  Node& node = *owned;
  node.id_ = Register(node);
  LayoutChanged();
  // A parent already marked destroyed takes no new child, which would be deleted with it unmarked;
  // the node becomes a root instead.
  if (parent && !parent->destroyed_) {
    node.parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    roots_.push_back(std::move(owned));
  }
  return node;
}

NodeId Scene::Register(Node& node) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(nullptr);
    generations_.push_back(0);
  }
  slots_[index] = &node;
  // Counting up before use keeps generation 0 for "no node". Slot 0 first gives {0, 1}; reused, it
  // gives {0, 2}, and the old id no longer resolves.
  return {index, ++generations_[index]};
}

void Scene::Unregister(Node& node) {
  std::uint32_t index = node.id_.index;
  // The check stops a second call from freeing the index twice, which would give two nodes one
  // slot.
  if (index < slots_.size() && slots_[index] == &node) {
    slots_[index] = nullptr;
    freeSlots_.push_back(index);
  }
}

Node* Scene::Resolve(NodeId id) const {
  if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
  if (generations_[id.index] != id.generation) return nullptr;
  Node* n = slots_[id.index];
  return n && !n->destroyed_ ? n : nullptr;
}

Node* Scene::Find(std::string_view name) const {
  for (const auto& root : roots_) {
    if (root->destroyed_) continue;
    if (root->name_ == name) return root.get();
    if (Node* found = root->Find(name)) return found;
  }
  return nullptr;
}

void Scene::StopSequences(Component& c) {
  // StopAll compares owners as bare addresses, so it gets the Behaviour pointer; the Component
  // address may differ.
  if (auto* b = dynamic_cast<Behaviour*>(&c)) engine_.GetSequencer().StopAll(b);
}

void Scene::MarkDestroyed(Node& node) {
  node.destroyed_ = true;
  node.ComponentsChanged();
  for (auto& c : node.components_) {
    c->destroyed_ = true;
    StopSequences(*c);
  }
  for (auto& child : node.children_) MarkDestroyed(*child);
}

void Scene::Destroy(Node& node) {
  if (node.destroyed_) return;
  MarkDestroyed(node);
  // Only the top of the subtree is queued, since DeleteNode walks down from it.
  pendingNodes_.push_back(node.id_);
}

void Scene::Destroy(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  component.GetNode().ComponentsChanged();
  StopSequences(component);
  pendingComponents_.push_back(&component);
}

void Scene::DeleteComponent(Component& c) {
  CallHook("OnDestroy", [&c] { c.OnDestroy(); });
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    // Its sequences die with it: none may resume into a deleted owner.
    engine_.GetSequencer().StopAll(b);
    // Nulled rather than erased, so the other entries keep their indices.
    std::replace(behaviours_.begin(), behaviours_.end(), b, static_cast<Behaviour*>(nullptr));
    std::replace(unstarted_.begin(), unstarted_.end(), b, static_cast<Behaviour*>(nullptr));
  }
}

void Scene::DeleteNode(Node& node) {
  // Children go first, so a parent's OnDestroy runs after those of its whole subtree. Memory is
  // freed later, when the caller drops the owning pointer.
  for (auto& child : node.children_) DeleteNode(*child);
  for (auto& c : node.components_) DeleteComponent(*c);
  Unregister(node);
}

void Scene::FlushDestroyed() {
  // Components whose node goes too are deleted with the node.
  std::vector<Component*> components = std::move(pendingComponents_);
  // The list is taken out first because an OnDestroy hook may destroy more components; those go
  // into the new list, not the one being walked.
  pendingComponents_.clear();
  for (Component* c : components) {
    Node& node = c->GetNode();
    if (node.destroyed_) continue;
    DeleteComponent(*c);
    std::erase_if(node.components_, [c](const auto& p) { return p.get() == c; });
    node.ComponentsChanged();
  }
  // Taken only after the component loop, so nodes destroyed by its hooks are still deleted in this
  // flush.
  std::vector<NodeId> nodes = std::move(pendingNodes_);
  pendingNodes_.clear();
  for (NodeId id : nodes) {
    // Skips an id whose node is already gone: its slot is null or, if reused, has a higher
    // generation.
    if (id.index >= slots_.size() || generations_[id.index] != id.generation) continue;
    Node* node = slots_[id.index];
    if (!node) continue;
    DeleteNode(*node);
    auto& list = node->SiblingList();
    std::erase_if(list, [node](const auto& p) { return p.get() == node; });
    LayoutChanged();
  }
  std::erase(behaviours_, nullptr);
  std::erase(unstarted_, nullptr);
}

void Scene::Clear() {
  // Everything is marked before anything is deleted, so an OnDestroy hook cannot look up a node
  // that is about to go.
  for (auto& root : roots_) MarkDestroyed(*root);
  for (auto& root : roots_) DeleteNode(*root);
  roots_.clear();
  LayoutChanged();
  pendingNodes_.clear();
  pendingComponents_.clear();
  behaviours_.clear();
  unstarted_.clear();
}

template <class Fn>
void Scene::CallHook(const char* hook, Fn&& fn) {
  // No exception leaves a behaviour: it becomes an error line.
  try {
    fn();
  } catch (const std::exception& e) {
    engine_.GetLog().Error(std::string(hook) + " failed: " + e.what());
  } catch (...) {
    engine_.GetLog().Error(std::string(hook) + " failed");
  }
}

template <class Fn>
void Scene::ForEachLive(Fn&& fn, bool needActive) {
  // Behaviours added by a hook join from the next pass on.
  std::size_t count = behaviours_.size();
  // Indexed, because a hook that adds a behaviour may reallocate the list. With three entries and
  // one added, count stays 3; the size is read again in case the list shrinks.
  for (std::size_t i = 0; i < count && i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || b->Destroyed()) continue;
    if (needActive && !b->IsActiveAndEnabled()) continue;
    fn(*b);
  }
}

void Scene::RunStarts() {
  if (unstarted_.empty()) return;
  // As ForEachLive over every behaviour would: in the order added, those
  // added by a hook from the next pass on.
  std::size_t count = unstarted_.size();
  for (std::size_t i = 0; i < count && i < unstarted_.size(); ++i) {
    Behaviour* b = unstarted_[i];
    if (!b || b->Destroyed() || b->started_ || !b->IsActiveAndEnabled()) continue;
    // Set before the call, so an OnStart that throws is logged once and not tried again.
    b->started_ = true;
    CallHook("OnStart", [b] { b->OnStart(); });
  }
  // Inactive behaviours stay listed and start in the first pass that finds them active.
  std::erase_if(unstarted_, [](const Behaviour* b) { return !b || b->started_; });
}

void Scene::RunUpdates() {
  ForEachLive(
      [this](Behaviour& b) {
        // A behaviour added or enabled after this frame's start pass gets no update before its
        // OnStart.
        if (b.started_) CallHook("OnUpdate", [&b] { b.OnUpdate(); });
      },
      true);
}

void Scene::RunFixedUpdates() {
  ForEachLive(
      [this](Behaviour& b) {
        if (b.started_) CallHook("OnFixedUpdate", [&b] { b.OnFixedUpdate(); });
      },
      true);
}

void Scene::RunLateUpdates() {
  ForEachLive(
      [this](Behaviour& b) {
        if (b.started_) CallHook("OnLateUpdate", [&b] { b.OnLateUpdate(); });
      },
      true);
}

void Scene::SendPause(bool paused) {
  // Unlike the updates, this also reaches behaviours that are inactive or not yet started.
  ForEachLive([this, paused](Behaviour& b) { CallHook("OnPause", [&b, paused] { b.OnPause(paused); }); },
              false);
}

void Scene::SendFocus(bool focused) {
  ForEachLive(
      [this, focused](Behaviour& b) { CallHook("OnFocus", [&b, focused] { b.OnFocus(focused); }); },
      false);
}

}  // namespace kv
