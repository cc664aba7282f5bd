/*
 * Maintains the scene tree: ownership, world transforms, component attachment and message
 * delivery. World poses are not cached; they are worked out through parent_ on request, so moving
 * a parent moves its whole subtree at once. Changes to activity, order, parent or components are
 * reported through the scene's LayoutChanged, while position and rotation changes are not.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/behaviour.h"
#include "engine/scene.h"

namespace kv {

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && node_ && node_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  LayoutChanged();
}

void Component::LayoutChanged() {
  // Without a node there is no scene to tell; Attach reports the change once the component gets
  // one.
  if (node_) node_->GetScene().LayoutChanged();
}

Node::Node(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Node::~Node() = default;

void Node::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  scene_->LayoutChanged();
}

void Node::SetLocalScale(Vec3 s) {
  if (localScale_ == s) return;
  localScale_ = s;
  if (laidOut_) scene_->LayoutChanged();
}

void Node::ComponentsChanged() {
  ++componentsVersion_;
  scene_->LayoutChanged();
}

bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_) {
    // A destroyed ancestor counts as inactive too.
    if (!n->active_ || n->destroyed_) return false;
  }
  return true;
}

std::vector<std::unique_ptr<Node>>& Node::SiblingList() {
  // The list that owns this node. The answer follows parent_, so SetParent depends on when it
  // asks.
  return parent_ ? parent_->children_ : scene_->roots_;
}

std::size_t Node::SiblingIndex() const {
  auto& list = const_cast<Node*>(this)->SiblingList();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return i;
  }
  return 0;
}

void Node::SetSiblingIndex(std::size_t index) {
  auto& list = SiblingList();
  std::size_t from = SiblingIndex();
  // The index is the place after removal: in A B C D, moving A to 2 gives B C A D. Larger values
  // mean last.
  index = std::min(index, list.size() - 1);
  auto owned = std::move(list[from]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
  scene_->LayoutChanged();
}

bool Node::IsDescendantOf(const Node& ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_) {
    if (n == &ancestor) return true;
  }
  return false;
}

void Node::SetParent(Node* parent, bool keepWorld) {
  if (parent == parent_) return;
  // A node cannot become its own ancestor.
  if (parent && (parent == this || parent->IsDescendantOf(*this))) return;
  // The world pose has to be read before parent_ changes, as it is computed through the old
  // parent.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();

  auto& from = SiblingList();
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  // Ownership moves out first, so erasing the emptied slot does not delete this node.
  std::unique_ptr<Node> owned = std::move(*it);
  from.erase(it);
  parent_ = parent;
  SiblingList().push_back(std::move(owned));
  scene_->LayoutChanged();

  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // Scale is divided out per axis: world scale 2 under a parent of 4 becomes 0.5. A parent axis
    // of zero cannot be undone and gives 0.
    Vec3 ps = parent_ ? parent_->LossyScale() : Vec3::One();
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                   ps.z != 0 ? worldScale.z / ps.z : 0};
  }
}

Node* Node::Find(std::string_view name) const {
  for (const auto& child : children_) {
    // Skipping a destroyed child skips its whole subtree.
    if (child->destroyed_) continue;
    if (child->name_ == name) return child.get();
    if (Node* found = child->Find(name)) return found;
  }
  return nullptr;
}

Node* Node::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (!child->destroyed_ && child->name_ == name) return child.get();
  }
  return nullptr;
}

Vec3 Node::TransformPoint(Vec3 local) const {
  // Scale, then rotate, then move, then the parent does the same. With scale 2, no rotation and
  // position x = 1, local x = 1 lands at 3 in the parent.
  Vec3 p = localPosition_ + localRotation_ * Scale(localScale_, local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint in reverse, outermost parent first: x = 3 becomes (3 - 1) / 2 = 1. An
  // axis scaled to zero yields 0 instead of a division by zero.
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec3 r = localRotation_.Inverse() * (p - localPosition_);
  return {localScale_.x != 0 ? r.x / localScale_.x : 0, localScale_.y != 0 ? r.y / localScale_.y : 0,
          localScale_.z != 0 ? r.z / localScale_.z : 0};
}

// localPosition_ is already in the parent's frame, so the node's own rotation and scale play no
// part.
Vec3 Node::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Node::SetPosition(Vec3 p) { localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p; }

Quat Node::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Node::SetRotation(Quat q) {
  // Solves parent * local = q for local. Inverse only negates the vector part, which is right for
  // unit quaternions, so the result is normalized to stop rounding from building up.
  localRotation_ = (parent_ ? parent_->Rotation().Inverse() * q : q).Normalized();
}

Vec3 Node::LossyScale() const {
  return parent_ ? Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Node::LookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - Position();
  // A target at the node's own position gives no direction, so the rotation is kept.
  if (d.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quat::LookRotation(d, up));
}

void Node::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.node_ = this;
  components_.push_back(std::move(component));
  ComponentsChanged();
  if (auto* b = dynamic_cast<Behaviour*>(&c)) scene_->RegisterBehaviour(*b);
  // Runs last, so that OnAwake can already reach its node, and Get there finds the new component
  // because ComponentsChanged has outdated the cached lookups.
  c.OnAwake();
}

void Node::Send(std::string_view name, const Message& arg) {
  if (destroyed_) return;
  // A handler may add components to this node; those hear the next message.
  std::size_t count = components_.size();
  // The second bound covers a handler that shortens the list during delivery.
  for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->Destroyed()) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c)) b->Deliver(name, arg);
  }
}

NodeRef::NodeRef(Node* node) {
  if (node) {
    scene_ = &node->GetScene();
    id_ = node->Id();
  }
}

// Only the node is checked, through its id; scene_ is a plain pointer, so a reference must not be
// used after its scene is gone.
Node* NodeRef::Get() const { return scene_ ? scene_->Resolve(id_) : nullptr; }

}  // namespace kv
