#include "engine/ui/ui_system.h"

#include <algorithm>
#include <exception>
#include <set>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"

namespace kv::ui {

namespace {

// The live, enabled components of kind T on a node.
template <class T>
std::vector<T*> Handlers(Node& node) {
  std::vector<T*> out;
  if (node.Destroyed() || !node.ActiveInHierarchy()) return out;
  for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
    Component& c = node.ComponentAt(i);
    if (c.Destroyed() || !c.Enabled()) continue;
    if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
  }
  return out;
}

// The nearest node from `from` up that handles T.
template <class T>
Node* HandlerAbove(Node* from) {
  for (Node* n = from; n; n = n->Parent()) {
    if (!Handlers<T>(*n).empty()) return n;
  }
  return nullptr;
}

// The node and its ancestors, up to the root.
std::vector<NodeRef> Chain(Node* node) {
  std::vector<NodeRef> out;
  for (Node* n = node; n; n = n->Parent()) out.emplace_back(n);
  return out;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}

UiSystem::~UiSystem() = default;

FontLibrary& UiSystem::Fonts() {
  // The faces are read on first use: most engines (tests of other parts)
  // never draw a text.
  if (!fonts_) fonts_ = std::make_unique<FontLibrary>(engine_.GetLog());
  return *fonts_;
}

const ScreenInfo& UiSystem::Screen() const { return engine_.GetInput().Screen(); }

const std::vector<UiSystem::Part>& UiSystem::PartsOf(const Node& node) const {
  NodeId id = node.Id();
  if (id.index >= parts_.size()) parts_.resize(id.index + 1);
  NodeParts& entry = parts_[id.index];
  if (entry.id == id && entry.version == node.ComponentsVersion()) return entry.parts;
  entry.id = id;
  entry.version = node.ComponentsVersion();
  entry.parts.clear();
  for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
    Component& c = node.ComponentAt(i);
    auto* selectable = dynamic_cast<Selectable*>(&c);
    auto* drawable = dynamic_cast<UiDrawable*>(&c);
    auto* graphic = dynamic_cast<Graphic*>(&c);
    if (selectable || drawable || graphic) entry.parts.push_back({&c, selectable, drawable, graphic});
  }
  return entry.parts;
}

// Whether a point is on an element that takes pointers.
bool UiSystem::Catches(const UiElement& e, Vec2 p) const {
  if (e.afterChildren || !e.blocksPointers) return false;
  if (!e.place.rect.Contains(p) || (e.clipped && !e.clip.Contains(p))) return false;
  const Node& node = *e.node;
  if (node.Destroyed() || !node.ActiveInHierarchy()) return false;
  for (const Part& part : PartsOf(node)) {
    if (!part.graphic || part.component->Destroyed() || !part.component->Enabled()) continue;
    if (part.graphic->TakesPointers()) return true;
  }
  return false;
}

Node* UiSystem::TopmostAt(const UiFrame& frame, Vec2 p) const {
  for (auto it = frame.elements.rbegin(); it != frame.elements.rend(); ++it) {
    if (Catches(*it, p)) return it->node;
  }
  return nullptr;
}

template <class Fn>
void UiSystem::Guard(const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    engine_.GetLog().Error(std::string("UI ") + what + " listener failed: " + e.what());
  } catch (...) {
    engine_.GetLog().Error(std::string("UI ") + what + " listener failed");
  }
}

std::shared_ptr<const UiFrame> UiSystem::Layout() const {
  const ScreenInfo& screen = Screen();
  std::uint64_t version = engine_.GetScene().LayoutVersion();
  if (!layout_.frame || layout_.version != version || layout_.width != screen.width ||
      layout_.height != screen.height) {
    layout_.frame = std::make_shared<const UiFrame>(LayOut(engine_.GetScene(), screen));
    layout_.version = version;
    layout_.width = screen.width;
    layout_.height = screen.height;
  }
  return layout_.frame;
}

Node* UiSystem::Raycast(Vec2 position) const { return TopmostAt(*Layout(), position); }

bool UiSystem::IsPointerOverUi(Vec2 position) const { return Raycast(position) != nullptr; }

bool UiSystem::IsPointerOverUi(int pointerId) const {
  int finger = pointerId == kMousePointerId ? kMouseFingerId : pointerId;
  auto it = overThisFrame_.find(finger);
  return it != overThisFrame_.end() && it->second;
}

std::optional<UiPlacement> UiSystem::Place(const Node& node) const { return ui::Place(node, Screen()); }

Selectable* UiSystem::Selected() const {
  Node* node = selectedNode_.Get();
  if (!node || !selected_) return nullptr;
  // The component may have gone while its node stayed.
  for (std::size_t i = 0; i < node->ComponentCount(); ++i) {
    if (&node->ComponentAt(i) == selected_ && !selected_->Destroyed()) return selected_;
  }
  return nullptr;
}

void UiSystem::SetSelected(Selectable* selectable) {
  Selectable* old = Selected();
  if (old == selectable) return;
  selectedNode_ = {};
  selected_ = nullptr;
  if (old) Guard("deselect", [&] { old->OnDeselect(); });
  if (selectable && !selectable->Destroyed()) {
    selectedNode_ = &selectable->GetNode();
    selected_ = selectable;
    Guard("select", [&] { selectable->OnSelect(); });
  }
}

bool UiSystem::TextEntryActive() const {
  auto* field = dynamic_cast<InputField*>(Selected());
  return field && field->IsFocused();
}

void UiSystem::Hover(Pointer& p, Node* over, const PointerEvent& e) {
  std::vector<NodeRef> now = Chain(over);
  auto contains = [](const std::vector<NodeRef>& list, Node* n) {
    return std::any_of(list.begin(), list.end(), [n](const NodeRef& r) { return r.Get() == n; });
  };
  // Left: from the deepest up; entered: from the top down.
  for (const NodeRef& ref : p.hovered) {
    Node* n = ref.Get();
    if (!n || contains(now, n)) continue;
    for (auto* h : Handlers<PointerExitHandler>(*n)) Guard("pointer-exit", [&] { h->OnPointerExit(e); });
  }
  for (auto it = now.rbegin(); it != now.rend(); ++it) {
    Node* n = it->Get();
    if (!n || contains(p.hovered, n)) continue;
    for (auto* h : Handlers<PointerEnterHandler>(*n)) Guard("pointer-enter", [&] { h->OnPointerEnter(e); });
  }
  p.hovered = std::move(now);
}

void UiSystem::Release(Pointer& p, const PointerEvent& e, Node* over, bool click) {
  if (Node* pressed = p.pressed.Get()) {
    for (auto* h : Handlers<PointerUpHandler>(*pressed)) Guard("pointer-up", [&] { h->OnPointerUp(e); });
  }
  if (click) {
    Node* target = p.clickTarget.Get();
    if (target && HandlerAbove<PointerClickHandler>(over) == target) {
      for (auto* h : Handlers<PointerClickHandler>(*target)) Guard("click", [&] { h->OnPointerClick(e); });
    }
  }
  if (p.dragging) {
    if (Node* d = p.dragTarget.Get()) {
      for (auto* h : Handlers<DragHandler>(*d)) Guard("drag", [&] { h->OnEndDrag(e); });
    }
  }
  Hover(p, nullptr, e);
}

void UiSystem::HandleTouch(const Touch& touch) {
  // What an earlier touch's listeners showed or hid counts for the next:
  // they moved the layout version on.
  Node* over = TopmostAt(*Layout(), touch.position);
  overThisFrame_[touch.fingerId] = over != nullptr;

  int id = touch.fingerId == kMouseFingerId ? kMousePointerId : touch.fingerId;
  PointerEvent e;
  e.pointerId = id;
  e.position = touch.position;
  e.delta = touch.delta;

  if (touch.phase == TouchPhase::Began) {
    // A finger that went down again without coming up: let go of the old press.
    if (auto old = pointers_.find(touch.fingerId); old != pointers_.end()) {
      Release(old->second, e, nullptr, false);
      pointers_.erase(old);
    }
    Pointer& p = pointers_[touch.fingerId];
    p.pressPosition = touch.position;
    e.pressPosition = touch.position;
    Hover(p, over, e);

    // The focus goes to what was touched, or nowhere; a button touched
    // while a field is being typed into leaves the field its focus (a
    // dialog's submit acts on the text).
    Selectable* target = nullptr;
    bool onButton = false;
    for (Node* n = over; n && !target; n = n->Parent()) {
      for (auto* s : Handlers<Selectable>(*n)) {
        // A disabled button is a button too: touching it keeps the focus.
        onButton = onButton || dynamic_cast<Button*>(s);
        if (s->IsInteractable()) {
          target = s;
          break;
        }
      }
    }
    bool keepsField = TextEntryActive() && onButton && !dynamic_cast<InputField*>(target);
    if (!keepsField) SetSelected(target);

    Node* pressed = HandlerAbove<PointerDownHandler>(over);
    if (pressed) {
      for (auto* h : Handlers<PointerDownHandler>(*pressed)) Guard("pointer-down", [&] { h->OnPointerDown(e); });
    }
    p.pressed = pressed;
    p.clickTarget = HandlerAbove<PointerClickHandler>(over);
    Node* drag = HandlerAbove<DragHandler>(over);
    p.dragTarget = drag;
    if (drag) {
      auto handlers = Handlers<DragHandler>(*drag);
      if (std::any_of(handlers.begin(), handlers.end(), [](DragHandler* h) { return h->DragsAtOnce(); })) {
        p.dragging = true;
        for (auto* h : handlers) Guard("drag", [&] { h->OnBeginDrag(e); });
      }
    }
    return;
  }

  auto it = pointers_.find(touch.fingerId);
  if (it == pointers_.end()) return;  // it went down before the UI saw it
  Pointer& p = it->second;
  e.pressPosition = p.pressPosition;

  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
    Release(p, e, over, touch.phase == TouchPhase::Ended);
    pointers_.erase(it);
    return;
  }

  Hover(p, over, e);
  Node* drag = p.dragTarget.Get();
  if (!drag) return;
  if (!p.dragging && (touch.position - p.pressPosition).Magnitude() >= kDragThreshold) {
    p.dragging = true;
    for (auto* h : Handlers<DragHandler>(*drag)) Guard("drag", [&] { h->OnBeginDrag(e); });
    // A drag taken by something else than the pressed element (a list
    // under a button) cancels the press.
    if (Node* pressed = p.pressed.Get(); pressed && pressed != drag) {
      for (auto* h : Handlers<PointerUpHandler>(*pressed)) Guard("pointer-up", [&] { h->OnPointerUp(e); });
      p.pressed = {};
      p.clickTarget = {};
    }
  }
  if (p.dragging && touch.phase == TouchPhase::Moved) {
    for (auto* h : Handlers<DragHandler>(*drag)) Guard("drag", [&] { h->OnDrag(e); });
  }
}

void UiSystem::ProcessInput() {
  const Input& input = engine_.GetInput();
  overThisFrame_.clear();
  std::set<int> seen;
  for (const Touch& t : input.Touches()) {
    seen.insert(t.fingerId);
    HandleTouch(t);
  }
  // A pointer whose touch vanished without ending lets go without a click.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (seen.count(it->first)) {
      ++it;
      continue;
    }
    PointerEvent e;
    e.pointerId = it->first == kMouseFingerId ? kMousePointerId : it->first;
    e.pressPosition = it->second.pressPosition;
    Release(it->second, e, nullptr, false);
    it = pointers_.erase(it);
  }
  DeliverKeyboard();
}

void UiSystem::DeliverKeyboard() {
  Input& input = engine_.GetInput();
  auto* field = dynamic_cast<InputField*>(Selected());
  if (!field) return;
  // Every frame while focused: the input method's composition may change
  // without a key.
  Guard("input-field", [&] { field->HandleKeyboard(input); });
  if (TextEntryActive()) input.WantTextInput();
}

void UiSystem::Draw(UiDrawList& list) {
  list.Clear();
  // Held for the whole drawing: a drawable that changes the scene does not
  // pull the list from under the loop.
  std::shared_ptr<const UiFrame> kept = Layout();
  const UiFrame& frame = *kept;
  if (frame.elements.empty()) return;
  UiDrawContext context{list, Fonts(), engine_.GetClock()};
  std::uint64_t frameNumber = engine_.GetClock().FrameCount();
  for (const UiElement& e : frame.elements) {
    // Looked at again after each step, as the node's own list would be: a
    // drawable may add a component (it is drawn too) and the list is then
    // remade in place.
    const Node& node = *e.node;
    const std::vector<Part>& parts = PartsOf(node);
    std::uint64_t version = node.ComponentsVersion();
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (node.ComponentsVersion() != version) {
        PartsOf(node);
        version = node.ComponentsVersion();
        if (i >= parts.size()) break;
      }
      Part part = parts[i];
      Component& c = *part.component;
      if (c.Destroyed() || !c.Enabled()) continue;
      if (e.afterChildren) {
        if (UiDrawable* d = part.drawable) Guard("draw", [&] { d->DrawUiOverChildren(e, context); });
        continue;
      }
      if (Selectable* s = part.selectable) Guard("state", [&] { s->RefreshState(frameNumber); });
      if (UiDrawable* d = part.drawable) Guard("draw", [&] { d->DrawUi(e, context); });
    }
  }
}

}  // namespace kv::ui
