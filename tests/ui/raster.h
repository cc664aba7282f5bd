// A small CPU rasteriser of the UI draw list, so the UI's pictures can be
// checked (and looked at as PNGs) without a GPU or a window.
#pragma once

#include <filesystem>

#include "engine/image.h"
#include "engine/ui_draw.h"

namespace kv::test {

// Draws the quads back to front over `background`, nearest texel, straight
// alpha blending, honouring each quad's clip. Row 0 of the result is the top
// of the screen, as in every kv::Image.
Image Rasterise(const UiDrawList& list, int width, int height, Color background = {0, 0, 0, 1});

bool WritePng(const Image& image, const std::filesystem::path& path);

// Pixels in a screen rectangle (bottom-left origin) that differ from `c`.
int PixelsUnlike(const Image& image, const PixelRect& screenRect, Color c);

}  // namespace kv::test
