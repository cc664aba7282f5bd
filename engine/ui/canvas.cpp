#include "engine/ui/canvas.h"

#include <cmath>

namespace kv::ui {

float CanvasScaler::ScaleFor(const ScreenInfo& screen) const {
  if (mode_ == Mode::ConstantPixelSize) return scaleFactor_ > 0 ? scaleFactor_ : 1;
  if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screen.width <= 0 || screen.height <= 0) return 1;
  float w = static_cast<float>(screen.width) / referenceResolution_.x;
  float h = static_cast<float>(screen.height) / referenceResolution_.y;
  switch (match_) {
    case Match::Expand:
      return std::min(w, h);
    case Match::Shrink:
      return std::max(w, h);
    case Match::WidthOrHeight:
      break;
  }
  // Blending in log space keeps the blend symmetric: half way between a
  // screen twice as wide and one half as tall is the reference scale.
  return std::exp2(Lerp(std::log2(w), std::log2(h), matchWidthOrHeight_));
}

}  // namespace kv::ui
