/*
 * Paints the rank badges in code and hands them out by career level. A level is first clamped and
 * reduced to a badge group, the group becomes the key of a shared picture, and the painting itself
 * is put off until that picture is drawn. Levels of one group therefore share a single image. The
 * painter works back to front, so each shape covers what was laid down before it, and the group
 * alone decides metal, wreath, star count and crown.
 */
#include "career/rank_badges.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "career/ranks.h"
#include "content/pictures.h"
#include "engine/render/painter.h"

namespace kv {

namespace {

// Side of the square picture in pixels. The shapes are laid out as fractions of it, so the design
// scales with it.
constexpr float kSize = 192;

// The shield's gradient runs from light at the top to dark at the bottom; rim also colours the
// inner outline, the wreath and the stars.
struct Metal {
  Color light, dark, rim;
};

// Leather, bronze, silver, gold, emerald, sapphire, ruby.
constexpr Metal kMetals[kRankBadgeGroups] = {
    {{0.62f, 0.42f, 0.26f, 1}, {0.32f, 0.2f, 0.11f, 1}, {0.8f, 0.62f, 0.42f, 1}},
    {{0.86f, 0.55f, 0.3f, 1}, {0.45f, 0.24f, 0.1f, 1}, {1, 0.75f, 0.5f, 1}},
    {{0.9f, 0.92f, 0.96f, 1}, {0.45f, 0.48f, 0.55f, 1}, {1, 1, 1, 1}},
    {{1, 0.86f, 0.35f, 1}, {0.66f, 0.42f, 0.05f, 1}, {1, 0.95f, 0.7f, 1}},
    {{0.35f, 0.9f, 0.55f, 1}, {0.05f, 0.4f, 0.2f, 1}, {0.8f, 1, 0.85f, 1}},
    {{0.45f, 0.65f, 1, 1}, {0.08f, 0.18f, 0.55f, 1}, {0.85f, 0.92f, 1, 1}},
    {{1, 0.35f, 0.4f, 1}, {0.5f, 0.03f, 0.1f, 1}, {1, 0.85f, 0.5f, 1}},
};

// Ten corners 36 degrees apart, alternating outer and inner radius. Starting at -90 degrees points
// the first tip up, since y grows downwards.
std::vector<Vec2> Star(Vec2 centre, float outer, float inner) {
  std::vector<Vec2> points;
  for (int k = 0; k < 10; ++k) {
    float a = (static_cast<float>(k) * 36 - 90) * kDegToRad;
    float r = k % 2 == 0 ? outer : inner;
    points.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
  }
  return points;
}

std::vector<Vec2> Shield(float inset) {
  const float s = kSize;
  std::vector<Vec2> points{{s * 0.5f, s * 0.08f + inset}, {s * 0.86f - inset, s * 0.2f + inset * 0.6f}};
  // The sides curve in to the point at the bottom.
  for (int k = 1; k <= 8; ++k) {
    float t = static_cast<float>(k) / 8;
    // At t = 1 the inset cancels out and x is s * 0.5, so the side ends on the centre line
    // whatever the inset.
    float x = (s * 0.86f - inset) - (s * 0.36f - inset) * t * t;
    float y = (s * 0.2f + inset) + (s * 0.72f - inset * 2.2f) * t;
    points.push_back({x, y});
  }
  std::size_t half = points.size();
  // Mirrors the right half from the bottom up. Index 0, the top centre, is left out because the
  // polygon closes there.
  for (std::size_t k = half - 1; k >= 1; --k) points.push_back({s - points[k].x, points[k].y});
  return points;
}

// The group indexes kMetals unchecked, so it must already be within 0 to kRankBadgeGroups - 1;
// DrawRankBadge clamps it.
void PaintBadge(Image& image, int group) {
  const Metal& metal = kMetals[group];
  Painter p(image);
  const float s = kSize;
  // A laurel wreath from gold up: leaves along two arcs.
  if (group >= 3) {
    for (float side : {-1.0f, 1.0f}) {
      for (int k = 0; k < 7; ++k) {
        float a = (200 - static_cast<float>(k) * 17) * kDegToRad;
        Vec2 at{s * 0.5f + side * std::cos(a) * s * 0.42f, s * 0.56f - std::sin(a) * s * 0.4f};
        p.Fill(PaintShape::Ellipse(at, {s * 0.045f, s * 0.022f}), Paint::Solid(metal.rim));
      }
    }
  }
  PaintShape outer = PaintShape::Polygon(Shield(0));
  p.Glow(outer, s * 0.04f, {0, 0, 0, 0.45f});
  p.Fill(outer, Paint::Linear({0, s * 0.08f}, metal.light, {0, s * 0.92f}, metal.dark));
  // The smaller shield leaves a metal border of about 13 pixels (192 * 0.07) around the dark
  // field.
  PaintShape inner = PaintShape::Polygon(Shield(s * 0.07f));
  p.Fill(inner, Paint::Linear({0, s * 0.1f}, {0.1f, 0.12f, 0.22f, 1}, {0, s * 0.9f}, {0.03f, 0.04f, 0.09f, 1}));
  p.Outline(inner, s * 0.012f, Paint::Solid(metal.rim));
  // The football.
  Vec2 ball{s * 0.5f, s * 0.58f};
  p.Fill(PaintShape::Ellipse(ball, {s * 0.2f, s * 0.12f}),
         Paint::Radial({ball.x - s * 0.05f, ball.y - s * 0.04f}, s * 0.22f, {0.78f, 0.44f, 0.2f, 1}, {0.4f, 0.19f, 0.07f, 1}));
  p.Fill(PaintShape::Strokes({{{ball.x - s * 0.1f, ball.y}, {ball.x + s * 0.1f, ball.y}}}, s * 0.016f), Paint::Solid({1, 1, 1, 1}));
  for (int k = 0; k < 5; ++k) {
    float x = ball.x - s * 0.08f + static_cast<float>(k) * s * 0.04f;
    p.Fill(PaintShape::Strokes({{{x, ball.y - s * 0.03f}, {x, ball.y + s * 0.03f}}}, s * 0.012f), Paint::Solid({1, 1, 1, 1}));
  }
  // One star more for each group, in an arc over the ball.
  int stars = group + 1;
  for (int k = 0; k < stars; ++k) {
    // A lone star sits mid-arc at 270 degrees, the top, which also avoids dividing by zero; more
    // stars spread evenly from 200 to 340 degrees.
    float t = stars == 1 ? 0.5f : static_cast<float>(k) / static_cast<float>(stars - 1);
    float a = (200 + 140 * t) * kDegToRad;
    Vec2 at{s * 0.5f + std::cos(a) * s * 0.2f, s * 0.5f + std::sin(a) * s * 0.17f};
    p.Fill(PaintShape::Polygon(Star(at, s * 0.045f, s * 0.019f)), Paint::Solid(metal.rim));
  }
  // The top group wears a crown.
  if (group == kRankBadgeGroups - 1) {
    PaintShape crown = PaintShape::Polygon({{s * 0.34f, s * 0.12f}, {s * 0.38f, s * 0.02f}, {s * 0.44f, s * 0.08f}, {s * 0.5f, s * 0.0f},
                                            {s * 0.56f, s * 0.08f}, {s * 0.62f, s * 0.02f}, {s * 0.66f, s * 0.12f}});
    p.Glow(crown, s * 0.02f, {0, 0, 0, 0.4f});
    p.Fill(crown, Paint::Linear({0, 0}, {1, 0.95f, 0.6f, 1}, {0, s * 0.12f}, {0.95f, 0.65f, 0.1f, 1}));
  }
  // A sheen across the top of the shield.
  p.Fill(PaintShape::Ellipse({s * 0.42f, s * 0.24f}, {s * 0.24f, s * 0.08f}), Paint::Solid({1, 1, 1, 0.12f}));
}

}  // namespace

int RankBadgeGroup(int level) {
  int index = std::clamp(level, 0, static_cast<int>(kRankNames.size()) - 1);
  // The cap puts levels left over after the last full group into the top one.
  return std::min(index / kRanksPerBadge, kRankBadgeGroups - 1);
}

ImageRef DrawRankBadge(int group) {
  // Clamped before the key is built, so an out-of-range group shares the nearest badge's picture.
  group = std::clamp(group, 0, kRankBadgeGroups - 1);
  std::string key = "RankBadge/" + std::to_string(group);
  // Painted when first drawn; the cache key's number is the version of the
  // badges' code (bump it when they change).
  return SharedPicture(key, [group, key] {
    return Image::Later(static_cast<int>(kSize), static_cast<int>(kSize), {1, 1, 1, 0},
                        [group](Image& image) { PaintBadge(image, group); }, key + "/1");
  });
}

static_assert(kRankNames.size() == 34, "one badge entry per rank title");

ImageRef RankBadgeImages::Get(int level) const {
  int entry = std::clamp(level, 0, static_cast<int>(kRankCount) - 1);
  return DrawRankBadge(RankBadgeGroup(entry));
}

}  // namespace kv
