#include "career/flags.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/pictures.h"
#include "engine/math.h"
#include "engine/render/painter.h"

namespace kv {

namespace {

constexpr float kW = 128, kH = 80;

// FNV-1a: a name that is no team's or region's still gets a flag of its own.
std::uint32_t NameHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

constexpr Color kRed{0.80f, 0.10f, 0.12f, 1}, kWhite{0.97f, 0.97f, 0.95f, 1}, kNavy{0.08f, 0.16f, 0.45f, 1},
    kBlue{0.16f, 0.42f, 0.80f, 1}, kSky{0.45f, 0.72f, 0.95f, 1}, kGreen{0.05f, 0.48f, 0.25f, 1},
    kJade{0.0f, 0.62f, 0.48f, 1}, kGold{0.98f, 0.78f, 0.12f, 1}, kOrange{0.95f, 0.45f, 0.08f, 1},
    kBlack{0.07f, 0.07f, 0.09f, 1}, kMaroon{0.48f, 0.07f, 0.16f, 1}, kGrey{0.55f, 0.58f, 0.62f, 1},
    kSand{0.93f, 0.80f, 0.52f, 1}, kCoral{0.98f, 0.45f, 0.40f, 1}, kPurple{0.42f, 0.16f, 0.55f, 1},
    kBrown{0.55f, 0.32f, 0.14f, 1};

std::vector<Vec2> Star(Vec2 c, float outer, float inner, int points = 5) {
  std::vector<Vec2> v;
  for (int k = 0; k < points * 2; ++k) {
    float a = (static_cast<float>(k) * 180.0f / static_cast<float>(points) - 90) * kDegToRad;
    float r = k % 2 == 0 ? outer : inner;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return v;
}

void Band(Painter& p, float y0, float y1, Color c) { p.Fill(PaintShape::Rect({-1, y0}, {kW + 1, y1}), Paint::Solid(c), 0.6f); }
void Column(Painter& p, float x0, float x1, Color c) { p.Fill(PaintShape::Rect({x0, -1}, {x1, kH + 1}), Paint::Solid(c), 0.6f); }
void Fill(Painter& p, Color c) { Band(p, -1, kH + 1, c); }
// A cross whose upright stands at x (a northern cross when off centre).
void Cross(Painter& p, float x, float width, Color c) {
  Band(p, kH / 2 - width / 2, kH / 2 + width / 2, c);
  Column(p, x - width / 2, x + width / 2, c);
}

// Each team's and region's flag, drawn after its name: the west's fire and
// sunsets, the north's crosses and ice, the east's dawn and jade, the
// south's sea and sand.
bool PaintNamed(Painter& p, std::string_view name) {
  const Vec2 mid{kW / 2, kH / 2};
  if (name == "Calderon") {  // a volcano's cone under a red sky
    p.Fill(PaintShape::Rect({-1, -1}, {kW + 1, kH + 1}), Paint::Linear({0, 0}, kRed, {0, kH}, kOrange));
    p.Fill(PaintShape::Polygon({{18, kH + 1}, {54, 30}, {74, 30}, {110, kH + 1}}), Paint::Solid(kBlack));
    p.Fill(PaintShape::Ellipse({64, 30}, {10, 4}), Paint::Solid(kGold));
  } else if (name == "Marrowick") {  // a white saltire on maroon
    Fill(p, kMaroon);
    p.Fill(PaintShape::Strokes({{{0, 0}, {kW, kH}}, {{0, kH}, {kW, 0}}}, 12), Paint::Solid(kWhite));
  } else if (name == "Sunhollow") {  // the sun rising out of a green hollow
    Fill(p, kSky);
    p.Fill(PaintShape::Circle({64, 52}, 24), Paint::Radial({64, 52}, 24, {1, 0.95f, 0.5f, 1}, kGold));
    Band(p, 52, kH + 1, kGreen);
  } else if (name == "Westmere") {  // the sea's waves under a white band
    Fill(p, kBlue);
    Band(p, 0, 22, kWhite);
    for (float y : {40.0f, 58.0f}) {
      std::vector<Vec2> wave;
      for (int k = 0; k <= 32; ++k) wave.push_back({static_cast<float>(k) * 4, y + 4 * std::sin(static_cast<float>(k) * 0.8f)});
      p.Fill(PaintShape::Strokes({wave}, 4), Paint::Solid(kWhite));
    }
  } else if (name == "Frostholm") {  // a white snowflake on ice blue
    Fill(p, kSky);
    for (int k = 0; k < 3; ++k) {
      float a = static_cast<float>(k) * 60 * kDegToRad;
      Vec2 d{std::cos(a) * 26, std::sin(a) * 26};
      p.Fill(PaintShape::Strokes({{{mid.x - d.x, mid.y - d.y}, {mid.x + d.x, mid.y + d.y}}}, 5), Paint::Solid(kWhite));
    }
    p.Fill(PaintShape::Circle(mid, 7), Paint::Solid(kWhite));
  } else if (name == "Norvik") {  // a red northern cross, edged white, on navy
    Fill(p, kNavy);
    Cross(p, 44, 20, kWhite);
    Cross(p, 44, 10, kRed);
  } else if (name == "Pinecrest") {  // a pine on the snow
    Fill(p, kWhite);
    p.Fill(PaintShape::Polygon({{64, 8}, {92, 52}, {36, 52}}), Paint::Solid(kGreen));
    p.Fill(PaintShape::Polygon({{64, 22}, {98, 66}, {30, 66}}), Paint::Solid(kGreen));
    p.Fill(PaintShape::Rect({59, 64}, {69, 76}), Paint::Solid(kBrown));
  } else if (name == "Ironvale") {  // an iron chevron over a dark vale
    Fill(p, kBlack);
    p.Fill(PaintShape::Strokes({{{-4, 18}, {64, 62}, {132, 18}}}, 16), Paint::Linear({0, 0}, {0.85f, 0.87f, 0.9f, 1}, {0, kH}, kGrey));
  } else if (name == "Ambergate") {  // an amber gate between two dark columns
    Fill(p, kOrange);
    Column(p, 0, 30, kMaroon);
    Column(p, 98, kW + 1, kMaroon);
    p.Fill(PaintShape::Rect({48, 30}, {80, 80}, 14), Paint::Solid(kMaroon));
    p.Fill(PaintShape::Rect({54, 38}, {74, 80}, 10), Paint::Solid(kGold));
  } else if (name == "Easterly") {  // a white band rising to the east
    p.Fill(PaintShape::Polygon({{-1, -1}, {kW + 1, -1}, {-1, kH + 1}}), Paint::Solid(kPurple));
    p.Fill(PaintShape::Polygon({{kW + 1, -1}, {kW + 1, kH + 1}, {-1, kH + 1}}), Paint::Solid(kGold));
    p.Fill(PaintShape::Strokes({{{-4, kH + 3}, {kW + 4, -3}}}, 14), Paint::Solid(kWhite));
  } else if (name == "Jadeport") {  // a jade disc on white between two bands
    Fill(p, kWhite);
    Band(p, -1, 14, kJade);
    Band(p, 66, kH + 1, kJade);
    p.Fill(PaintShape::Circle(mid, 18), Paint::Solid(kJade));
    p.Fill(PaintShape::Circle(mid, 8), Paint::Solid(kWhite));
  } else if (name == "Saffrine") {  // a white star on saffron with a red hoist
    Fill(p, kOrange);
    Column(p, -1, 34, kRed);
    p.Fill(PaintShape::Polygon(Star({80, 40}, 22, 9)), Paint::Solid(kWhite));
  } else if (name == "Coralis") {  // coral over the sea
    Fill(p, kCoral);
    Band(p, 48, kH + 1, kBlue);
    p.Fill(PaintShape::Strokes({{{64, 48}, {64, 18}}, {{64, 36}, {50, 22}}, {{64, 30}, {78, 14}}, {{50, 22}, {44, 26}}}, 6),
           Paint::Solid(kWhite));
  } else if (name == "Duneford") {  // dunes under a gold sky, a river across
    Fill(p, kGold);
    p.Fill(PaintShape::Ellipse({36, 86}, {60, 40}), Paint::Solid(kSand));
    p.Fill(PaintShape::Ellipse({104, 90}, {54, 38}), Paint::Solid({0.8f, 0.6f, 0.3f, 1}));
    Band(p, 66, 72, kBlue);
  } else if (name == "Palmera") {  // a crescent and star on green, a white hoist
    Fill(p, kGreen);
    Column(p, -1, 20, kWhite);
    p.Fill(PaintShape::Circle({72, 40}, 22), Paint::Solid(kWhite));
    p.Fill(PaintShape::Circle({80, 36}, 19), Paint::Solid(kGreen));
    p.Fill(PaintShape::Polygon(Star({96, 30}, 8, 3.4f)), Paint::Solid(kWhite));
  } else if (name == "Southwick") {  // the southern cross on navy
    Fill(p, kNavy);
    for (Vec2 c : {Vec2{64, 14}, Vec2{64, 64}, Vec2{42, 38}, Vec2{86, 34}}) {
      p.Fill(PaintShape::Polygon(Star(c, 8, 3.4f)), Paint::Solid(kWhite));
    }
    p.Fill(PaintShape::Polygon(Star({76, 50}, 4, 1.7f)), Paint::Solid(kWhite));
  } else if (name == "WEST") {  // the sun setting into the sea
    p.Fill(PaintShape::Rect({-1, -1}, {kW + 1, kH + 1}), Paint::Linear({0, 0}, kOrange, {0, kH}, kRed));
    p.Fill(PaintShape::Circle({64, 50}, 20), Paint::Solid(kGold));
    Band(p, 50, kH + 1, kNavy);
  } else if (name == "NORTH") {  // the pole star over the ice
    Fill(p, kNavy);
    Band(p, 58, kH + 1, kWhite);
    p.Fill(PaintShape::Polygon(Star({64, 30}, 20, 6, 4)), Paint::Solid(kWhite));
  } else if (name == "EAST") {  // the dawn's gold rising over the jade hills
    Fill(p, kJade);
    p.Fill(PaintShape::Circle({64, 62}, 30), Paint::Radial({64, 62}, 30, {1, 0.95f, 0.6f, 1}, kGold));
    p.Fill(PaintShape::Ellipse({30, 92}, {58, 30}), Paint::Solid(kPurple));
    p.Fill(PaintShape::Ellipse({104, 96}, {52, 32}), Paint::Solid(kPurple));
  } else if (name == "SOUTH") {  // the southern star over the sea and the sand
    Fill(p, kBlue);
    Band(p, 56, kH + 1, kSand);
    p.Fill(PaintShape::Polygon(Star({40, 28}, 16, 5, 4)), Paint::Solid(kWhite));
  } else {
    return false;
  }
  return true;
}

// Any other name: stripes in colours picked from it.
void PaintFromHash(Painter& p, std::string_view name) {
  constexpr std::array<Color, 8> kColors = {kRed, kWhite, kNavy, kGreen, kGold, kBlack, kOrange, kSky};
  std::uint32_t h = NameHash(name);
  Color a = kColors[h % 8], b = kColors[(h >> 3) % 8], c = kColors[(h >> 6) % 8];
  if (b == a) b = a == kWhite ? kBlack : kWhite;
  if (c == b) c = b == kWhite ? kBlack : kWhite;
  if ((h >> 9) % 2 == 0) {
    Band(p, -1, 27, a);
    Band(p, 27, 53, b);
    Band(p, 53, kH + 1, c);
  } else {
    Column(p, -1, 43, a);
    Column(p, 43, 85, b);
    Column(p, 85, kW + 1, c);
  }
}

void PaintFlag(Image& image, std::string_view name) {
  Painter p(image);
  if (!PaintNamed(p, name)) PaintFromHash(p, name);
  // The cloth's light: brighter at the top, a fold's shade down the fly.
  p.Fill(PaintShape::Rect({-1, -1}, {kW + 1, kH + 1}),
         Paint::Linear({0, 0}, {1, 1, 1, 0.16f}, {0, kH}, {0, 0, 0, 0.12f}));
  p.Fill(PaintShape::Rect({84, -1}, {104, kH + 1}), Paint::Linear({84, 0}, {0, 0, 0, 0}, {104, 0}, {0, 0, 0, 0.07f}), 8);
}

}  // namespace

ImageRef DrawFlag(std::string_view name) {
  std::string key = "Flag/" + std::string(name);
  // Painted when first drawn; the cache key's number is the version of the
  // flags' code (bump it when they change).
  return SharedPicture(key, [key, name = std::string(name)] {
    return Image::Later(static_cast<int>(kW), static_cast<int>(kH), {1, 1, 1, 1},
                        [name](Image& image) { PaintFlag(image, name); }, key + "/1");
  });
}

FlagImages::FlagImages() {
  for (std::string_view team : kTeamNames) images_.emplace(std::string(team), DrawFlag(team));
  for (std::string_view region : kSssnDivisions) images_.emplace(std::string(region), DrawFlag(region));
}

ImageRef FlagImages::Get(std::string_view path) const {
  constexpr std::string_view kPrefix = "Countries/";
  if (!path.starts_with(kPrefix)) return nullptr;
  auto it = images_.find(path.substr(kPrefix.size()));
  return it == images_.end() ? nullptr : it->second;
}

ImageRef FlagImages::Team(int team) const {
  if (team < 0 || team >= static_cast<int>(kTeamNames.size())) return nullptr;
  return Get("Countries/" + std::string(kTeamNames[static_cast<std::size_t>(team)]));
}

ImageRef FlagImages::Region(int region) const {
  if (region < 0 || region >= static_cast<int>(kSssnDivisions.size())) return nullptr;
  return Get("Countries/" + std::string(kSssnDivisions[static_cast<std::size_t>(region)]));
}

}  // namespace kv
