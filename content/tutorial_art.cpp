#include "content/tutorial_art.h"

#include "engine/render/painter.h"

namespace kv {

namespace {

const Color kGlove{1, 1, 1, 1};
const Color kGloveShade{0.82f, 0.86f, 0.93f, 1};
const Color kRim{0.05f, 0.08f, 0.2f, 1};

}  // namespace

// Drawn on a 48 × 60 grid at twice its size: the index finger up, the
// other three folded on the palm, the thumb along its left side.
ImageRef PaintTutorialHand() {
  constexpr float kScale = 2;
  return Image::Later(96, 120, Color{1, 1, 1, 0}, [](Image& image) {
    Painter painter(image);
    auto v = [](float x, float y) { return Vec2{x * kScale, y * kScale}; };
    auto l = [](float length) { return length * kScale; };
    const std::vector<PaintShape> parts = {
        PaintShape::Rect(v(15, 3), v(25, 32), l(5)),         // the index finger
        PaintShape::Rect(v(11, 24), v(41, 56), l(9)),        // the palm
        PaintShape::Rect(v(24, 22), v(32, 34), l(4)),        // folded fingers
        PaintShape::Rect(v(31, 24), v(38, 36), l(3.5f)),
        PaintShape::Rect(v(36, 28), v(42, 39), l(3)),
        PaintShape::Strokes({{v(12, 44), v(6, 33), v(5, 27)}}, l(6.5f)),  // the thumb
    };
    for (const PaintShape& p : parts) painter.Glow(p, l(3), {0, 0, 0, 0.35f});
    for (const PaintShape& p : parts) painter.Outline(p, l(2.6f), Paint::Solid(kRim));
    for (const PaintShape& p : parts) {
      painter.Fill(p, Paint::Linear(v(0, 4), kGlove, v(0, 56), kGloveShade));
    }
    // The knuckles' creases and the cuff.
    painter.Fill(PaintShape::Strokes({{v(25, 34), v(37, 36)}, {v(16, 20), v(23, 20)}}, l(0.9f)),
                 Paint::Solid({0.55f, 0.6f, 0.72f, 1}));
    painter.Fill(PaintShape::Rect(v(13, 52), v(39, 58), l(2)), Paint::Solid({1, 0.78f, 0.18f, 1}));
  });
}

ImageRef PaintSwipeSign() {
  return Image::Later(96, 96, Color{1, 1, 1, 0}, [](Image& image) {
    Painter painter(image);
    const Paint gold = Paint::Linear({0, 88}, {1, 0.78f, 0.18f, 1}, {0, 8}, {1, 1, 0.85f, 1});
    painter.Fill(PaintShape::Strokes({{{48, 78}, {48, 26}}}, 10), gold);
    painter.Fill(PaintShape::Polygon({{48, 6}, {70, 34}, {26, 34}}), gold);
    painter.Fill(PaintShape::Circle({48, 82}, 9), Paint::Solid({1, 1, 1, 1}));
    painter.Outline(PaintShape::Circle({48, 82}, 9), 2, Paint::Solid(kRim));
  });
}

}  // namespace kv
