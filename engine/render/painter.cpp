/*
 * Paints antialiased shapes, glows and noise into an 8-bit RGBA image on the CPU. A PaintShape
 * answers how far a point is from its edge, negative inside; Fill, Outline and Glow each turn that
 * distance into a coverage and hand it to Cover. Cover walks the affected pixels in tiles, asks
 * the Paint for colours and blends rows over what is already there, so later calls lie on top of
 * earlier ones. Grain instead darkens the existing pixels with ValueNoise, which draws its lattice
 * values from HashUnit.
 */
#include "engine/render/painter.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 pa = p - a, ba = b - a;
  float len = Dot2(ba, ba);
  // h is the nearest point's place along the segment, held to its ends. From (0, 0) to (10, 0),
  // the point (13, 4) gives 1.3, held to 1, so the distance is 5. A zero-length segment measures
  // to its single point.
  float h = len > 1e-12f ? std::clamp(Dot2(pa, ba) / len, 0.0f, 1.0f) : 0;
  return Length(pa - ba * h);
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255 + 0.5f); }

// Each step can be undone, so different inputs never collide here. Zero maps to zero.
std::uint32_t Mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

}  // namespace

PaintShape PaintShape::Rect(Vec2 min, Vec2 max, float cornerRadius) {
  PaintShape s;
  s.kind_ = Kind::Rect;
  s.a_ = min;
  s.b_ = max;
  // Corners cannot exceed half the shorter side: a 100 by 20 rectangle asked for radius 30 gets
  // 10. The inner max keeps clamp's upper bound from falling below its lower one when min and max
  // are swapped.
  float limit = std::min(max.x - min.x, max.y - min.y) * 0.5f;
  s.radius_ = std::clamp(cornerRadius, 0.0f, std::max(limit, 0.0f));
  return s;
}

PaintShape PaintShape::Circle(Vec2 centre, float radius) { return Ellipse(centre, {radius, radius}); }

PaintShape PaintShape::Ellipse(Vec2 centre, Vec2 radii) {
  PaintShape s;
  s.kind_ = Kind::Ellipse;
  s.a_ = centre;
  // The floor keeps Distance from dividing by a zero radius.
  s.b_ = {std::max(radii.x, 1e-3f), std::max(radii.y, 1e-3f)};
  return s;
}

PaintShape PaintShape::Polygon(std::vector<Vec2> points) {
  PaintShape s;
  s.kind_ = Kind::Polygon;
  auto segments = std::make_shared<std::vector<Segment>>();
  // j trails i and starts at the last point, so the outline closes itself: three points give the
  // edges 2-0, 0-1 and 1-2.
  for (std::size_t i = 0, j = points.size() > 0 ? points.size() - 1 : 0; i < points.size(); j = i++) {
    segments->push_back({points[j], points[i]});
  }
  s.segments_ = std::move(segments);
  // Starts inside out so that the first point sets both corners. With no points it stays inverted,
  // which Cover sees as an empty range; 1e9 still fits the int it is converted to.
  s.bounds_ = {{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (Vec2 q : points) {
    s.bounds_.min = {std::min(s.bounds_.min.x, q.x), std::min(s.bounds_.min.y, q.y)};
    s.bounds_.max = {std::max(s.bounds_.max.x, q.x), std::max(s.bounds_.max.y, q.y)};
  }
  // Fewer than three points enclose nothing; the empty list makes Distance report 1e9, so nothing
  // is painted.
  if (points.size() < 3) s.segments_ = std::make_shared<std::vector<Segment>>();
  return s;
}

PaintShape PaintShape::Strokes(std::vector<std::vector<Vec2>> paths, float width) {
  PaintShape s;
  s.kind_ = Kind::Strokes;
  s.radius_ = std::max(width, 0.0f) * 0.5f;
  auto segments = std::make_shared<std::vector<Segment>>();
  s.bounds_ = {{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (const std::vector<Vec2>& path : paths) {
    // A lone point becomes a zero-length segment, which draws as a round dot as wide as the
    // stroke.
    if (path.size() == 1) segments->push_back({path[0], path[0]});
    for (std::size_t i = 1; i < path.size(); ++i) segments->push_back({path[i - 1], path[i]});
    for (Vec2 q : path) {
      s.bounds_.min = {std::min(s.bounds_.min.x, q.x), std::min(s.bounds_.min.y, q.y)};
      s.bounds_.max = {std::max(s.bounds_.max.x, q.x), std::max(s.bounds_.max.y, q.y)};
    }
  }
  s.bounds_.min -= Vec2{s.radius_, s.radius_};
  s.bounds_.max += Vec2{s.radius_, s.radius_};
  s.segments_ = std::move(segments);
  return s;
}

float PaintShape::Distance(Vec2 p) const {
  switch (kind_) {
    case Kind::Rect: {
      Vec2 c = (a_ + b_) * 0.5f, h = (b_ - a_) * 0.5f;
      // Measured against the rectangle shrunk by the corner radius, which is subtracted again at
      // the end. For (0, 0) to (10, 10) with radius 2, the point (13, 5) gives q.x = 5 and a
      // distance of 3; the centre gives -5.
      Vec2 q{std::abs(p.x - c.x) - (h.x - radius_), std::abs(p.y - c.y) - (h.y - radius_)};
      Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
      return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius_;
    }
    case Kind::Ellipse: {
      // A close estimate that is exact on the axes and good enough for an edge.
      Vec2 q = p - a_;
      Vec2 k0v{q.x / b_.x, q.y / b_.y}, k1v{q.x / (b_.x * b_.x), q.y / (b_.y * b_.y)};
      float k0 = Length(k0v), k1 = Length(k1v);
      // At the centre the formula below would be 0 / 0; the nearest edge is the smaller radius
      // away.
      if (k1 < 1e-9f) return -std::min(b_.x, b_.y);
      return k0 * (k0 - 1) / k1;
    }
    case Kind::Polygon: {
      const std::vector<Segment>& all = *segments_;
      if (all.empty()) return 1e9f;
      float d = 1e9f;
      for (const Segment& s : narrowed_ ? near_ : all) d = std::min(d, SegmentDistance(p, s.a, s.b));
      // Crossings of the ray to the right, counted with their direction.
      int winding = 0;
      // Uses every edge even when narrowed: an edge far to the right still decides whether the
      // point is inside, though it is too far to matter for the distance.
      for (const Segment& s : all) {
        // One end is inclusive and the other exclusive, so a vertex level with the point is not
        // counted twice. Horizontal edges match neither test, which also keeps the division below
        // from hitting zero.
        bool up = s.a.y <= p.y && s.b.y > p.y;
        bool down = s.a.y > p.y && s.b.y <= p.y;
        if (up || down) {
          float x = s.a.x + (p.y - s.a.y) / (s.b.y - s.a.y) * (s.b.x - s.a.x);
          if (x > p.x) winding += up ? 1 : -1;
        }
      }
      // Any nonzero count is inside, so the points may run clockwise or anticlockwise.
      return winding != 0 ? -d : d;
    }
    case Kind::Strokes: {
      float d = 1e9f;
      // Taking the minimum over the segments merges them into one shape with round caps and
      // joints, so a translucent stroke does not darken where it crosses itself.
      for (const Segment& s : narrowed_ ? near_ : *segments_) d = std::min(d, SegmentDistance(p, s.a, s.b));
      return d - radius_;
    }
  }
  return 1e9f;
}

PaintBox PaintShape::Bounds() const {
  switch (kind_) {
    case Kind::Rect:
      return {a_, b_};
    case Kind::Ellipse:
      return {a_ - b_, a_ + b_};
    case Kind::Polygon:
    case Kind::Strokes:
      return bounds_;
  }
  return {};
}

// The copy gives exact distances just for points in the box and up to reach from the edge; further
// out the value may be too large, though a polygon's sign stays right. Filtering starts from the
// full list, so narrowing a narrowed shape is fine.
PaintShape PaintShape::Near(PaintBox box, float reach) const {
  if (kind_ != Kind::Polygon && kind_ != Kind::Strokes) return *this;
  PaintShape s = *this;
  s.narrowed_ = true;
  s.near_.clear();
  // A segment matters when some point of the box is within reach of it
  // (of its stroke's edge): its own box, grown, meets the box.
  float grow = reach + radius_;
  for (const Segment& seg : *segments_) {
    Vec2 lo{std::min(seg.a.x, seg.b.x) - grow, std::min(seg.a.y, seg.b.y) - grow};
    Vec2 hi{std::max(seg.a.x, seg.b.x) + grow, std::max(seg.a.y, seg.b.y) + grow};
    if (hi.x < box.min.x || lo.x > box.max.x || hi.y < box.min.y || lo.y > box.max.y) continue;
    s.near_.push_back(seg);
  }
  return s;
}

Color Paint::At(Vec2 p) const {
  if (kind == Kind::Solid) return a;
  float t = 0;
  if (kind == Kind::Linear) {
    Vec2 d = to - from;
    float len = Dot2(d, d);
    // Projects the point on the line between the ends: from (0, 0) to (10, 0), the point (4, 7)
    // gives 40 / 100 = 0.4. Coinciding ends give colour a here, but b in the radial case.
    t = len > 1e-12f ? Dot2(p - from, d) / len : 0;
  } else {
    float r = Length(to - from);
    t = r > 1e-6f ? Length(p - from) / r : 1;
  }
  t = Clamp01(t);
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

namespace {

// Also the capacity of the row buffers, so BlendRow must never get a longer count.
constexpr int kTile = 16;

// The colours of up to a tile's row of pixels, channel by channel.
struct RowColors {
  float r[kTile], g[kTile], b[kTile], a[kTile];
};

// Lays the colours over `count` pixels of a row, pixel i at coverage[i],
// straight alpha. The arithmetic, and its order, fixes every picture's
// bytes: change it and every painted picture changes (bench/startup's
// picture_hashes shows which). An uncovered pixel keeps its bytes.
inline void BlendRow(std::uint8_t* __restrict px, int count, const RowColors& colors, const float* __restrict coverage) {
  for (int i = 0; i < count; ++i) {
    std::uint8_t* p = px + i * 4;
    float sa = Clamp01(colors.a[i] * coverage[i]);
    float da = static_cast<float>(p[3]) / 255;
    float keep = 1 - sa;
    float outA = sa + da * keep;
    float dr = static_cast<float>(p[0]) / 255, dg = static_cast<float>(p[1]) / 255, db = static_cast<float>(p[2]) / 255;
    // Divided by 1 where nothing is left (the result is 0 there).
    bool seen = outA > 0;
    float divisor = seen ? outA : 1;
    float r = (colors.r[i] * sa + dr * da * keep) / divisor;
    float g = (colors.g[i] * sa + dg * da * keep) / divisor;
    float b = (colors.b[i] * sa + db * da * keep) / divisor;
    r = seen ? r : 0;
    g = seen ? g : 0;
    b = seen ? b : 0;
    // Without this test, a fully transparent pixel that is not covered would have its stored
    // colour reset to 0 by the seen branch above.
    bool on = sa > 0;
    std::uint8_t nr = ToByte(r), ng = ToByte(g), nb = ToByte(b), na = ToByte(outA);
    p[0] = on ? nr : p[0];
    p[1] = on ? ng : p[1];
    p[2] = on ? nb : p[2];
    p[3] = on ? na : p[3];
  }
}

}  // namespace

// The coverage function takes a signed distance and must be constant beyond reach on either side
// of the edge, because whole tiles are settled by one sample and Near drops distant segments. The
// box must hold everything that coverage can touch.
template <typename CoverageOf>
void Painter::Cover(const PaintShape& shape, PaintBox box, float reach, const Paint& paint, CoverageOf coverage) {
  int x0 = std::max(0, static_cast<int>(std::floor(box.min.x)) - 1);
  int y0 = std::max(0, static_cast<int>(std::floor(box.min.y)) - 1);
  int x1 = std::min(image_.width - 1, static_cast<int>(std::ceil(box.max.x)) + 1);
  int y1 = std::min(image_.height - 1, static_cast<int>(std::ceil(box.max.y)) + 1);
  // Reached when the shape lies off the image, has inverted bounds, or the image has no pixels.
  if (x0 > x1 || y0 > y1) {
    image_.Touch();
    return;
  }
  // Every pixel below lies inside the image: [x0, x1] × [y0, y1] is.
  std::uint8_t* const pixels = image_.Rgba().data();
  const auto stride = static_cast<std::size_t>(image_.width) * 4;
  auto at = [&](int x, int y) {
    return pixels + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4;
  };
  // A plain paint is the same colour everywhere: worked out once.
  const bool solid = paint.kind == Paint::Kind::Solid;
  // Tile by tile: a tile whose centre is further from the edge than reach
  // plus its half diagonal is all inside or all outside (a distance never
  // changes faster than the point moves), so one look decides it.
  const float halfDiagonal = kTile * 0.7072f;
  float covered[kTile];
  RowColors colors;
  if (solid) {
    for (int i = 0; i < kTile; ++i) {
      colors.r[i] = paint.a.r;
      colors.g[i] = paint.a.g;
      colors.b[i] = paint.a.b;
      colors.a[i] = paint.a.a;
    }
  }
  // The paint's colours along a row of the tile (a plain paint's are set).
  auto colorsAlong = [&](int tx, int y, int count) {
    if (solid) return;
    for (int i = 0; i < count; ++i) {
      Color c = paint.At({static_cast<float>(tx + i) + 0.5f, static_cast<float>(y) + 0.5f});
      colors.r[i] = c.r;
      colors.g[i] = c.g;
      colors.b[i] = c.b;
      colors.a[i] = c.a;
    }
  };
  for (int ty = y0; ty <= y1; ty += kTile) {
    for (int tx = x0; tx <= x1; tx += kTile) {
      // Tiles start at the box, not at multiples of 16, and the last is cut short: x from 3 to 40
      // gives 3-18, 19-34 and 35-40, the last with a count of 6.
      int ex = std::min(tx + kTile - 1, x1), ey = std::min(ty + kTile - 1, y1);
      int count = ex - tx + 1;
      Vec2 centre{(static_cast<float>(tx) + static_cast<float>(ex + 1)) * 0.5f,
                  (static_cast<float>(ty) + static_cast<float>(ey + 1)) * 0.5f};
      float d = shape.Distance(centre);
      // The half diagonal is rounded up slightly (11.3152 for a true 11.3137), so the shortcut
      // errs towards the per-pixel path.
      if (std::abs(d) > reach + halfDiagonal) {
        float c = coverage(d);
        if (c <= 0) continue;
        for (int i = 0; i < count; ++i) covered[i] = c;
        for (int y = ty; y <= ey; ++y) {
          colorsAlong(tx, y, count);
          BlendRow(at(tx, y), count, colors, covered);
        }
        continue;
      }
      PaintShape local = shape.Near({{static_cast<float>(tx), static_cast<float>(ty)},
                                     {static_cast<float>(ex + 1), static_cast<float>(ey + 1)}},
                                    reach);
      for (int y = ty; y <= ey; ++y) {
        for (int i = 0; i < count; ++i) {
          // Samples at the pixel's centre, as colorsAlong does, so edge and gradient line up.
          Vec2 p{static_cast<float>(tx + i) + 0.5f, static_cast<float>(y) + 0.5f};
          covered[i] = coverage(local.Distance(p));
        }
        colorsAlong(tx, y, count);
        BlendRow(at(tx, y), count, colors, covered);
      }
    }
  }
  image_.Touch();
}

void Painter::Fill(const PaintShape& shape, const Paint& paint, float soft) {
  soft = std::max(soft, 1e-3f);
  PaintBox box = shape.Bounds();
  box.min -= Vec2{soft, soft};
  box.max += Vec2{soft, soft};
  // The ramp is soft wide and centred on the edge. With soft = 1, distances -0.5, 0 and 0.5 give
  // 1, 0.5 and 0.
  Cover(shape, box, soft, paint, [&](float d) { return Clamp01(0.5f - d / soft); });
}

void Painter::Outline(const PaintShape& shape, float width, const Paint& paint) {
  float half = std::max(width, 0.0f) * 0.5f;
  PaintBox box = shape.Bounds();
  box.min -= Vec2{half + 1, half + 1};
  box.max += Vec2{half + 1, half + 1};
  // The band straddles the edge, half inside and half outside, with a one-pixel ramp. Width 4
  // gives full coverage up to 1.5 from the edge, 0.5 at 2 and none from 2.5. Width 0 still leaves
  // a faint line.
  Cover(shape, box, half + 1, paint, [&](float d) { return Clamp01(0.5f - (std::abs(d) - half)); });
}

void Painter::Glow(const PaintShape& shape, float radius, Color color) {
  radius = std::max(radius, 1e-3f);
  PaintBox box = shape.Bounds();
  box.min -= Vec2{radius, radius};
  box.max += Vec2{radius, radius};
  Paint paint = Paint::Solid(color);
  Cover(shape, box, radius, paint, [&](float d) {
    // The inside is painted at full strength too, so a Glow meant to sit behind a shape has to
    // come before its Fill.
    if (d <= 0) return 1.0f;
    float t = Clamp01(1 - d / radius);
    return t * t;
  });
}

void Painter::Grain(float cell, float low, std::uint32_t seed) {
  cell = std::max(cell, 1e-3f);
  // Rounds to whole cells, so the real cell size shifts a little: width 256 with cell 10 gives 26
  // cells of about 9.85 pixels. Both axes use the same step, which keeps cells square.
  int periodX = std::max(1, static_cast<int>(std::lround(static_cast<float>(image_.width) / cell)));
  float stepX = static_cast<float>(periodX) / static_cast<float>(image_.width);
  // The lattice wraps with the width, so a texture made with it tiles
  // across; the height tiles when it is the same number of cells.
  int periodY = std::max(1, static_cast<int>(std::lround(static_cast<float>(image_.height) * stepX)));
  int period = std::max(periodX, periodY);
  std::uint8_t* px = image_.Rgba().data();
  for (int y = 0; y < image_.height; ++y) {
    for (int x = 0; x < image_.width; ++x, px += 4) {
      Vec2 p{(static_cast<float>(x) + 0.5f) * stepX, (static_cast<float>(y) + 0.5f) * stepX};
      float n = ValueNoise(p, seed, period);
      float k = Lerp(low, 1, n);
      // Scales colour by a factor between low and 1 and leaves alpha alone.
      for (int c = 0; c < 3; ++c) px[c] = ToByte(static_cast<float>(px[c]) / 255 * k);
    }
  }
  image_.Touch();
}

float HashUnit(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
  // Nesting the mixes makes the order of a and b matter, so the noise is not mirrored along the
  // diagonal.
  std::uint32_t h = Mix(a * 0x9e3779b9u ^ Mix(b * 0x85ebca6bu ^ Mix(seed + 0x632be5abu)));
  // Keeps 24 bits, which a float holds exactly, so the result stays below 1.
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

float ValueNoise(Vec2 p, std::uint32_t seed, int period) {
  // floor, unlike a cast, also works below zero: -0.25 falls in cell -1 at 0.75.
  float fx = std::floor(p.x), fy = std::floor(p.y);
  auto ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = p.x - fx, ty = p.y - fy;
  // Eases the weight so its slope is zero at lattice points, which hides creases between cells:
  // 0.25 becomes 0.15625.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto corner = [&](int x, int y) {
    if (period > 0) {
      // The remainder takes the sign of x, hence the second step: with period 8, -1 becomes 7 and
      // 8 becomes 0, so the last cell blends into the first. A period of 0 or less turns wrapping
      // off.
      x = ((x % period) + period) % period;
      y = ((y % period) + period) % period;
    }
    return HashUnit(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed);
  };
  float top = Lerp(corner(ix, iy), corner(ix + 1, iy), tx);
  float bottom = Lerp(corner(ix, iy + 1), corner(ix + 1, iy + 1), tx);
  return Lerp(top, bottom, ty);
}

}  // namespace kv
