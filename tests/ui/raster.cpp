/*
 * Draws a UI draw list into a picture on the CPU, saves pictures as PNG and counts the pixels that
 * stand out from a colour. Screen y grows upwards while image rows run downwards, so drawing and
 * counting both turn row sy into height - 1 - sy.
 */
#include "tests/ui/raster.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace kv::test {

namespace {
// Truncates to the nearest texel: u = 0.6 on a width of 4 gives column 2. The clamp keeps u = 1 on
// the last column. The image must not be empty, which Rasterise checks first.
Color Sample(const Image& image, float u, float v) {
  int x = std::clamp(static_cast<int>(u * static_cast<float>(image.width)), 0, image.width - 1);
  int y = std::clamp(static_cast<int>(v * static_cast<float>(image.height)), 0, image.height - 1);
  const std::uint8_t* p = &image.Rgba()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}
}  // namespace

Image Rasterise(const UiDrawList& list, int width, int height, Color background) {
  Image out(width, height, background);
  for (const UiQuad& q : list.quads) {
    PixelRect r = q.rect;
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    if (q.clipped) {
      x0 = std::max(x0, q.clip.x);
      y0 = std::max(y0, q.clip.y);
      x1 = std::min(x1, q.clip.x + q.clip.width);
      y1 = std::min(y1, q.clip.y + q.clip.height);
    }
    // Rounded, half-open ranges let quads that share an edge meet without overlap: 10.4 to 20.6
    // covers columns 10 to 20. A quad with no width or clipped away gives an empty range, so the
    // divisions below never see a zero size.
    int px0 = std::max(0, static_cast<int>(std::lround(x0))), px1 = std::min(width, static_cast<int>(std::lround(x1)));
    int py0 = std::max(0, static_cast<int>(std::lround(y0))), py1 = std::min(height, static_cast<int>(std::lround(y1)));
    for (int sy = py0; sy < py1; ++sy) {
      std::uint8_t* row = &out.Rgba()[static_cast<std::size_t>(height - 1 - sy) * static_cast<std::size_t>(width) * 4];
      for (int sx = px0; sx < px1; ++sx) {
        // Pixel centres; the quad's top edge shows v0.
        float tu = (static_cast<float>(sx) + 0.5f - r.x) / r.width;
        // Measured from the unclipped rectangle, so a clip cuts the image instead of squeezing it.
        float tv = (r.y + r.height - (static_cast<float>(sy) + 0.5f)) / r.height;
        Color c = q.color;
        if (q.image && !q.image->Empty()) {
          Color t = Sample(*q.image, q.u0 + (q.u1 - q.u0) * tu, q.v0 + (q.v1 - q.v0) * tv);
          c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
        }
        float a = Clamp01(c.a);
        std::uint8_t* d = row + static_cast<std::size_t>(sx) * 4;
        // Adding 0.5 rounds, as the cast truncates: white at a = 0.5 over black gives 128.
        auto blend = [a](std::uint8_t& dst, float src) {
          dst = static_cast<std::uint8_t>(Clamp01(src * a + (dst / 255.0f) * (1 - a)) * 255.0f + 0.5f);
        };
        blend(d[0], c.r);
        blend(d[1], c.g);
        blend(d[2], c.b);
        // Coverage adds up, so an opaque background stays opaque.
        d[3] = static_cast<std::uint8_t>(Clamp01(a + (d[3] / 255.0f) * (1 - a)) * 255.0f + 0.5f);
      }
    }
  }
  return out;
}

bool WritePng(const Image& image, const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  // Light compression: the pictures are for looking at, and this runs under
  // the sanitizers.
  stbi_write_png_compression_level = 1;
  // Filter 0 for every row spares stb from trying each filter. Both settings are globals and stay
  // set for later writes.
  stbi_write_force_png_filter = 0;
  return stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.Rgba().data(), image.width * 4) != 0;
}

int PixelsUnlike(const Image& image, const PixelRect& r, Color c) {
  int n = 0;
  for (int sy = static_cast<int>(r.y); sy < static_cast<int>(r.y + r.height); ++sy) {
    for (int sx = static_cast<int>(r.x); sx < static_cast<int>(r.x + r.width); ++sx) {
      Color p = image.Pixel(sx, image.height - 1 - sy);
      // Alpha is ignored. The limit is on the sum of the three differences, so 25 steps of 255 in
      // one channel still pass and 26 count.
      if (std::fabs(p.r - c.r) + std::fabs(p.g - c.g) + std::fabs(p.b - c.b) > 0.1f) ++n;
    }
  }
  return n;
}

}  // namespace kv::test
