#include "career/equipment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/render/painter.h"
#include "engine/text.h"
#include "storage/saver.h"

namespace kv {

namespace {

// Power, accuracy, wind resistance of balls 0..10.
constexpr std::array<std::array<float, 3>, 11> kBallStats = {{
    {0.01f, 0.01f, 0.01f},
    {0.24f, 0.25f, 0.30f},
    {0.34f, 0.24f, 0.31f},
    {0.22f, 0.32f, 0.32f},
    {0.54f, 0.51f, 0.46f},
    {0.52f, 0.55f, 0.59f},
    {0.61f, 0.60f, 0.57f},
    {0.78f, 0.72f, 0.70f},
    {0.79f, 0.71f, 0.74f},
    {0.78f, 0.75f, 0.76f},
    {0.99f, 0.96f, 0.97f},
}};

// The balls' names, the diamond ball's the one the screen's header shows.
constexpr std::array<const char*, 11> kBallNames = {
    "Sandlot", "Crimson", "Harbor", "Meadow", "Goldrush", "Royal",
    "Lagoon", "Ember", "Nightfall", "Glacier", "DIAMOND",
};

// Each ball's leather and trim colours.
constexpr std::array<std::array<Color, 2>, 11> kBallColors = {{
    {{{0.55f, 0.32f, 0.18f, 1}, {0.95f, 0.95f, 0.95f, 1}}},
    {{{0.85f, 0.15f, 0.12f, 1}, {0.98f, 0.98f, 0.98f, 1}}},
    {{{0.12f, 0.35f, 0.85f, 1}, {0.98f, 0.98f, 0.98f, 1}}},
    {{{0.15f, 0.65f, 0.25f, 1}, {0.98f, 0.98f, 0.98f, 1}}},
    {{{0.95f, 0.75f, 0.10f, 1}, {0.10f, 0.10f, 0.10f, 1}}},
    {{{0.55f, 0.20f, 0.70f, 1}, {0.95f, 0.85f, 0.30f, 1}}},
    {{{0.05f, 0.60f, 0.65f, 1}, {0.95f, 0.95f, 0.95f, 1}}},
    {{{0.90f, 0.45f, 0.10f, 1}, {0.10f, 0.10f, 0.20f, 1}}},
    {{{0.20f, 0.20f, 0.22f, 1}, {0.85f, 0.10f, 0.10f, 1}}},
    {{{0.75f, 0.75f, 0.80f, 1}, {0.15f, 0.25f, 0.55f, 1}}},
    {{{0.70f, 0.90f, 1.00f, 1}, {1.00f, 1.00f, 1.00f, 1}}},
}};

// How a group's balls are trimmed: the first group's two thin bands near
// the tips, the second's one broad band round each end, the third's
// two-tone halves with a band between; the diamond ball has a look of its
// own (DiamondBallTexture).
enum class Trim { Bands, BroadBands, Halves };

Trim TrimOf(std::size_t item) {
  if (item <= 3) return Trim::Bands;
  if (item <= 6) return Trim::BroadBands;
  return Trim::Halves;
}

Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The balls' textures are painted when first drawn: u round the ball,
// v from tip to tip.
ImageRef TrimmedBall(Color leather, Color trim, Trim kind) {
  return Image::Later(64, 32, leather, [leather, trim, kind](Image& image) {
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        bool band = false;
        switch (kind) {
          case Trim::Bands: band = (y >= 6 && y < 9) || (y >= 23 && y < 26); break;
          case Trim::BroadBands: band = (y >= 4 && y < 10) || (y >= 22 && y < 28); break;
          case Trim::Halves: band = y >= 15 && y < 17; break;
        }
        Color c = leather;
        if (kind == Trim::Halves && x >= image.width / 2) c = Darker(leather, 0.7f);
        // A fine grain, so the leather does not look painted on.
        if ((x * 7 + y * 13) % 11 == 0) c = Darker(c, 0.9f);
        image.SetPixel(x, y, band ? trim : c);
      }
    }
  });
}

}  // namespace

std::vector<EquipmentData> MakeEquipment() {
  EquipmentData ball;
  ball.Kind = "Ball";
  ball.StatNames = {"Power", "Accuracy", "Wind"};
  ball.UpgradeCategories.resize(ball.StatNames.size());
  ball.Items.resize(kBallStats.size());
  for (std::size_t i = 0; i < kBallStats.size(); ++i) {
    EquipmentItem& item = ball.Items[i];
    item.Name = kBallNames[i];
    item.BaseStats.assign(ball.UpgradeCategories.size(), 0.0f);
    for (std::size_t s = 0; s < item.BaseStats.size() && s < 3; ++s) item.BaseStats[s] = kBallStats[i][s];
    item.Texture = {TrimmedBall(kBallColors[i][0], kBallColors[i][1], TrimOf(i))};
    item.Picture = BallPicture(i == kDiamondItem ? DiamondBallTexture() : item.Texture[0]);
  }
  return {ball};
}

ImageRef DiamondBallTexture() {
  // One picture for every diamond ball drawn.
  static const ImageRef diamond = Image::Later(32, 16, {0.75f, 0.92f, 1, 1}, [](Image& image) {
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        // Facets: a diagonal lattice of light and shade.
        int d = (x + y) % 8, e = (x - y + 64) % 8;
        if (d == 0 || e == 0) image.SetPixel(x, y, {1, 1, 1, 1});
        else if ((x / 4 + y / 4) % 2 == 0) image.SetPixel(x, y, {0.55f, 0.80f, 0.95f, 1});
      }
    }
  });
  return diamond;
}

namespace {

// The look at (u, v), blended between its four nearest texels; u wraps
// round the ball, v stops at the tips.
Color SampleLook(const Image& look, float u, float v) {
  const float fx = (u - std::floor(u)) * static_cast<float>(look.width) - 0.5f;
  const float fy = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(look.height) - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  auto at = [&](int x, int y) {
    x = ((x % look.width) + look.width) % look.width;
    y = std::clamp(y, 0, look.height - 1);
    return look.Pixel(x, y);
  };
  auto mix = [](Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
  };
  return mix(mix(at(x0, y0), at(x0 + 1, y0), tx), mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
}

}  // namespace

ImageRef BallPicture(ImageRef look) {
  return Image::Later(kBallPictureWidth, kBallPictureHeight, {1, 1, 1, 0}, [look](Image& image) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const auto width = static_cast<float>(image.width), height = static_cast<float>(image.height);
    const float cx = width * 0.5f, cy = height * 0.5f;
    const float rx = width * 0.46f, ry = height * 0.40f;
    // Towards the light: up and to the left, and towards the viewer.
    const Vec3 light = Vec3{-0.45f, 0.55f, 0.70f}.Normalized();
    for (int py = 0; py < image.height; ++py) {
      for (int px = 0; px < image.width; ++px) {
        // The pixel on the unit ball: sx along the ball (tip to tip), up
        // across it, w towards the viewer.
        const float sx = (static_cast<float>(px) + 0.5f - cx) / rx;
        const float up = (cy - static_cast<float>(py) - 0.5f) / ry;
        const float d = std::sqrt(sx * sx + up * up);
        // Soft edge, a pixel wide.
        const float coverage = std::clamp((1 - d) * ry + 0.5f, 0.0f, 1.0f);
        if (coverage <= 0) continue;
        const float w = std::sqrt(std::max(0.0f, 1 - sx * sx - up * up));
        // The mesh's own angles: theta from the +z tip, phi round the axis
        // with the laces at pi (the ball's -y side, facing the viewer).
        const float theta = std::acos(std::clamp(sx, -1.0f, 1.0f));
        float phi = std::atan2(up, -w);
        if (phi < 0) phi += 2 * kPi;
        Color c = look ? SampleLook(*look, phi / (2 * kPi), theta / kPi) : Color{0.55f, 0.32f, 0.18f, 1};
        const Vec3 normal{sx, up, w};
        const float lambert = std::max(0.0f, Dot(normal, light));
        const float shade = 0.42f + 0.62f * lambert;
        // A soft shine where the light glances off towards the viewer.
        const float shine = std::pow(std::max(0.0f, (normal * 2 * lambert - light).z), 12.0f) * 0.35f;
        auto lit = [&](float v) { return std::clamp(v * shade + shine, 0.0f, 1.0f); };
        image.SetPixel(px, py, {lit(c.r), lit(c.g), lit(c.b), coverage});
      }
    }
    // The laces: a seam along the middle third and eight stitches across it.
    Painter p(image);
    const Color white{0.97f, 0.96f, 0.92f, 1};
    const float seam = rx * 0.46f;
    p.Fill(PaintShape::Strokes({{{cx - seam, cy}, {cx + seam, cy}}}, ry * 0.09f), Paint::Solid(white));
    std::vector<std::vector<Vec2>> stitches;
    for (int k = 0; k < 8; ++k) {
      const float x = cx - seam + 2 * seam * (static_cast<float>(k) + 0.5f) / 8;
      const float half = ry * 0.26f;
      stitches.push_back({{x, cy - half}, {x, cy + half}});
    }
    p.Fill(PaintShape::Strokes(std::move(stitches), ry * 0.07f), Paint::Solid(white));
    p.Outline(PaintShape::Ellipse({cx, cy}, {rx, ry}), 1.2f, Paint::Solid({0, 0, 0, 0.45f}));
  });
}

float EquipmentStatsCalculate(const std::vector<EquipmentData>& equipment, int kind, int item, int tier, int stat) {
  if (kind == kBallKind && item == kDiamondItem) return 1.0f;
  if (kind < 0 || static_cast<std::size_t>(kind) >= equipment.size()) return 0;
  const auto& items = equipment[static_cast<std::size_t>(kind)].Items;
  if (item < 0 || static_cast<std::size_t>(item) >= items.size()) return 0;
  const auto& stats = items[static_cast<std::size_t>(item)].BaseStats;
  if (stat < 0 || static_cast<std::size_t>(stat) >= stats.size()) return 0;
  return stats[static_cast<std::size_t>(stat)] + static_cast<float>(tier) * kTierStep;
}

KickerStats BallStats(const std::vector<EquipmentData>& equipment, int item, int tier) {
  KickerStats s;
  s.power = EquipmentStatsCalculate(equipment, kBallKind, item, tier, 0);
  s.accuracy = EquipmentStatsCalculate(equipment, kBallKind, item, tier, 1);
  s.resistance = 1 - 0.66f * EquipmentStatsCalculate(equipment, kBallKind, item, tier, 2);
  return s;
}

int SavedItem(Saver& saver, int kind) { return saver.GetInt("CurrentEquipment" + FormatInt(kind)); }
int SavedTier(Saver& saver, int kind) { return saver.GetInt("CurrentTier" + FormatInt(kind)); }

void SaveEquipment(Saver& saver, int kind, int item, int tier) {
  saver.Set("CurrentEquipment" + FormatInt(kind), item);
  saver.Set("CurrentTier" + FormatInt(kind), tier);
}

}  // namespace kv
