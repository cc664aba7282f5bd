// Canvases: the roots of UI trees, drawn over the 3D scene.
//
// A node with a Canvas and no canvas above it is a root canvas: it covers
// the whole screen (the safe area is the whole screen) whatever its
// RectTransform says, and its scaler decides how many pixels a canvas unit
// is. A Canvas further down is laid out like any element; with
// `overrideSorting` it draws its subtree at its own sorting order.
//
// Canvases draw in ascending sorting order (equal orders in scene order);
// inside a canvas, elements draw depth-first in child order, a parent before
// its children. The last element drawn is the topmost for pointers.
#pragma once

#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"

namespace kv::ui {

class Canvas : public Component {
 public:
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { SetLayoutField(sortingOrder_, order); }
  // Only for a canvas below another: draw at this canvas's own order.
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on) { SetLayoutField(overrideSorting_, on); }

 private:
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
};

// How a root canvas maps canvas units to pixels.
class CanvasScaler : public Component {
 public:
  enum class Mode { ConstantPixelSize, ScaleWithScreenSize };
  enum class Match { WidthOrHeight, Expand, Shrink };

  Mode GetMode() const { return mode_; }
  void SetMode(Mode m) { SetLayoutField(mode_, m); }
  // Pixels per canvas unit in ConstantPixelSize.
  float ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float f) { SetLayoutField(scaleFactor_, f); }
  // The screen size the UI was authored for, in ScaleWithScreenSize.
  Vec2 ReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 r) { SetLayoutField(referenceResolution_, r); }
  Match GetMatch() const { return match_; }
  void SetMatch(Match m) { SetLayoutField(match_, m); }
  // With Match::WidthOrHeight: 0 follows the width, 1 the height, values
  // between blend the two (in log space, so 0.5 of a screen twice as wide
  // and as tall as the reference gives 2).
  float MatchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float m) { SetLayoutField(matchWidthOrHeight_, Clamp01(m)); }

  // Pixels per canvas unit on a screen of this size.
  float ScaleFor(const ScreenInfo& screen) const;

 private:
  Mode mode_ = Mode::ScaleWithScreenSize;
  float scaleFactor_ = 1;
  Vec2 referenceResolution_{960, 540};
  Match match_ = Match::WidthOrHeight;
  float matchWidthOrHeight_ = 0;
};

// Alpha, interactivity and pointer blocking for a whole subtree.
class CanvasGroup : public Component {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float a) { SetLayoutField(alpha_, Clamp01(a)); }
  // Off: every button, toggle, field and slider below is disabled.
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Off: pointers pass through every element below to what lies beneath.
  bool BlocksPointers() const { return blocksPointers_; }
  void SetBlocksPointers(bool on) { SetLayoutField(blocksPointers_, on); }
  // On: groups above this one do not apply to its subtree.
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool on) { SetLayoutField(ignoreParentGroups_, on); }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksPointers_ = true;
  bool ignoreParentGroups_ = false;
};

// Cuts the drawing of the node's descendants to its rectangle (scroll areas,
// text fields); pointers outside it do not reach them either.
class RectMask : public Component {};

}  // namespace kv::ui
