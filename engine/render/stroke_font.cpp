/*
 * Turns a line of text into polylines for the painter. GlyphOf gives each character's strokes in a
 * box one unit tall, with curves flattened to points by Arc and joined to straight runs by Then.
 * LayOutStrokeText scales and shifts those points into pixels while a pen position moves right,
 * and StrokeTextShape hands the paths and their line width on together.
 */
#include "engine/render/stroke_font.h"

#include <cmath>

namespace kv {

namespace {

using Path = std::vector<Vec2>;

struct Glyph {
  float width = 0.6f;
  std::vector<Path> strokes;
};

// An arc of the ellipse round `c`, from angle a0 to a1 in degrees (0 to
// the right, 90 downwards, as the glyph box's y runs).
Path Arc(Vec2 c, Vec2 r, float a0, float a1, Path lead = {}, int steps = 0) {
  // One segment per 12 degrees, at least four: a full circle gets 30 segments, so 31 points with
  // the first repeated at the end.
  if (steps <= 0) steps = std::max(4, static_cast<int>(std::abs(a1 - a0) / 12));
  for (int i = 0; i <= steps; ++i) {
    // Angles may pass 360 or run downwards. C goes from 320 down to 40, round the left side, which
    // leaves its right side open.
    float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)) * kDegToRad;
    lead.push_back({c.x + r.x * std::cos(a), c.y + r.y * std::sin(a)});
  }
  return lead;
}

// Continues the same polyline, so the last point of the arc is joined to the first added point by
// a straight line.
Path Then(Path path, std::initializer_list<Vec2> more) {
  path.insert(path.end(), more);
  return path;
}

Glyph GlyphOf(char ch) {
  switch (ch) {
    case '0': return {0.6f, {Arc({0.3f, 0.5f}, {0.3f, 0.5f}, 0, 360)}};
    case '1': return {0.36f, {{{0.04f, 0.2f}, {0.3f, 0}, {0.3f, 1}}}};
    case '2':
      return {0.6f, {Then(Arc({0.3f, 0.29f}, {0.29f, 0.29f}, 190, 380), {{0.02f, 1}, {0.62f, 1}})}};
    case '3':
      return {0.6f, {Arc({0.29f, 0.25f}, {0.26f, 0.25f}, 205, 450),
                     Arc({0.3f, 0.73f}, {0.29f, 0.27f}, 270, 515)}};
    case '4': return {0.62f, {{{0.46f, 1}, {0.46f, 0}, {0, 0.7f}, {0.64f, 0.7f}}}};
    case '5':
      return {0.6f, {Path{{0.56f, 0}, {0.1f, 0}, {0.05f, 0.46f}},
                     Arc({0.3f, 0.68f}, {0.3f, 0.32f}, 228, 505)}};
    case '6':
      // The tail starts at angle 180 of the larger ellipse, (0, 0.68), which is the leftmost point
      // of the bowl, so the two strokes touch.
      return {0.6f, {Arc({0.3f, 0.68f}, {0.3f, 0.32f}, 0, 360), Arc({0.66f, 0.68f}, {0.66f, 0.68f}, 180, 248)}};
    case '7': return {0.6f, {{{0, 0}, {0.6f, 0}, {0.18f, 1}}}};
    case '8':
      return {0.6f, {Arc({0.3f, 0.25f}, {0.25f, 0.25f}, 0, 360), Arc({0.3f, 0.73f}, {0.3f, 0.27f}, 0, 360)}};
    case '9':
      return {0.6f, {Arc({0.3f, 0.32f}, {0.3f, 0.32f}, 0, 360), Arc({-0.06f, 0.32f}, {0.66f, 0.68f}, 0, 68)}};
    case 'A': return {0.68f, {{{0, 1}, {0.34f, 0}, {0.68f, 1}}, {{0.12f, 0.66f}, {0.56f, 0.66f}}}};
    case 'B':
      return {0.6f, {{{0, 0}, {0, 1}},
                     Then(Arc({0.34f, 0.24f}, {0.24f, 0.24f}, 270, 450, {{0, 0}}), {{0, 0.48f}}),
                     Then(Arc({0.36f, 0.74f}, {0.26f, 0.26f}, 270, 450, {{0, 0.48f}}), {{0, 1}})}};
    case 'C': return {0.64f, {Arc({0.37f, 0.5f}, {0.37f, 0.5f}, 320, 40)}};
    case 'D':
      return {0.66f, {Then(Arc({0.22f, 0.5f}, {0.44f, 0.5f}, 270, 450, {{0, 0}}), {{0, 1}, {0, 0}})}};
    case 'E': return {0.56f, {{{0.56f, 0}, {0, 0}, {0, 1}, {0.56f, 1}}, {{0, 0.5f}, {0.46f, 0.5f}}}};
    case 'F': return {0.54f, {{{0.54f, 0}, {0, 0}, {0, 1}}, {{0, 0.5f}, {0.44f, 0.5f}}}};
    case 'G':
      return {0.68f, {Then(Arc({0.37f, 0.5f}, {0.37f, 0.5f}, 320, 45), {{0.68f, 0.58f}, {0.4f, 0.58f}})}};
    case 'H': return {0.62f, {{{0, 0}, {0, 1}}, {{0.62f, 0}, {0.62f, 1}}, {{0, 0.5f}, {0.62f, 0.5f}}}};
    case 'I': return {0.0f, {{{0, 0}, {0, 1}}}};
    case 'J': return {0.48f, {Arc({0.24f, 0.74f}, {0.24f, 0.26f}, 0, 180, {{0.48f, 0}})}};
    case 'K': return {0.6f, {{{0, 0}, {0, 1}}, {{0.6f, 0}, {0, 0.6f}}, {{0.2f, 0.44f}, {0.62f, 1}}}};
    case 'L': return {0.52f, {{{0, 0}, {0, 1}, {0.52f, 1}}}};
    case 'M': return {0.74f, {{{0, 1}, {0, 0}, {0.37f, 0.66f}, {0.74f, 0}, {0.74f, 1}}}};
    case 'N': return {0.62f, {{{0, 1}, {0, 0}, {0.62f, 1}, {0.62f, 0}}}};
    case 'O': return {0.74f, {Arc({0.37f, 0.5f}, {0.37f, 0.5f}, 0, 360)}};
    case 'P':
      return {0.58f, {Then(Arc({0.32f, 0.26f}, {0.26f, 0.26f}, 270, 450, {{0, 1}, {0, 0}}), {{0, 0.52f}})}};
    case 'Q':
      return {0.76f, {Arc({0.37f, 0.5f}, {0.37f, 0.5f}, 0, 360), {{0.46f, 0.7f}, {0.78f, 1.02f}}}};
    case 'R':
      return {0.6f, {Then(Arc({0.32f, 0.26f}, {0.26f, 0.26f}, 270, 450, {{0, 1}, {0, 0}}), {{0, 0.52f}}),
                     {{0.3f, 0.52f}, {0.62f, 1}}}};
    case 'S':
      // Both arcs meet at (0.3, 0.52); changing one centre or radius without the other splits the
      // letter.
      return {0.6f, {Arc({0.3f, 0.26f}, {0.27f, 0.26f}, 330, 90),
                     Arc({0.3f, 0.76f}, {0.3f, 0.24f}, -90, 150)}};
    case 'T': return {0.64f, {{{0, 0}, {0.64f, 0}}, {{0.32f, 0}, {0.32f, 1}}}};
    case 'U': return {0.6f, {Then(Arc({0.3f, 0.68f}, {0.3f, 0.32f}, 180, 0, {{0, 0}}), {{0.6f, 0}})}};
    case 'V': return {0.66f, {{{0, 0}, {0.33f, 1}, {0.66f, 0}}}};
    case 'W': return {0.88f, {{{0, 0}, {0.2f, 1}, {0.44f, 0.28f}, {0.68f, 1}, {0.88f, 0}}}};
    case 'X': return {0.62f, {{{0, 0}, {0.62f, 1}}, {{0.62f, 0}, {0, 1}}}};
    case 'Y': return {0.64f, {{{0, 0}, {0.32f, 0.5f}, {0.64f, 0}}, {{0.32f, 0.5f}, {0.32f, 1}}}};
    case 'Z': return {0.6f, {{{0, 0}, {0.6f, 0}, {0, 1}, {0.6f, 1}}}};
    case '-': return {0.4f, {{{0.02f, 0.56f}, {0.38f, 0.56f}}}};
    // Dots are paths of a single point, so code that walks the paths cannot count on a segment.
    case ':': return {0.0f, {{{0, 0.3f}}, {{0, 0.9f}}}};
    case '.': return {0.0f, {{{0, 1}}}};
    case '!': return {0.0f, {{{0, 0}, {0, 0.66f}}, {{0, 1}}}};
    case '/': return {0.5f, {{{0.5f, 0}, {0, 1}}}};
    default: return {0.45f, {}};
  }
}

}  // namespace

StrokeText LayOutStrokeText(std::string_view text, Vec2 origin, float height, float weight, float spacing) {
  StrokeText out;
  // At height 100 and weight 0.16 the stroke is 16, half is 8 and the scale 84: centre lines run
  // from y 8 to 92, and the ink fills 0 to 100.
  out.stroke = weight * height;
  float half = out.stroke * 0.5f;
  // The glyph box's unit height maps inside the line, so strokes end at its edges.
  float scale = std::max(height - out.stroke, 1e-3f);
  float x = origin.x;
  bool first = true;
  for (char raw : text) {
    // Works byte by byte, so a UTF-8 character of several bytes takes a space's room for each
    // byte.
    char ch = (raw >= 'a' && raw <= 'z') ? static_cast<char>(raw - 'a' + 'A') : raw;
    Glyph glyph = GlyphOf(ch);
    // The gap goes only between glyphs, so empty text has width 0.
    if (!first) x += spacing * height;
    first = false;
    for (const Path& stroke : glyph.strokes) {
      Path placed;
      placed.reserve(stroke.size());
      for (Vec2 p : stroke) placed.push_back({x + half + p.x * scale, origin.y + half + p.y * scale});
      out.paths.push_back(std::move(placed));
    }
    x += glyph.width * scale + out.stroke;
  }
  // Some strokes reach slightly past their glyph's width, as the tail of Q does (0.78 against
  // 0.76), so ink can overhang this.
  out.width = x - origin.x;
  return out;
}

PaintShape StrokeTextShape(const StrokeText& text) { return PaintShape::Strokes(text.paths, text.stroke); }

}  // namespace kv
