/*
 * Works out where UI elements lie on screen and in what order they are drawn. LayOut finds the
 * root canvases, and the Walker goes down from each, placing every child from its parent's
 * rectangle and scale while alpha, pointer blocking and clipping pass down by value. Elements
 * collect in batches, one per root or overriding canvas, which are sorted and joined at the end.
 * Place computes one node's rectangle by the same rules without a full pass.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace kv::ui {

namespace {

// A disabled component counts as absent here. Canvases are fetched with Get instead, because a
// disabled canvas hides its subtree while a missing one does not.
template <class T>
T* Live(const Node& node) {
  T* c = node.Get<T>();
  return c && c->Enabled() ? c : nullptr;
}

Vec2 Scale2(const Node& node) {
  Vec3 s = node.LocalScale();
  return {s.x, s.y};
}

bool HasCanvasAbove(const Node& node) {
  for (const Node* n = node.Parent(); n; n = n->Parent()) {
    if (n->Get<Canvas>()) return true;
  }
  return false;
}

UiPlacement PlaceRootCanvas(const Node& node, const ScreenInfo& screen) {
  float f = 1;
  if (auto* scaler = Live<CanvasScaler>(node)) f = scaler->ScaleFor(screen);
  // Written as !(f > 0) so that NaN is caught along with zero and negative factors.
  if (!(f > 0) || !std::isfinite(f)) f = 1;
  return {{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)}, {f, f}};
}

bool Intersect(const PixelRect& a, const PixelRect& b, PixelRect& out) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  return x1 > x0 && y1 > y0;
}

struct Batch {
  int order = 0;
  std::size_t sequence = 0;
  std::vector<UiElement> elements;
};

class Walker {
 public:
  explicit Walker(const ScreenInfo& screen) : screen_(screen) {}

  void Root(Node& canvasNode, const Canvas& canvas) {
    UiElement e;
    e.node = &canvasNode;
    e.place = PlaceRootCanvas(canvasNode, screen_);
    e.sortingOrder = canvas.SortingOrder();
    Visit(NewBatch(e.sortingOrder), e);
  }

  std::vector<UiElement> Finish() {
    // The sort must be stable: batches of equal order keep the order they were made in, so a
    // nested canvas with its parent's order draws after the parent's batch.
    std::stable_sort(batches_.begin(), batches_.end(),
                     [](const Batch& a, const Batch& b) { return a.order < b.order; });
    std::vector<UiElement> out;
    for (auto& b : batches_) out.insert(out.end(), b.elements.begin(), b.elements.end());
    return out;
  }

 private:
  // Returns an index, not a reference, because nested canvases add batches during the walk and may
  // move the vector's contents.
  std::size_t NewBatch(int order) {
    batches_.push_back({order, batches_.size(), {}});
    return batches_.size() - 1;
  }

  // `e` arrives placed, with what it inherits from above; this applies the
  // node's own group and mask and walks on.
  void Visit(std::size_t batch, UiElement e) {
    const Node& node = *e.node;
    node.MarkLaidOut();
    if (auto* group = Live<CanvasGroup>(node)) {
      // Two nested groups of alpha 0.5 give 0.25; if the inner one ignores its parents, it gives
      // 0.5.
      e.alpha = group->IgnoreParentGroups() ? group->Alpha() : e.alpha * group->Alpha();
      e.blocksPointers = group->IgnoreParentGroups() ? group->BlocksPointers()
                                                     : e.blocksPointers && group->BlocksPointers();
    }
    batches_[batch].elements.push_back(e);

    // Only descendants get the mask; the node's own entries keep the clip from above.
    UiElement inherited = e;
    if (Live<RectMask>(node)) {
      PixelRect cut = e.place.rect;
      // Masks that do not overlap leave a cut of zero width or height, against which AddQuad drops
      // every quad.
      if (e.clipped) Intersect(e.clip, e.place.rect, cut);
      inherited.clipped = true;
      inherited.clip = cut;
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
      Node& child = node.Child(i);
      if (child.Destroyed() || !child.ActiveSelf()) continue;
      UiElement c = inherited;
      c.node = &child;
      c.afterChildren = false;
      c.place = PlaceChild(e.place, Live<RectTransform>(child), Scale2(child));
      std::size_t into = batch;
      if (auto* canvas = child.Get<Canvas>()) {
        if (!canvas->Enabled()) continue;
        if (canvas->OverrideSorting()) {
          c.sortingOrder = canvas->SortingOrder();
          into = NewBatch(c.sortingOrder);
        }
      }
      Visit(into, c);
    }
    // The node's second entry follows its children in the same batch, for what is drawn over them.
    UiElement closing = e;
    closing.afterChildren = true;
    batches_[batch].elements.push_back(closing);
  }

  const ScreenInfo& screen_;
  std::vector<Batch> batches_;
};

void Roots(const Node& node, Walker& walker) {
  if (node.Destroyed() || !node.ActiveSelf()) return;
  if (auto* canvas = node.Get<Canvas>()) {
    if (canvas->Enabled()) walker.Root(const_cast<Node&>(node), *canvas);
    // The search stops at the topmost canvas even when it is disabled, so canvases below it do not
    // become roots.
    return;
  }
  for (std::size_t i = 0; i < node.ChildCount(); ++i) Roots(node.Child(i), walker);
}

}  // namespace

namespace {
Vec2 SizeInUnits(const UiPlacement& p) {
  return {p.scale.x != 0 ? p.rect.width / p.scale.x : 0, p.scale.y != 0 ? p.rect.height / p.scale.y : 0};
}
}  // namespace

Vec2 ChildSize(const UiPlacement& parent, const RectTransform* rect) {
  Vec2 parentSize = SizeInUnits(parent);
  if (!rect) return parentSize;
  Vec2 amin = rect->AnchorMin(), amax = rect->AnchorMax(), delta = rect->SizeDelta();
  // A parent 1920 pixels wide at scale 2 is 960 units; anchors 0 and 1 with a delta of -40 give
  // 920 units.
  return {(amax.x - amin.x) * parentSize.x + delta.x, (amax.y - amin.y) * parentSize.y + delta.y};
}

UiPlacement PlaceChild(const UiPlacement& parent, const RectTransform* rect, Vec2 localScale) {
  Vec2 s = parent.scale;
  Vec2 parentSize = SizeInUnits(parent);
  Vec2 amin{0, 0}, amax{1, 1}, pivot{0.5f, 0.5f}, pos{};
  if (rect) {
    amin = rect->AnchorMin();
    amax = rect->AnchorMax();
    pivot = rect->Pivot();
    pos = rect->AnchoredPosition();
  }
  // In the parent's canvas units, from its bottom-left corner.
  Vec2 size = ChildSize(parent, rect);
  Vec2 anchorAtPivot{Lerp(amin.x, amax.x, pivot.x) * parentSize.x, Lerp(amin.y, amax.y, pivot.y) * parentSize.y};
  Vec2 pivotAt = anchorAtPivot + pos;
  // The local scale affects the size but not the pivot's position, so an element grows around its
  // pivot. In the 920-unit example, a centred pivot lies at pixel 960 and the width is 1840, so
  // the left edge is at 40.
  Vec2 childScale{s.x * localScale.x, s.y * localScale.y};
  float w = size.x * childScale.x, h = size.y * childScale.y;
  float px = parent.rect.x + pivotAt.x * s.x, py = parent.rect.y + pivotAt.y * s.y;
  PixelRect r{px - pivot.x * w, py - pivot.y * h, w, h};
  // A negative size or scale mirrors the element; its rectangle stays one.
  if (r.width < 0) {
    r.x += r.width;
    r.width = -r.width;
  }
  if (r.height < 0) {
    r.y += r.height;
    r.height = -r.height;
  }
  return {r, childScale};
}

UiFrame LayOut(const Scene& scene, const ScreenInfo& screen) {
  Walker walker(screen);
  for (std::size_t i = 0; i < scene.RootCount(); ++i) Roots(scene.Root(i), walker);
  return {walker.Finish()};
}

// Recurses up to the root canvas and places each level on the way back; a node with no canvas at
// or above it has no placement. Inactive nodes get one too.
std::optional<UiPlacement> Place(const Node& node, const ScreenInfo& screen) {
  if (node.Get<Canvas>() && !HasCanvasAbove(node)) return PlaceRootCanvas(node, screen);
  if (!node.Parent()) return std::nullopt;
  auto parent = Place(*node.Parent(), screen);
  if (!parent) return std::nullopt;
  return PlaceChild(*parent, Live<RectTransform>(node), Scale2(node));
}

void AddQuad(UiDrawList& list, const UiElement& element, UiQuad quad) {
  if (quad.rect.width <= 0 || quad.rect.height <= 0) return;
  if (element.clipped) {
    PixelRect cut;
    if (!Intersect(element.clip, quad.rect, cut)) return;
    quad.clipped = true;
    // The quad keeps its full rectangle beside the clip, so its texture coordinates still match.
    quad.clip = element.clip;
  }
  list.quads.push_back(std::move(quad));
}

}  // namespace kv::ui
