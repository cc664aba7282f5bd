#include "content/field_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/painter.h"
#include "engine/render/stroke_font.h"

namespace kv {

namespace {

// The paint atlas: a soft line, the digits 0..5, an arrow and the end
// zone's word. Painted white on clear white, so its mipmaps fade to the
// grass instead of darkening.
constexpr int kAtlasWidth = 512, kAtlasHeight = 256;
constexpr float kDigitCellW = 48, kDigitCellH = 80, kDigitTop = 40;
constexpr float kWordTop = 136, kWordHeight = 96;

struct UvBox {
  Vec2 min, max;
};

UvBox Uv(float x0, float y0, float x1, float y1) {
  return {{x0 / kAtlasWidth, y0 / kAtlasHeight}, {x1 / kAtlasWidth, y1 / kAtlasHeight}};
}

// Where each thing is in the atlas.
const UvBox kLineUv = Uv(6, 0, 26, 32);
UvBox DigitUv(int digit) {
  float x = static_cast<float>(digit) * kDigitCellW;
  return Uv(x + 2, kDigitTop, x + kDigitCellW - 2, kDigitTop + kDigitCellH);
}
const UvBox kArrowUv = Uv(6 * kDigitCellW + 4, kDigitTop + 14, 6 * kDigitCellW + 44, kDigitTop + 66);

struct WordFit {
  UvBox uv;
  float aspect = 1;  // width over height of the painted word
};

// The end zone's word as laid out in the atlas, as wide as it fits.
struct WordLayout {
  StrokeText text;
  float left = 0, top = 0, height = 0;
};

WordLayout LayOutWord(const char* word) {
  WordLayout w;
  StrokeText text = LayOutStrokeText(word, {0, 0}, kWordHeight - 16, 0.17f, 0.22f);
  float scale = std::min(1.0f, (kAtlasWidth - 16) / std::max(text.width, 1.0f));
  w.height = (kWordHeight - 16) * scale;
  text = LayOutStrokeText(word, {0, 0}, w.height, 0.17f, 0.22f);
  w.left = (kAtlasWidth - text.width) * 0.5f;
  w.top = kWordTop + (kWordHeight - w.height) * 0.5f;
  w.text = LayOutStrokeText(word, {w.left, w.top}, w.height, 0.17f, 0.22f);
  return w;
}

WordFit FitOf(const WordLayout& w) {
  return {Uv(w.left - 2, w.top - 2, w.left + w.text.width + 2, w.top + w.height + 2),
          (w.text.width + 4) / (w.height + 4)};
}

void PaintAtlas(Image& atlas, const WordLayout& word) {
  Painter painter(atlas);
  // The line: solid across its middle, soft at both edges (v runs across).
  painter.Fill(PaintShape::Rect({0, 7}, {32, 25}), Paint::Solid({1, 1, 1, 1}), 5);
  for (int d = 0; d <= 5; ++d) {
    float x = static_cast<float>(d) * kDigitCellW;
    // Block numbers, as painted on a field: heavy strokes.
    StrokeText glyph = LayOutStrokeText(std::string(1, static_cast<char>('0' + d)), {0, 0}, kDigitCellH - 8, 0.2f);
    float left = x + (kDigitCellW - glyph.width) * 0.5f;
    glyph = LayOutStrokeText(std::string(1, static_cast<char>('0' + d)), {left, kDigitTop + 4}, kDigitCellH - 8, 0.2f);
    painter.Fill(StrokeTextShape(glyph), Paint::Solid({1, 1, 1, 1}));
  }
  // The arrow beside a number, pointing left in the atlas.
  float ax = 6 * kDigitCellW + 4;
  painter.Fill(PaintShape::Polygon({{ax + 2, kDigitTop + 40}, {ax + 38, kDigitTop + 18}, {ax + 38, kDigitTop + 62}}),
               Paint::Solid({1, 1, 1, 1}));
  painter.Fill(StrokeTextShape(word.text), Paint::Solid({1, 1, 1, 1}));
}

// A flat quad on the ground at height y: a rectangle whose reading
// direction is `along` and whose up is `up` (both in the ground plane),
// `bottomLeft` its corner where both start.
void GroundQuad(Mesh& m, Vec3 bottomLeft, Vec3 along, Vec3 up, UvBox uv, Color c) {
  Vec3 tl = bottomLeft + up, tr = bottomLeft + up + along, br = bottomLeft + along, bl = bottomLeft;
  AppendQuad(m, tl, tr, br, bl, c, uv.min, uv.max);
}

// A painted stripe from a to b (on the ground) of that width.
void Stripe(Mesh& m, Vec3 a, Vec3 b, float width, Color c) {
  Vec3 dir = (b - a).Normalized();
  Vec3 side = Cross(Vec3::Up(), dir) * (width * 0.5f);
  // v runs across the stripe, so its soft edges are the line's edges.
  AppendQuad(m, a - side, b - side, b + side, a + side, c, kLineUv.min, kLineUv.max);
}

// The cache keys' versions: bump one when its picture's code changes.
constexpr const char* kGrainKey = "Field/Grain/1";
constexpr const char* kAtlasKey = "Field/Paint/1/";

ImageRef MakeGrassGrain() {
  return Image::Later(128, 128, {1, 1, 1, 1}, [](Image& image) {
    Painter painter(image);
    painter.Grain(24, 0.86f, 11);
    painter.Grain(5, 0.84f, 12);
    painter.Grain(1.6f, 0.8f, 13);
  }, kGrainKey);
}

MeshRef MakeGrass(const FieldPlan& plan, float endLineZ) {
  const float u = plan.unitsPerYard;
  float hw = plan.halfWidthYards * u;
  float farGoal = plan.goalLineZ - 100 * u;
  float zStart = plan.goalLineZ - plan.backYards * u;
  float zEnd = endLineZ + plan.apron;
  Color bandA{0.19f, 0.44f, 0.15f, 1}, bandB{0.235f, 0.52f, 0.185f, 1};
  Color apron{0.15f, 0.34f, 0.13f, 1};
  Color endZone = plan.endZone;

  // Band edges along z: the five-yard lines, then the end zone and apron.
  std::vector<float> zEdges{zStart};
  for (float z = farGoal; z < plan.goalLineZ + 1e-3f; z += 5 * u) {
    if (z > zStart + 1e-3f) zEdges.push_back(z);
  }
  zEdges.push_back(endLineZ);
  zEdges.push_back(zEnd);
  std::vector<float> xEdges;
  float outer = hw + plan.apron;
  // Wide cells: far away each is a sliver a few pixels high, and a
  // rasterizer pays for every one.
  for (float x = -outer; x < outer - 1e-3f; x += 12) xEdges.push_back(x);
  xEdges.push_back(outer);
  // The sidelines are band edges too, so colours change exactly there.
  xEdges.push_back(-hw);
  xEdges.push_back(hw);
  std::sort(xEdges.begin(), xEdges.end());
  xEdges.erase(std::unique(xEdges.begin(), xEdges.end(), [](float a, float b) { return std::abs(a - b) < 0.05f; }),
               xEdges.end());

  auto mesh = std::make_shared<Mesh>();
  constexpr float kGrainSize = 1.5f;  // units per repeat of the grain
  for (std::size_t j = 0; j + 1 < zEdges.size(); ++j) {
    float z0 = zEdges[j], z1 = zEdges[j + 1];
    float mid = (z0 + z1) * 0.5f;
    auto band = static_cast<int>(std::floor((mid - farGoal) / (5 * u)));
    bool inPlay = mid > farGoal && mid < plan.goalLineZ;
    bool inEndZone = mid > plan.goalLineZ && mid < endLineZ;
    // Long bands are cut so the fog, worked out at the corners, stays even.
    int pieces = std::max(1, static_cast<int>(std::ceil((z1 - z0) / 8)));
    for (int piece = 0; piece < pieces; ++piece) {
      float za = z0 + (z1 - z0) * static_cast<float>(piece) / static_cast<float>(pieces);
      float zb = z0 + (z1 - z0) * static_cast<float>(piece + 1) / static_cast<float>(pieces);
      for (std::size_t i = 0; i + 1 < xEdges.size(); ++i) {
        float x0 = xEdges[i], x1 = xEdges[i + 1];
        bool inside = (x0 + x1) * 0.5f > -hw && (x0 + x1) * 0.5f < hw;
        Color c = apron;
        if (inside && inPlay) c = (band % 2 == 0) ? bandA : bandB;
        if (inside && inEndZone) c = endZone;
        if (inside && mid < farGoal && mid > farGoal - 10 * u) c = endZone;
        AppendQuad(*mesh, {x0, 0, zb}, {x1, 0, zb}, {x1, 0, za}, {x0, 0, za}, c,
                   {x0 / kGrainSize, -zb / kGrainSize}, {x1 / kGrainSize, -za / kGrainSize});
      }
    }
  }
  return mesh;
}

MeshRef MakePaint(const FieldPlan& plan, float endLineZ, const WordFit& word) {
  const float u = plan.unitsPerYard;
  const float y = 0.006f;  // just over the grass
  float hw = plan.halfWidthYards * u;
  float farGoal = plan.goalLineZ - 100 * u;
  float farEnd = farGoal - 10 * u;
  Color white{1, 1, 1, 1};
  auto mesh = std::make_shared<Mesh>();

  // The six-foot border round the field, the end lines inside it.
  float border = 2 * u;
  Stripe(*mesh, {-hw - border * 0.5f, y, farEnd}, {-hw - border * 0.5f, y, endLineZ + border}, border, white);
  Stripe(*mesh, {hw + border * 0.5f, y, farEnd}, {hw + border * 0.5f, y, endLineZ + border}, border, white);
  Stripe(*mesh, {-hw - border, y, endLineZ + border * 0.5f}, {hw + border, y, endLineZ + border * 0.5f}, border, white);
  Stripe(*mesh, {-hw, y, endLineZ}, {hw, y, endLineZ}, 0.2f, white);
  Stripe(*mesh, {-hw, y, farEnd}, {hw, y, farEnd}, 0.2f, white);

  // The yard lines every five yards (the goal lines wider), hash marks and
  // sideline ticks every yard between them. Lines are painted wider than
  // the rule book's four inches so that they still read from a kicker's
  // eye height.
  for (int yard = 0; yard <= 100; ++yard) {
    float z = plan.goalLineZ - static_cast<float>(yard) * u;
    // The far half's small marks are behind every camera the game has.
    if (yard % 5 != 0 && yard > plan.markedYards) continue;
    if (yard % 5 == 0) {
      float width = (yard == 0 || yard == 100) ? 0.24f : 0.14f;
      Stripe(*mesh, {-hw, y, z}, {hw, y, z}, width, white);
      continue;
    }
    constexpr float kTick = 0.52f, kTickWidth = 0.1f;
    for (float side : {-1.0f, 1.0f}) {
      Stripe(*mesh, {side * plan.hashX, y, z}, {side * (plan.hashX + kTick), y, z}, kTickWidth, white);
      Stripe(*mesh, {side * (hw - 0.15f), y, z}, {side * (hw - 0.15f - kTick), y, z}, kTickWidth, white);
    }
  }

  // The numbers every ten yards, their bottoms towards the nearer
  // sideline, and the arrows pointing to the nearer goal line.
  float height = 2 * u;            // six feet
  float digitWidth = height * 0.6f;
  float gap = 0.28f;
  for (int yard = 10; yard <= 90; yard += 10) {
    if (yard > plan.markedYards) break;
    int shown = yard <= 50 ? yard : 100 - yard;
    float z = plan.goalLineZ - static_cast<float>(yard) * u;
    for (float side : {-1.0f, 1.0f}) {
      // Reading direction along z and up towards the middle, as someone
      // on that sideline sees it.
      Vec3 along{0, 0, side > 0 ? 1.0f : -1.0f};
      Vec3 up{-side, 0, 0};
      float bottomX = side * (hw - 7 * u);
      Vec3 base{bottomX, y, z};
      Vec3 first = base - along * (digitWidth + gap * 0.5f);
      Vec3 second = base + along * (gap * 0.5f);
      GroundQuad(*mesh, first, along * digitWidth, up * height, DigitUv(shown / 10), white);
      GroundQuad(*mesh, second, along * digitWidth, up * height, DigitUv(0), white);
      if (shown == 50) continue;
      // Beside the number on its goal line's side, at its middle.
      bool towardsNear = yard < 50;
      float dir = towardsNear ? 1.0f : -1.0f;  // +z is the near goal
      float arrowLength = 0.7f, arrowHeight = 0.9f;
      float outside = digitWidth + gap * 0.5f + 0.25f;
      Vec3 tip{bottomX - side * height * 0.5f, y, z + dir * (outside + arrowLength)};
      Vec3 back = tip - Vec3{0, 0, dir * arrowLength};
      Vec3 half{side * arrowHeight * 0.5f, 0, 0};
      // The atlas's arrow points to its left (u = 0).
      AppendQuad(*mesh, tip - half, back - half, back + half, tip + half, white, kArrowUv.min, kArrowUv.max);
    }
  }

  // The end zone's word across it, read from the field.
  float zoneMid = (plan.goalLineZ + endLineZ) * 0.5f;
  float wordHeight = 4 * u;
  float wordWidth = std::min(wordHeight * word.aspect, 2 * hw - 2);
  wordHeight = wordWidth / word.aspect;
  GroundQuad(*mesh, {-wordWidth * 0.5f, y, zoneMid - wordHeight * 0.5f}, {wordWidth, 0, 0}, {0, 0, wordHeight},
             word.uv, white);
  return mesh;
}

}  // namespace

FieldArt MakeFieldArt(const FieldPlan& plan) {
  FieldArt art;
  art.endLineZ = plan.goalLineZ + 10 * plan.unitsPerYard;
  ImageRef grain = MakeGrassGrain();
  art.grass = MakeGrass(plan, art.endLineZ);
  art.dry = MakeMaterial(Shader::Lit, {1, 1, 1, 1}, grain);
  // Wet grass is darker and colder.
  art.wet = MakeMaterial(Shader::Lit, {0.62f, 0.72f, 0.7f, 1}, grain);
  // The grain is fine noise: far off, picking a texel looks the same as
  // blending four, for a quarter of the work.
  art.dry->minify = art.wet->minify = TextureMinify::Nearest;

  auto layout = std::make_shared<WordLayout>(LayOutWord(plan.endZoneWord));
  ImageRef atlas = Image::Later(kAtlasWidth, kAtlasHeight, {1, 1, 1, 0},
                                [layout](Image& image) { PaintAtlas(image, *layout); },
                                std::string(kAtlasKey) + plan.endZoneWord);
  art.paint = MakePaint(plan, art.endLineZ, FitOf(*layout));
  art.paintMaterial = MakeMaterial(Shader::Lit, {0.96f, 0.96f, 0.94f, 0.95f}, atlas);
  art.paintMaterial->blend = BlendMode::Alpha;
  art.paintMaterial->doubleSided = true;
  return art;
}

}  // namespace kv
