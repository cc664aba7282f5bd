/*
 * Computes small pictures pixel by pixel from formulas. Each function hands Image::Later a size, a
 * colour and a lambda that writes the pixels into the image it is given. The lambda runs after the
 * function has returned, so it captures its parameters by value.
 */
#include "engine/render/procedural_texture.h"

#include <algorithm>
#include <cmath>

namespace kv {

// Each is painted when it is first used (Image::Later): cheap to paint, so
// none is kept in the picture cache.

ImageRef MakeStripes(int width, int height, Color a, Color b, int count, bool acrossWidth) {
  count = std::max(count, 1);
  return Image::Later(width, height, {1, 1, 1, 1}, [a, b, count, acrossWidth](Image& image) {
    int span = acrossWidth ? image.width : image.height;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        int along = acrossWidth ? x : y;
        // Multiplying before dividing spreads the remainder: 100 pixels in 3 bands change at x =
        // 34 and x = 67, giving widths 34, 33 and 33.
        int band = along * count / std::max(span, 1);
        image.SetPixel(x, y, band % 2 == 0 ? a : b);
      }
    }
  });
}

ImageRef MakeChecker(int width, int height, int cell, Color a, Color b) {
  cell = std::max(cell, 1);
  return Image::Later(width, height, {1, 1, 1, 1}, [cell, a, b](Image& image) {
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) image.SetPixel(x, y, ((x / cell + y / cell) % 2 == 0) ? a : b);
  });
}

ImageRef MakeSoftDot(int size) {
  return Image::Later(size, size, {1, 1, 1, 0}, [size](Image& image) {
    float centre = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Measured in half-sizes from the centre: r is 1 at the middle of each side and more in
        // the corners, which the clamp makes clear.
        float dx = (static_cast<float>(x) + 0.5f - centre) / centre;
        float dy = (static_cast<float>(y) + 0.5f - centre) / centre;
        float r = std::sqrt(dx * dx + dy * dy);
        float a = Clamp01(1 - r);
        // Smoothstep, flat at both ends, so neither centre nor rim shows an edge: 0.25 becomes
        // about 0.16, 0.5 stays 0.5.
        image.SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
      }
    }
  });
}

ImageRef MakeRing(int size, float width) {
  return Image::Later(size, size, {1, 1, 1, 0}, [size, width](Image& image) {
    float centre = static_cast<float>(size) * 0.5f;
    float half = std::max(width, 0.01f) * 0.5f;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        float dx = (static_cast<float>(x) + 0.5f - centre) / centre;
        float dy = (static_cast<float>(y) + 0.5f - centre) / centre;
        float r = std::sqrt(dx * dx + dy * dy);
        // The peak sits 1.5 halves inside the rim, so the ring fades out before the border: width
        // 0.2 peaks at 0.85 and reaches zero at 0.75 and 0.95.
        float a = Clamp01(1 - std::abs(r - (1 - half * 1.5f)) / half);
        image.SetPixel(x, y, {1, 1, 1, a * a});
      }
    }
  });
}

ImageRef MakeBallTexture(int width, int height, Color leather, Color laces) {
  // The lambda does not capture leather: it darkens the pixels it finds, so it relies on the image
  // arriving filled.
  return Image::Later(width, height, leather, [laces](Image& image) {
    int width = image.width, height = image.height;
    int mid = width / 2;
    int seam = std::max(width / 64, 1);
    for (int y = 0; y < height; ++y) {
      float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
      // Darker towards the tips, as worn leather is.
      float shade = 0.8f + 0.2f * std::sin(v * std::numbers::pi_v<float>);
      for (int x = 0; x < width; ++x) {
        Color c = image.Pixel(x, y);
        image.SetPixel(x, y, {c.r * shade, c.g * shade, c.b * shade, 1});
      }
      if (v > 0.3f && v < 0.7f) {
        for (int x = mid - seam; x <= mid + seam; ++x) image.SetPixel(x, y, laces);
        // Eight cross laces along the seam.
        float lace = (v - 0.3f) / 0.4f * 8;
        // Each whole step of lace begins a cross lace, painted for its first 35%: at height 256 a
        // step is 12.8 rows, of which four or five are painted.
        if (lace - std::floor(lace) < 0.35f) {
          int halfWidth = std::max(width / 24, 2);
          for (int x = mid - halfWidth; x <= mid + halfWidth; ++x) image.SetPixel(x, y, laces);
        }
      }
    }
  });
}

}  // namespace kv
