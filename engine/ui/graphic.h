// Graphics: what a UI element shows (an Image or a Text).
//
// A graphic has its own colour and a tint that buttons and toggles cross-fade
// (CrossFadeColor); it draws in colour × tint, its alpha also times the
// alpha of the canvas groups above it. "Takes pointers" decides whether the
// graphic catches touches: on for buttons and fields, off for plain HUD art,
// so a swipe over the score board still reaches the game. Images take
// pointers unless told not to; texts do not (a label's button catches the
// touch, and a score or a timer never blocks a swipe).
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/ui/layout.h"

namespace kv::ui {

class Graphic : public Component, public UiDrawable {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool TakesPointers() const { return takesPointers_; }
  void SetTakesPointers(bool on) { takesPointers_ = on; }

  // Fades the tint to `target` over `duration` seconds, from wherever the
  // tint is now. With `ignoreTimeScale` the fade runs in unscaled time (it
  // goes on while the game is paused). Without `useAlpha` the tint keeps
  // its alpha; without `useRgb` its colour. A duration of 0 is at once.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRgb = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  // The tint now (white when nothing faded it).
  Color Tint() const;
  // The tint a running fade ends at.
  Color TintTarget() const { return fade_.to; }
  // Colour × tint, alpha times `groupAlpha`: what is drawn.
  Color DrawnColor(float groupAlpha) const;

 private:
  struct Fade {
    Color from{1, 1, 1, 1};
    Color to{1, 1, 1, 1};
    double start = 0;
    float duration = 0;
    bool unscaled = true;
  };
  double Now(bool unscaled) const;

  Color color_{1, 1, 1, 1};
  bool takesPointers_ = true;
  Fade fade_;
};

// A picture (a kv::Image, as a texture) or, without one, a plain rectangle
// of its colour.
class Image : public Graphic {
 public:
  const std::shared_ptr<const kv::Image>& Texture() const { return texture_; }
  void SetTexture(std::shared_ptr<const kv::Image> texture) { texture_ = std::move(texture); }
  // The part of the texture shown, 0..1, v = 0 at its top row.
  void SetUvRect(float u0, float v0, float u1, float v1);
  // Shown instead of the texture while set (a button's sprite swap).
  void SetOverrideTexture(std::shared_ptr<const kv::Image> texture) { override_ = std::move(texture); }

  void DrawUi(const UiElement& element, UiDrawContext& context) override;

 private:
  std::shared_ptr<const kv::Image> texture_;
  std::shared_ptr<const kv::Image> override_;
  float u0_ = 0, v0_ = 0, u1_ = 1, v1_ = 1;
};

}  // namespace kv::ui
