// Laying a UI tree out on the screen: where every element is in pixels, in
// what order elements draw, and what each inherits from above (canvas group
// alpha, pointer blocking, mask clipping, sorting order).
//
// LayOut walks the whole tree afresh; the UI system keeps its result while
// the scene's layout version and the screen stay the same (see
// UiSystem::Layout and Scene::LayoutVersion), so touches and drawing share
// one layout and a frame in which nothing moved lays nothing out.
#pragma once

#include <optional>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/ui_draw.h"

namespace kv {
class Clock;
class Node;
class Scene;
}  // namespace kv

namespace kv::ui {

class FontLibrary;
class RectTransform;

// An element's place: its rectangle in screen pixels (bottom-left origin)
// and how many pixels one of its canvas units is, per axis (the canvas's
// scale times the local scales of the element and its ancestors).
struct UiPlacement {
  PixelRect rect;
  Vec2 scale{1, 1};
};

// One visited element, in draw order. Every element appears twice: once
// before its children and once after them (`afterChildren`), so a component
// can draw over its children (an input field's caret).
struct UiElement {
  Node* node = nullptr;
  UiPlacement place;
  // Product of the canvas groups' alphas above and on it.
  float alpha = 1;
  // False under a canvas group that lets pointers through.
  bool blocksPointers = true;
  // Cut by the masks above it (not its own).
  bool clipped = false;
  PixelRect clip;
  int sortingOrder = 0;
  bool afterChildren = false;
};

struct UiFrame {
  std::vector<UiElement> elements;
};

// Every active, enabled root canvas of the scene with its active subtree:
// canvases by ascending sorting order (equal orders in scene order), each
// depth-first in child order. Marks every node it reaches (Node::MarkLaidOut)
// so that their scale changes move the layout version on.
UiFrame LayOut(const Scene& scene, const ScreenInfo& screen);

// The place of one node now; none when it is not below a canvas.
std::optional<UiPlacement> Place(const Node& node, const ScreenInfo& screen);

// A child's place from its parent's, its layout rectangle (null: fills the
// parent) and its local scale.
UiPlacement PlaceChild(const UiPlacement& parent, const RectTransform* rect, Vec2 localScale);
// A child's size in canvas units, before its own scale.
Vec2 ChildSize(const UiPlacement& parent, const RectTransform* rect);

// What draws an element: images, texts, a caret.
struct UiDrawContext {
  UiDrawList& list;
  FontLibrary& fonts;
  const Clock& clock;
};

class UiDrawable {
 public:
  virtual ~UiDrawable() = default;
  virtual void DrawUi(const UiElement& /*element*/, UiDrawContext& /*context*/) {}
  virtual void DrawUiOverChildren(const UiElement& /*element*/, UiDrawContext& /*context*/) {}
};

// Adds a quad, cut to the element's clip; nothing when nothing is left.
void AddQuad(UiDrawList& list, const UiElement& element, UiQuad quad);

}  // namespace kv::ui
