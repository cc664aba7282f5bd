// A small line font for pictures painted in code: the field's yard
// numbers, the countdown, the end zone's lettering, the versus emblem. Each
// glyph is a few strokes (polylines) in a box one unit tall, so it paints
// crisply at any size with the Painter's stroke shape.
//
// It has the digits, the capital letters (lower case is drawn as capitals),
// the space and - : . / !; other characters take a space's room.
#pragma once

#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/render/painter.h"

namespace kv {

struct StrokeText {
  // Polylines in the painter's axes (pixels, y down).
  std::vector<std::vector<Vec2>> paths;
  float width = 0;   // from the origin to the end of the last glyph
  float stroke = 0;  // the line width the paths are meant for
};

// `text` set on one line whose glyphs are `height` pixels tall, including
// their strokes of `weight` × height; the line's top-left corner is
// `origin`, and glyphs stand `spacing` × height apart.
StrokeText LayOutStrokeText(std::string_view text, Vec2 origin, float height, float weight = 0.16f,
                            float spacing = 0.18f);

// The same text as a shape to fill or outline.
PaintShape StrokeTextShape(const StrokeText& text);

}  // namespace kv
