#include "engine/render/procedural_texture.h"

#include <algorithm>
#include <cmath>

namespace kv {

ImageRef MakeStripes(int width, int height, Color a, Color b, int count, bool acrossWidth) {
  auto image = std::make_shared<Image>(width, height);
  count = std::max(count, 1);
  int span = acrossWidth ? width : height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int along = acrossWidth ? x : y;
      int band = along * count / std::max(span, 1);
      image->SetPixel(x, y, band % 2 == 0 ? a : b);
    }
  }
  return image;
}

ImageRef MakeChecker(int width, int height, int cell, Color a, Color b) {
  auto image = std::make_shared<Image>(width, height);
  cell = std::max(cell, 1);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image->SetPixel(x, y, ((x / cell + y / cell) % 2 == 0) ? a : b);
  return image;
}

ImageRef MakeSoftDot(int size) {
  auto image = std::make_shared<Image>(size, size, Color{1, 1, 1, 0});
  float centre = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float dx = (static_cast<float>(x) + 0.5f - centre) / centre;
      float dy = (static_cast<float>(y) + 0.5f - centre) / centre;
      float r = std::sqrt(dx * dx + dy * dy);
      float a = Clamp01(1 - r);
      image->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
    }
  }
  return image;
}

ImageRef MakeRing(int size, float width) {
  auto image = std::make_shared<Image>(size, size, Color{1, 1, 1, 0});
  float centre = static_cast<float>(size) * 0.5f;
  float half = std::max(width, 0.01f) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float dx = (static_cast<float>(x) + 0.5f - centre) / centre;
      float dy = (static_cast<float>(y) + 0.5f - centre) / centre;
      float r = std::sqrt(dx * dx + dy * dy);
      float a = Clamp01(1 - std::abs(r - (1 - half * 1.5f)) / half);
      image->SetPixel(x, y, {1, 1, 1, a * a});
    }
  }
  return image;
}

ImageRef MakeBallTexture(int width, int height, Color leather, Color laces) {
  auto image = std::make_shared<Image>(width, height, leather);
  int mid = width / 2;
  int seam = std::max(width / 64, 1);
  for (int y = 0; y < height; ++y) {
    float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    // Darker towards the tips, as worn leather is.
    float shade = 0.8f + 0.2f * std::sin(v * std::numbers::pi_v<float>);
    for (int x = 0; x < width; ++x) {
      Color c = image->Pixel(x, y);
      image->SetPixel(x, y, {c.r * shade, c.g * shade, c.b * shade, 1});
    }
    if (v > 0.3f && v < 0.7f) {
      for (int x = mid - seam; x <= mid + seam; ++x) image->SetPixel(x, y, laces);
      // Eight cross laces along the seam.
      float lace = (v - 0.3f) / 0.4f * 8;
      if (lace - std::floor(lace) < 0.35f) {
        int halfWidth = std::max(width / 24, 2);
        for (int x = mid - halfWidth; x <= mid + halfWidth; ++x) image->SetPixel(x, y, laces);
      }
    }
  }
  return image;
}

}  // namespace kv
