#include "content/boost_art.h"

#include <utility>

#include "engine/render/painter.h"

namespace kv {

namespace {

constexpr float kPictureSize = 64;

// A point of the picture given in -0.5..0.5 with y up, in its pixels.
Vec2 At(float x, float y) { return {(x + 0.5f) * kPictureSize, (0.5f - y) * kPictureSize}; }
float Across(float length) { return length * kPictureSize; }

// A blank picture of the boosts' size that `paint` paints when it is
// first drawn.
ImageRef Later(Image::PaintFn paint) {
  auto size = static_cast<int>(kPictureSize);
  return Image::Later(size, size, Color{1, 1, 1, 0}, std::move(paint));
}

// The sign, white on its badge: wind lines struck through, an
// arrow up, a flame.
void PaintSign(Painter& painter, BoostSign sign) {
  const Paint white = Paint::Solid({1, 1, 1, 1});
  switch (sign) {
    case BoostSign::NoWind:
      painter.Fill(PaintShape::Strokes({{At(-0.22f, 0.12f), At(0.22f, 0.12f)}, {At(-0.22f, -0.04f), At(0.14f, -0.04f)}},
                                       Across(0.09f)),
                   white);
      painter.Fill(PaintShape::Strokes({{At(-0.24f, -0.26f), At(0.24f, 0.28f)}}, Across(0.08f)), white);
      return;
    case BoostSign::Power:
      painter.Fill(PaintShape::Polygon({At(0, 0.3f), At(-0.22f, 0.04f), At(0.22f, 0.04f)}), white);
      painter.Fill(PaintShape::Rect(At(-0.08f, 0.05f), At(0.08f, -0.28f)), white);
      return;
    case BoostSign::Flame:
      painter.Fill(PaintShape::Circle(At(0, -0.1f), Across(0.17f)), white);
      painter.Fill(PaintShape::Polygon({At(0.02f, 0.32f), At(-0.17f, -0.1f), At(0.17f, -0.1f)}), white);
      return;
  }
}

}  // namespace

ImageRef PaintBoostBadge(BoostSign sign, Color colour) {
  return Later([sign, colour](Image& image) {
    Painter painter(image);
    painter.Fill(PaintShape::Circle(At(0, 0), Across(0.47f)), Paint::Solid({1, 1, 1, 1}));
    painter.Fill(PaintShape::Circle(At(0, 0), Across(0.41f)),
                 Paint::Solid({colour.r * 0.8f, colour.g * 0.8f, colour.b * 0.8f, 1}));
    PaintSign(painter, sign);
  });
}

ImageRef PaintBoostCross() {
  return Later([](Image& image) {
    Painter(image).Fill(
        PaintShape::Strokes({{At(-0.4f, -0.4f), At(0.4f, 0.4f)}, {At(-0.4f, 0.4f), At(0.4f, -0.4f)}}, Across(0.14f)),
        Paint::Solid({1, 1, 1, 1}));
  });
}

}  // namespace kv
