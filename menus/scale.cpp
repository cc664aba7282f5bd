/*
 * Measures a screen against a fixed reference size and derives the picture suffix, density and
 * quality from that single ratio.
 */
#include "menus/scale.h"

#include <utility>

namespace kv {

namespace {
constexpr float kReferenceLong = 480;
constexpr float kReferenceShort = 320;
constexpr float kWideAspect = 1.5f;
}  // namespace

ScreenScale GetScale(int width, int height, bool portrait) {
  ScreenScale out;
  if (width <= 0 || height <= 0) return out;
  float along = static_cast<float>(width), across = static_cast<float>(height);
  if (portrait) std::swap(along, across);
  // For 1136 x 640 the ratio is 1.775, above 1.5, so the scale is 640 / 320 = 2, which still gets
  // "@2x".
  out.scale = along / across > kWideAspect ? across / kReferenceShort : along / kReferenceLong;
  if (out.scale <= 1) {
    out.suffix = "";
    out.suffixInteger = 1;
  } else if (out.scale <= 2) {
    out.suffix = "@2x";
    out.suffixInteger = 2;
  } else {
    out.suffix = "@2x~ipad";
    out.suffixInteger = 4;
  }
  out.quality = out.scale <= 1 ? 1 : 5;
  return out;
}

}  // namespace kv
