// Pointer events: what the event system tells elements about touches.
//
// A component receives an event by implementing its handler. The event goes
// to the nearest node, from the touched element up through its ancestors,
// that carries a live handler of that kind, and to every such handler on it
// (so a button's label passes its touches to the button). Enter and exit go
// to every node along the chain the pointer entered or left.
//
// A touch is a pointer: its id is the finger id (the mouse, reported as
// finger 999, is also pointer -1). Positions are pixels, bottom-left origin.
#pragma once

#include <functional>
#include <utility>

#include "engine/component.h"
#include "engine/math.h"

namespace kv::ui {

struct PointerEvent {
  int pointerId = 0;
  Vec2 position;
  // Movement since the previous frame.
  Vec2 delta;
  // Where the pointer went down.
  Vec2 pressPosition;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& e) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& e) = 0;
};

// Down and up over the same element.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& e) = 0;
};

class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEvent& e) = 0;
};

class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEvent& e) = 0;
};

// A drag begins once the pointer has moved kDragThreshold pixels from where
// it went down (at once for a handler that DragsAtOnce); a drag taken by an
// element other than the pressed one cancels the press, so dragging a list
// never clicks the button the finger started on.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent& /*e*/) {}
  virtual void OnDrag(const PointerEvent& e) = 0;
  virtual void OnEndDrag(const PointerEvent& /*e*/) {}
  virtual bool DragsAtOnce() const { return false; }
};

// Listener components: one callback each; a node may carry several.
class PointerDownListener : public Component, public PointerDownHandler {
 public:
  explicit PointerDownListener(std::function<void(const PointerEvent&)> f) : f_(std::move(f)) {}
  void OnPointerDown(const PointerEvent& e) override {
    if (f_) f_(e);
  }

 private:
  std::function<void(const PointerEvent&)> f_;
};

class PointerEnterListener : public Component, public PointerEnterHandler {
 public:
  explicit PointerEnterListener(std::function<void(const PointerEvent&)> f) : f_(std::move(f)) {}
  void OnPointerEnter(const PointerEvent& e) override {
    if (f_) f_(e);
  }

 private:
  std::function<void(const PointerEvent&)> f_;
};

}  // namespace kv::ui
