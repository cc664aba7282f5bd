// A picture in memory: 8-bit RGBA, row 0 at the top. Textures are made from
// these (procedural art, glyph atlases, screenshots), so nothing but the
// renderer ever needs to know about GPU textures.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"

namespace kv {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  // Bumped by whoever changes the pixels, so the renderer uploads again.
  std::uint64_t version = 0;

  Image() = default;
  Image(int w, int h, Color fill = {1, 1, 1, 1});

  bool Empty() const { return width <= 0 || height <= 0; }
  Color Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  void Touch() { ++version; }
};

using ImageRef = std::shared_ptr<Image>;

}  // namespace kv
