// Selectables: the elements a player works with (buttons, toggles, input
// fields, sliders). Each has an interactable flag and shows its state
// (normal, highlighted, pressed, selected, disabled) on a target graphic,
// by default the graphic on its own node.
//
// The state is worked out while the UI is drawn, every frame: disabled when
// it or a canvas group above is not interactable; pressed while a pointer
// that went down on it is still over it; highlighted while a pointer is over
// it; selected while it has the focus. A change calls DoStateTransition,
// which with the colour-tint transition cross-fades the target's tint to the
// state's colour in unscaled time (so menus react while the game is paused).
// A selectable that has just become visible takes its state at once.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/ui/pointer.h"

namespace kv::ui {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class Transition { None, ColorTint, SpriteSwap };

struct ColorBlock {
  Color normal{1, 1, 1, 1};
  Color highlighted{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color selected{0.96f, 0.96f, 0.96f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  // Multiplies the state's colour, all four components.
  float colorMultiplier = 1;
  // Seconds of the cross-fade between states.
  float fadeDuration = 0.1f;

  Color For(SelectionState state) const;
};

// The textures of the sprite-swap transition; null keeps the image's own.
struct SpriteState {
  std::shared_ptr<const kv::Image> highlighted;
  std::shared_ptr<const kv::Image> pressed;
  std::shared_ptr<const kv::Image> selected;
  std::shared_ptr<const kv::Image> disabled;
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Its own flag and every canvas group above it allow interaction, and it
  // is enabled on an active node.
  bool IsInteractable() const;

  const ColorBlock& Colors() const { return colors_; }
  void SetColors(const ColorBlock& c) { colors_ = c; }
  Transition GetTransition() const { return transition_; }
  void SetTransition(Transition t) { transition_ = t; }
  const SpriteState& Sprites() const { return sprites_; }
  void SetSprites(SpriteState s) { sprites_ = std::move(s); }
  // The graphic that shows the state: the first graphic on `node` (null:
  // on this selectable's own node).
  void SetTargetGraphic(Node* node) { target_ = node; }
  Graphic* TargetGraphic() const;

  SelectionState State() const { return state_; }
  bool IsPointerInside() const { return inside_ > 0; }
  bool IsPointerDown() const { return down_ > 0; }
  bool IsSelected() const;
  // Gives it the focus (the event system's selection).
  void Select();

  // Shows `state`; replaceable (a button that tints all its children).
  virtual void DoStateTransition(SelectionState state, bool instant);

  // The event system's calls.
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerEnter(const PointerEvent& e) override;
  void OnPointerExit(const PointerEvent& e) override;
  // Works out the state for frame `frame`; called once per drawn frame.
  void RefreshState(std::uint64_t frame);

 private:
  SelectionState Evaluate() const;

  bool interactable_ = true;
  ColorBlock colors_;
  Transition transition_ = Transition::ColorTint;
  SpriteState sprites_;
  NodeRef target_;
  SelectionState state_ = SelectionState::Normal;
  int inside_ = 0;
  int down_ = 0;
  std::uint64_t lastRefresh_ = 0;
  bool refreshed_ = false;
};

}  // namespace kv::ui
