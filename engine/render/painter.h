// Painting pictures in code: shapes with soft, anti-aliased edges laid over
// an Image, so the game's art (HUD pictures, badges, the crowd, the field's
// markings, the sky) is drawn when it is needed and no art file ships.
//
// Coordinates are the image's pixels, x to the right and y down from the
// top-left corner; a pixel's centre is at (x + 0.5, y + 0.5). A shape is a
// signed distance (negative inside) with a bounding box; a pixel takes the
// paint by how much of it the shape covers, so edges are smooth at any
// size. Painting composites over what is there (straight alpha).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/image.h"
#include "engine/math.h"

namespace kv {

struct PaintBox {
  Vec2 min, max;
};

class PaintShape {
 public:
  static PaintShape Rect(Vec2 min, Vec2 max, float cornerRadius = 0);
  static PaintShape Circle(Vec2 centre, float radius);
  static PaintShape Ellipse(Vec2 centre, Vec2 radii);
  // A closed polygon; its inside is where the edges wind round (either way).
  static PaintShape Polygon(std::vector<Vec2> points);
  // Lines of that width along each path (round ends and joints): a glyph,
  // an arrow's shaft, a lace.
  static PaintShape Strokes(std::vector<std::vector<Vec2>> paths, float width);

  // Signed distance in pixels from p to the shape's edge; negative inside.
  float Distance(Vec2 p) const;
  PaintBox Bounds() const;
  // The same shape measuring its distance only to the edges within
  // `reach` of the box: exact for every point of the box whose distance is
  // within `reach`, and beyond `reach` for the others (painting a tile
  // needs no more).
  PaintShape Near(PaintBox box, float reach) const;

 private:
  enum class Kind { Rect, Ellipse, Polygon, Strokes };
  struct Segment {
    Vec2 a, b;
  };
  Kind kind_ = Kind::Rect;
  Vec2 a_, b_;         // rect min/max, ellipse centre/radii
  float radius_ = 0;   // rect corner radius, stroke half-width
  // Polygon edges or stroke segments; the polygon's inside is found from
  // all of them, its distance from `near_` (every one unless narrowed).
  std::shared_ptr<const std::vector<Segment>> segments_;
  std::vector<Segment> near_;
  bool narrowed_ = false;
  PaintBox bounds_;
};

// What colour goes where: plain, or a gradient from `from` (colour a) to
// `to` (colour b), along the line between them or outwards from `from`.
struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  Color a{1, 1, 1, 1}, b{1, 1, 1, 1};
  Vec2 from, to;

  static Paint Solid(Color c) { return {Kind::Solid, c, c, {}, {}}; }
  static Paint Linear(Vec2 from, Color a, Vec2 to, Color b) { return {Kind::Linear, a, b, from, to}; }
  // a at `centre`, b at `radius` and beyond.
  static Paint Radial(Vec2 centre, float radius, Color a, Color b) {
    return {Kind::Radial, a, b, centre, {centre.x + radius, centre.y}};
  }
  Color At(Vec2 p) const;
};

class Painter {
 public:
  explicit Painter(Image& image) : image_(image) {}

  // The inside of the shape; `soft` widens the edge's blur, in pixels.
  void Fill(const PaintShape& shape, const Paint& paint, float soft = 1);
  // A band of `width` centred on the shape's edge.
  void Outline(const PaintShape& shape, float width, const Paint& paint);
  // A halo outside the shape fading out over `radius` pixels (shadows,
  // glows); the inside is covered too.
  void Glow(const PaintShape& shape, float radius, Color color);
  // Multiplies every pixel's colour by value noise of that cell size (in
  // pixels) between `low` and 1: grain for grass and leather.
  void Grain(float cell, float low, std::uint32_t seed);

 private:
  // Lays the paint over the box, each pixel covered by `coverage` of its
  // signed distance to the shape's edge; beyond `reach` the coverage no
  // longer changes.
  template <typename CoverageOf>
  void Cover(const PaintShape& shape, PaintBox box, float reach, const Paint& paint, CoverageOf coverage);

  Image& image_;
};

// Smooth value noise in 0..1 at p (a lattice of cell 1), the same for the
// same seed on any machine; wraps every `period` cells when period > 0, so
// a texture made from it tiles.
float ValueNoise(Vec2 p, std::uint32_t seed, int period = 0);
// A hash of integers to 0..1, for scattering things in a picture.
float HashUnit(std::uint32_t a, std::uint32_t b, std::uint32_t seed);

}  // namespace kv
