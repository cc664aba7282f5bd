#include "match/versus_ball.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

constexpr int kWidth = 96, kHeight = 64;
constexpr float kPi = 3.14159265f;

}  // namespace

ImageRef VersusBallPicture(const ImageRef& surface) {
  return Image::Later(kWidth, kHeight, {0, 0, 0, 0}, [surface](Image& image) {
    const float cx = (kWidth - 1) / 2.0f, cy = (kHeight - 1) / 2.0f;
    const float rx = kWidth / 2.0f - 2, ry = kHeight / 2.0f - 4;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const float nx = (x - cx) / rx, ny = (cy - y) / ry;
        // A football's outline: an ellipse pinched towards the tips.
        const float pinch = 1 - 0.25f * nx * nx;
        const float across = ny / pinch;
        const float d = nx * nx + across * across;
        if (d >= 1) continue;
        Color c{0.5f, 0.3f, 0.15f, 1};
        if (surface && !surface->Empty()) {
          // Tip to tip along x; round the ball over the half in view.
          const float v = (nx + 1) / 2;
          const float around = std::asin(std::clamp(across / std::sqrt(std::max(1e-4f, 1 - nx * nx)), -1.0f, 1.0f));
          const float u = around / kPi + 0.5f;
          const int tx = std::clamp(static_cast<int>(u * 0.5f * surface->width), 0, surface->width - 1);
          const int ty = std::clamp(static_cast<int>(v * surface->height), 0, surface->height - 1);
          c = surface->Pixel(tx, ty);
        }
        // Round: lit from the upper left.
        const float z = std::sqrt(std::max(0.0f, 1 - d));
        const float light = std::clamp(0.45f + 0.55f * z + 0.2f * (-nx * 0.4f + across * 0.6f), 0.0f, 1.3f);
        c = {std::min(1.0f, c.r * light), std::min(1.0f, c.g * light), std::min(1.0f, c.b * light), 1};
        // The laces: a seam along the top with stitches across it.
        const float seam = std::abs(across - 0.45f);
        const bool lace = std::abs(nx) < 0.34f && ((seam < 0.05f) || (seam < 0.16f && (x % 6) < 2));
        if (lace) c = {0.95f, 0.95f, 0.92f, 1};
        // A soft edge.
        c.a = std::clamp((1 - d) * 12, 0.0f, 1.0f);
        image.SetPixel(x, y, c);
      }
    }
  });
}

}  // namespace kv
