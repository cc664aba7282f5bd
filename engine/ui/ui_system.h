// The UI system: one per Engine. Each frame it
//   - right after input capture, before any behaviour's OnUpdate, sends the
//     frame's touches to the UI (ProcessInput): down, up, click, enter,
//     exit and drag events, the focus, and the focused field's typing;
//   - before the frame is shown, works out the buttons' states and fills
//     the engine's UI draw list (Draw).
//
// Touches, Raycast and Draw share one layout of every canvas (Layout): it
// is made again only when the scene's layout version (Scene::LayoutVersion,
// moved on by every change a layout reads) or the screen differ from the
// ones it was made for, so a frame lays the UI out at most once when
// nothing changes between its touches and its drawing, and not at all when
// nothing changed since the last frame.
//
// A touch goes to the topmost element that takes pointers: the one on the
// canvas of the highest sorting order, and on one canvas the one drawn last.
// Elements under a canvas group that lets pointers through, and graphics
// that do not take pointers, are passed over.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer.h"
#include "engine/ui_draw.h"

namespace kv {
class Engine;
}

namespace kv::ui {

class FontLibrary;
class Graphic;
class Selectable;

class UiSystem {
 public:
  // The pointer id of the mouse, and the finger id the mouse's touches have.
  static constexpr int kMousePointerId = -1;
  static constexpr int kMouseFingerId = 999;
  // Pixels a pointer moves before a drag begins.
  static constexpr float kDragThreshold = 10;

  explicit UiSystem(Engine& engine);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  FontLibrary& Fonts();

  // The frame's steps (the engine calls them).
  void ProcessInput();
  void Draw(UiDrawList& list);

  // Whether that pointer (a finger id; -1 the mouse) is over an element
  // that takes pointers this frame. A touch that ended this frame is judged
  // where it ended; a pointer with no touch this frame is over nothing.
  bool IsPointerOverUi(int pointerId) const;
  // Whether that point is over an element that takes pointers now.
  bool IsPointerOverUi(Vec2 position) const;
  // The topmost element that takes pointers at that point now, or null.
  Node* Raycast(Vec2 position) const;
  // A node's place on the screen now; none when it is not below a canvas.
  std::optional<UiPlacement> Place(const Node& node) const;
  // Every canvas laid out now (see LayOut), kept while nothing it reads
  // changes. A holder keeps its copy alive through later changes.
  std::shared_ptr<const UiFrame> Layout() const;

  // The focus: the selectable last touched, or given it by Select().
  Selectable* Selected() const;
  void SetSelected(Selectable* selectable);
  // An input field has the focus (a phone would show its keyboard).
  bool TextEntryActive() const;

 private:
  struct Pointer {
    NodeRef pressed;
    NodeRef clickTarget;
    NodeRef dragTarget;
    bool dragging = false;
    Vec2 pressPosition;
    std::vector<NodeRef> hovered;
  };

  // A node's components as the drawing and the touches use them, in their
  // order on the node, found once per change of its component list.
  struct Part {
    Component* component;
    Selectable* selectable;
    UiDrawable* drawable;
    Graphic* graphic;
  };
  struct NodeParts {
    NodeId id;
    std::uint64_t version = 0;
    std::vector<Part> parts;
  };
  const std::vector<Part>& PartsOf(const Node& node) const;
  bool Catches(const UiElement& e, Vec2 p) const;
  Node* TopmostAt(const UiFrame& frame, Vec2 p) const;

  const ScreenInfo& Screen() const;
  void HandleTouch(const Touch& touch);
  void Release(Pointer& p, const PointerEvent& e, Node* over, bool click);
  void Hover(Pointer& p, Node* over, const PointerEvent& e);
  void DeliverKeyboard();
  template <class Fn>
  void Guard(const char* what, Fn&& fn);

  Engine& engine_;
  std::unique_ptr<FontLibrary> fonts_;
  // The kept layout and what it was made for.
  struct KeptLayout {
    std::shared_ptr<const UiFrame> frame;
    std::uint64_t version = 0;
    int width = 0, height = 0;
  };
  mutable KeptLayout layout_;
  // By node slot (NodeId::index); a deque, so an entry stays where it is
  // while later slots are added.
  mutable std::deque<NodeParts> parts_;
  std::map<int, Pointer> pointers_;
  std::map<int, bool> overThisFrame_;
  NodeRef selectedNode_;
  Selectable* selected_ = nullptr;
};

}  // namespace kv::ui
