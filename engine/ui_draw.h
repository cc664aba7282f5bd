// What the screen-space UI asks the renderer to draw over the 3D scene:
// textured, tinted quads in screen pixels, back to front. The UI toolkit
// fills it before each frame is shown; the renderer only reads it.
#pragma once

#include <memory>
#include <vector>

#include "engine/image.h"
#include "engine/math.h"

namespace kv {

struct PixelRect {
  // Pixels, origin at the bottom-left corner of the screen.
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

struct UiQuad {
  PixelRect rect;
  // The part of the image to show, 0..1, v = 0 at the image's top row.
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  // Multiplies the image (premultiplied by nothing: straight alpha).
  Color color;
  // Null: a plain quad of `color`.
  std::shared_ptr<const Image> image;
  // Degrees anticlockwise on the screen about the rectangle's centre (an
  // image whose node is rolled: the wind arrow).
  float rotation = 0;
  // Drawing is cut to this rectangle when `clipped` (scroll areas, masks).
  bool clipped = false;
  PixelRect clip;
};

struct UiDrawList {
  std::vector<UiQuad> quads;
  void Clear() { quads.clear(); }
};

}  // namespace kv
