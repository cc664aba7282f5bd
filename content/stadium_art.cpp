#include "content/stadium_art.h"

#include <cmath>
#include <string>

#include "engine/picture_cache.h"
#include "engine/render/painter.h"
#include "engine/render/procedural_texture.h"
#include "engine/render/stroke_font.h"

namespace kv {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A point of the bowl's front edge: where it is on the ground, which way
// is out (away from the field), how far along the edge it lies.
struct EdgePoint {
  Vec2 at;       // x, z
  Vec2 outward;  // unit, x, z
  float along = 0;
};

std::vector<EdgePoint> BowlEdge(const StadiumPlan& plan) {
  std::vector<EdgePoint> edge;
  float x = plan.innerHalfWidth, r = plan.cornerRadius;
  float zFar = plan.innerFarZ, zNear = plan.innerNearZ;
  auto straight = [&](Vec2 from, Vec2 to, Vec2 out) {
    float length = (to - from).Magnitude();
    int steps = std::max(1, static_cast<int>(std::ceil(length / 8)));
    for (int i = 0; i < steps; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(steps);
      edge.push_back({from + (to - from) * t, out, 0});
    }
  };
  auto corner = [&](Vec2 centre, float fromDeg) {
    for (int i = 0; i < 9; ++i) {
      float a = (fromDeg + static_cast<float>(i) * 10) * kDegToRad;
      Vec2 out{std::cos(a), std::sin(a)};
      edge.push_back({centre + out * r, out, 0});
    }
  };
  // Round the field: the right side, the far end, the left side, the near
  // end (angles measured in the x-z plane from +x towards +z).
  straight({x, zNear + r}, {x, zFar - r}, {1, 0});
  corner({x - r, zFar - r}, 0);
  straight({x - r, zFar}, {-x + r, zFar}, {0, 1});
  corner({-x + r, zFar - r}, 90);
  straight({-x, zFar - r}, {-x, zNear + r}, {-1, 0});
  corner({-x + r, zNear + r}, 180);
  straight({-x + r, zNear}, {x - r, zNear}, {0, -1});
  corner({x - r, zNear + r}, 270);
  edge.push_back(edge.front());
  for (std::size_t i = 1; i < edge.size(); ++i) edge[i].along = edge[i - 1].along + (edge[i].at - edge[i - 1].at).Magnitude();
  return edge;
}

// A quad with its own uv and colour at each corner, turned so its front
// faces `towards`.
void Face(Mesh& m, const std::array<Vec3, 4>& p, const std::array<Vec2, 4>& uv, const std::array<Color, 4>& c,
          Vec3 towards) {
  Vec3 n = Cross(p[1] - p[0], p[2] - p[0]).Normalized();
  std::array<int, 4> order{0, 1, 2, 3};
  if (Dot(n, towards) < 0) {
    order = {0, 3, 2, 1};
    n = -n;
  }
  auto base = static_cast<std::uint32_t>(m.positions.size());
  for (int k : order) {
    m.positions.push_back(p[static_cast<std::size_t>(k)]);
    m.normals.push_back(n);
    m.uvs.push_back(uv[static_cast<std::size_t>(k)]);
    m.colors.push_back(c[static_cast<std::size_t>(k)]);
  }
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// One band of the bowl's cross-section from (out0, up0) to (out1, up1),
// all the way round. uv: u along the edge / uRepeat, v along the band /
// vRepeat. `shade` colours each vertex from where it is.
template <typename Shade>
void Band(Mesh& m, const std::vector<EdgePoint>& edge, float groundY, Vec2 from, Vec2 to, float uRepeat,
          float vRepeat, Vec3 hintUp, Shade shade) {
  float bandLength = (to - from).Magnitude();
  for (std::size_t i = 0; i + 1 < edge.size(); ++i) {
    const EdgePoint& e0 = edge[i];
    const EdgePoint& e1 = edge[i + 1];
    auto at = [&](const EdgePoint& e, Vec2 profile) {
      Vec2 xz = e.at + e.outward * profile.x;
      return Vec3{xz.x, groundY + profile.y, xz.y};
    };
    std::array<Vec3, 4> p{at(e0, from), at(e1, from), at(e1, to), at(e0, to)};
    // u runs against the edge's direction, so pictures read from the field.
    float u0 = -e0.along / uRepeat, u1 = -e1.along / uRepeat;
    // v runs down a picture, so it starts at the band's far (upper) edge.
    float v = bandLength / vRepeat;
    std::array<Vec2, 4> uv{Vec2{u0, v}, Vec2{u1, v}, Vec2{u1, 0}, Vec2{u0, 0}};
    std::array<Color, 4> c{shade(e0, from), shade(e1, from), shade(e1, to), shade(e0, to)};
    Vec2 mid = (e0.outward + e1.outward) * 0.5f;
    Vec3 towards = Vec3{-mid.x, 0, -mid.y} * (1 - std::abs(hintUp.y)) + hintUp;
    Face(m, p, uv, c, towards);
  }
}

Color Times(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Rows of seats and the people in them: 16 seats by 8 rows, tiling.
constexpr int kCell = 16, kSeats = 16, kRows = 8;
void PaintCrowdOn(Image& image, const StadiumPlan& plan) {
  Painter painter(image);
  const Color skins[] = {{0.95f, 0.78f, 0.62f, 1}, {0.82f, 0.6f, 0.44f, 1}, {0.6f, 0.42f, 0.3f, 1}, {0.4f, 0.28f, 0.2f, 1}};
  const Color others[] = {{0.8f, 0.8f, 0.8f, 1}, {0.15f, 0.15f, 0.17f, 1}, {0.35f, 0.42f, 0.55f, 1}, {0.5f, 0.35f, 0.25f, 1},
                          {0.25f, 0.3f, 0.28f, 1}};
  for (int row = 0; row < kRows; ++row) {
    auto top = static_cast<float>(row * kCell);
    // The concrete step of the row, lit at its edge.
    painter.Fill(PaintShape::Rect({0, top + 13}, {kCell * kSeats, top + 16}), Paint::Solid({0.16f, 0.16f, 0.18f, 1}));
    for (int seat = 0; seat < kSeats; ++seat) {
      auto left = static_cast<float>(seat * kCell);
      auto u = static_cast<std::uint32_t>(seat), v = static_cast<std::uint32_t>(row);
      float pick = HashUnit(u, v, 1);
      // The seat itself, seen where nobody sits.
      painter.Fill(PaintShape::Rect({left + 2, top + 5}, {left + 14, top + 13}, 2), Paint::Solid(Times(plan.home, 0.6f)));
      if (pick < 0.08f) continue;
      bool standing = HashUnit(u, v, 2) < 0.25f;
      float lift = standing ? -3 : 0;
      float shirt = HashUnit(u, v, 3);
      // Mostly the home side's colours, then the visitors', then anything.
      Color body = shirt < 0.5f ? plan.home : (shirt < 0.64f ? plan.homeTrim : (shirt < 0.76f ? plan.away : others[static_cast<int>(HashUnit(u, v, 4) * 5) % 5]));
      body = Times(body, 0.65f + 0.35f * HashUnit(u, v, 8));
      float sway = (HashUnit(u, v, 5) - 0.5f) * 2;
      painter.Fill(PaintShape::Rect({left + 3 + sway, top + 7 + lift}, {left + 13 + sway, top + 16}, 3), Paint::Solid(body));
      Color skin = skins[static_cast<int>(HashUnit(u, v, 6) * 4) % 4];
      painter.Fill(PaintShape::Circle({left + 8 + sway, top + 4.5f + lift}, 2.8f), Paint::Solid(skin));
      // Arms up here and there: a fan cheering.
      if (HashUnit(u, v, 7) < 0.15f) {
        painter.Fill(PaintShape::Strokes({{{left + 4 + sway, top + 8 + lift}, {left + 2 + sway, top + 1 + lift}},
                                      {{left + 12 + sway, top + 8 + lift}, {left + 14 + sway, top + 1 + lift}}},
                                     1.6f),
                     Paint::Solid(body));
      }
    }
  }
}

// The LED boards: four panels that repeat along the stands.
void PaintBoardsOn(Image& image, const StadiumPlan& plan) {
  Painter painter(image);
  struct Panel {
    Color back, ink;
    const char* text;
  };
  const Panel panels[] = {{plan.home, plan.homeTrim, plan.word},
                          {plan.homeTrim, plan.home, "GO"},
                          {plan.away, {1, 1, 1, 1}, "KICK"},
                          {{0.05f, 0.45f, 0.45f, 1}, {1, 1, 1, 1}, "FIELD GOAL"}};
  for (int k = 0; k < 4; ++k) {
    float left = static_cast<float>(k) * 128;
    painter.Fill(PaintShape::Rect({left + 1, 2}, {left + 127, 62}), Paint::Linear({0, 2}, panels[k].back, {0, 62}, Times(panels[k].back, 0.7f)));
    StrokeText text = LayOutStrokeText(panels[k].text, {0, 0}, 30, 0.18f);
    float scale = std::min(1.0f, 112 / std::max(text.width, 1.0f));
    text = LayOutStrokeText(panels[k].text, {0, 0}, 30 * scale, 0.18f);
    text = LayOutStrokeText(panels[k].text, {left + (128 - text.width) * 0.5f, 32 - 15 * scale}, 30 * scale, 0.18f);
    painter.Fill(StrokeTextShape(text), Paint::Solid(panels[k].ink));
  }
  // The LEDs' grain.
  for (int y = 0; y < 64; y += 3) painter.Fill(PaintShape::Rect({0, static_cast<float>(y)}, {512, static_cast<float>(y) + 0.8f}), Paint::Solid({0, 0, 0, 0.35f}));
}

// Lamps, the roof's light strip and the big screen in one picture.
constexpr float kEmissiveSize = 512;
void PaintEmissiveOn(Image& image, const StadiumPlan& plan) {
  Painter painter(image);
  // Floodlight heads: 8 by 4 lamps (0..256, 0..128).
  painter.Fill(PaintShape::Rect({0, 0}, {256, 128}), Paint::Solid({0.08f, 0.08f, 0.09f, 1}));
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 8; ++col) {
      Vec2 c{16 + static_cast<float>(col) * 32, 16 + static_cast<float>(row) * 32};
      painter.Glow(PaintShape::Circle(c, 9), 6, {1, 0.9f, 0.7f, 0.5f});
      painter.Fill(PaintShape::Circle(c, 11), Paint::Radial(c, 11, {1, 1, 0.96f, 1}, {1, 0.88f, 0.6f, 1}));
    }
  }
  // The roof's strip (256..512, 0..32): a row of lamps.
  for (int k = 0; k < 8; ++k) {
    Vec2 c{256 + 16 + static_cast<float>(k) * 32, 16};
    painter.Fill(PaintShape::Rect({c.x - 12, 6}, {c.x + 12, 26}, 4), Paint::Solid({1, 0.97f, 0.88f, 1}));
  }
  // The big screen (0..512, 256..512).
  painter.Fill(PaintShape::Rect({0, 256}, {512, 512}), Paint::Linear({0, 256}, {0.04f, 0.1f, 0.3f, 1}, {0, 512}, {0.02f, 0.04f, 0.12f, 1}));
  painter.Outline(PaintShape::Rect({10, 266}, {502, 502}, 8), 6, Paint::Solid(plan.homeTrim));
  StrokeText word = LayOutStrokeText(plan.word, {0, 0}, 70, 0.17f, 0.2f);
  float scale = std::min(1.0f, 440 / std::max(word.width, 1.0f));
  word = LayOutStrokeText(plan.word, {0, 0}, 70 * scale, 0.17f, 0.2f);
  word = LayOutStrokeText(plan.word, {256 - word.width * 0.5f, 300}, 70 * scale, 0.17f, 0.2f);
  painter.Glow(StrokeTextShape(word), 10, {1, 0.7f, 0.1f, 0.35f});
  painter.Fill(StrokeTextShape(word), Paint::Solid({1, 0.86f, 0.3f, 1}));
  // A football on the screen, laces and all.
  Vec2 ball{256, 440};
  painter.Fill(PaintShape::Ellipse(ball, {70, 40}), Paint::Radial({236, 425}, 80, {0.7f, 0.38f, 0.16f, 1}, {0.38f, 0.18f, 0.07f, 1}));
  painter.Fill(PaintShape::Strokes({{{200, 440}, {312, 440}}}, 5), Paint::Solid({1, 1, 1, 1}));
  for (int k = 0; k < 6; ++k) {
    float x = 215 + static_cast<float>(k) * 16;
    painter.Fill(PaintShape::Strokes({{{x, 430}, {x, 450}}}, 4), Paint::Solid({1, 1, 1, 1}));
  }
  for (float x : {205.0f, 307.0f}) painter.Fill(PaintShape::Strokes({{{x, 405}, {x, 475}}}, 6), Paint::Solid({1, 1, 1, 0.9f}));
  for (int y = 256; y < 512; y += 4) painter.Fill(PaintShape::Rect({0, static_cast<float>(y)}, {512, static_cast<float>(y) + 1}), Paint::Solid({0, 0, 0, 0.25f}));
}

Vec2 EmissiveUv(float x, float y) { return {x / kEmissiveSize, y / kEmissiveSize}; }

void PaintStarsOn(Image& image) {
  Painter painter(image);
  for (std::uint32_t k = 0; k < 140; ++k) {
    Vec2 at{HashUnit(k, 1, 77) * 256, HashUnit(k, 2, 77) * 256};
    float bright = HashUnit(k, 3, 77);
    float radius = 0.5f + bright * 1.1f;
    painter.Fill(PaintShape::Circle(at, radius), Paint::Solid({1, 1, 0.95f, 0.35f + 0.65f * bright}));
  }
}

// What the stadium's pictures are painted from, kept with them until they
// are painted (the plan's word may be a pointer into someone's string).
struct PlanCopy {
  StadiumPlan plan;
  std::string word;
  std::string key;  // the plan's part of the cache keys
};

std::shared_ptr<const PlanCopy> CopyPlan(const StadiumPlan& plan) {
  auto copy = std::make_shared<PlanCopy>();
  copy->plan = plan;
  copy->word = plan.word ? plan.word : "";
  copy->plan.word = copy->word.c_str();
  for (Color c : {plan.home, plan.homeTrim, plan.away}) copy->key += CacheKeyOf(c.r, c.g, c.b, c.a) + ";";
  copy->key += copy->word;
  return copy;
}

// Each painted when first drawn, and kept in the picture cache; the number
// in a key is the version of its picture's code (bump it when it changes).
ImageRef PaintCrowd(const std::shared_ptr<const PlanCopy>& plan) {
  return Image::Later(kCell * kSeats, kCell * kRows, {0.06f, 0.065f, 0.085f, 1},
                      [plan](Image& image) { PaintCrowdOn(image, plan->plan); }, "Stadium/Crowd/1/" + plan->key);
}
ImageRef PaintBoards(const std::shared_ptr<const PlanCopy>& plan) {
  return Image::Later(512, 64, {0, 0, 0, 1}, [plan](Image& image) { PaintBoardsOn(image, plan->plan); },
                      "Stadium/Boards/1/" + plan->key);
}
ImageRef PaintEmissive(const std::shared_ptr<const PlanCopy>& plan) {
  return Image::Later(512, 512, {0.05f, 0.05f, 0.06f, 1}, [plan](Image& image) { PaintEmissiveOn(image, plan->plan); },
                      "Stadium/Emissive/1/" + plan->key);
}
ImageRef PaintStars() { return Image::Later(256, 256, {1, 1, 1, 0}, PaintStarsOn, "Stadium/Stars/1"); }

}  // namespace

StadiumArt MakeStadiumArt(const StadiumPlan& plan) {
  StadiumArt art;
  std::shared_ptr<const PlanCopy> copy = CopyPlan(plan);
  std::vector<EdgePoint> edge = BowlEdge(plan);
  const float g = plan.groundY;
  const Vec3 inward{0, 0, 0};

  // The cross-section, (out from the front edge, up from the ground).
  const Vec2 boardLow{0, 0}, boardHigh{0, 1.2f};
  const Vec2 lowerFrom{0.2f, 1.2f}, lowerTo{12, 7.4f};
  const Vec2 fasciaLow{12, 7.4f}, fasciaHigh{12, 8.7f};
  const Vec2 upperFrom{12.2f, 8.7f}, upperTo{25, 17};
  const Vec2 wallLow{25, 17}, wallHigh{25, 19.6f};
  const Vec2 roofBack{26, 19.6f}, roofFront{16, 20.6f};
  const Vec2 stripLow{16, 20}, stripHigh{16, 20.9f};

  // The crowd, lit in pools and darker towards the back rows.
  auto crowd = std::make_shared<Mesh>();
  auto crowdShade = [&](const EdgePoint& e, Vec2 profile) {
    float pool = 0.55f + 0.5f * ValueNoise({e.along / 22, 0.5f}, 21);
    float height = 1 - 0.45f * profile.y / 18;
    float k = pool * height;
    return Color{k, k, k, 1};
  };
  Band(*crowd, edge, g, lowerFrom, lowerTo, 9.6f, 7.2f, {0, 0.4f, 0}, crowdShade);
  Band(*crowd, edge, g, upperFrom, upperTo, 9.6f, 7.2f, {0, 0.4f, 0}, crowdShade);
  auto crowdMaterial = MakeMaterial(Shader::Lit, {1, 1, 1, 1}, PaintCrowd(copy));
  crowdMaterial->minify = TextureMinify::Nearest;
  art.parts.push_back({crowd, crowdMaterial});

  // The LED boards along the front and the fascia.
  auto boards = std::make_shared<Mesh>();
  auto bright = [](const EdgePoint&, Vec2) { return Color{1, 1, 1, 1}; };
  Band(*boards, edge, g, boardLow, boardHigh, 1.25f * 8, 1.25f, inward, bright);
  Band(*boards, edge, g, fasciaLow, fasciaHigh, 1.5f * 8, 1.5f, inward, bright);
  auto boardMaterial = MakeMaterial(Shader::Unlit, {0.95f, 0.95f, 0.95f, 1}, PaintBoards(copy));
  art.parts.push_back({boards, boardMaterial});

  // Concrete and steel: the back wall, the roof, the towers, the screen's frame.
  auto structure = std::make_shared<Mesh>();
  Color concrete{0.2f, 0.21f, 0.24f, 1}, roof{0.12f, 0.12f, 0.14f, 1}, steel{0.32f, 0.33f, 0.36f, 1};
  Band(*structure, edge, g, wallLow, wallHigh, 10, 10, inward, [&](const EdgePoint&, Vec2) { return concrete; });
  Band(*structure, edge, g, roofBack, roofFront, 10, 10, {0, -1, 0}, [&](const EdgePoint&, Vec2) { return roof; });
  Band(*structure, edge, g, roofBack, roofFront, 10, 10, {0, 1, 0}, [&](const EdgePoint&, Vec2) { return roof; });

  auto emissive = std::make_shared<Mesh>();
  auto glows = std::make_shared<Mesh>();
  // The roof's edge: a strip of lamps on every piece of it.
  for (std::size_t i = 0; i + 1 < edge.size(); ++i) {
    const EdgePoint& e0 = edge[i];
    const EdgePoint& e1 = edge[i + 1];
    auto at = [&](const EdgePoint& e, Vec2 profile) {
      Vec2 xz = e.at + e.outward * profile.x;
      return Vec3{xz.x, g + profile.y, xz.y};
    };
    Vec2 mid = (e0.outward + e1.outward) * 0.5f;
    Face(*emissive, {at(e0, stripHigh), at(e1, stripHigh), at(e1, stripLow), at(e0, stripLow)},
         {EmissiveUv(256, 0), EmissiveUv(512, 0), EmissiveUv(512, 32), EmissiveUv(256, 32)},
         {Color{}, Color{}, Color{}, Color{}}, {-mid.x, 0, -mid.y});
  }

  // Floodlight towers behind the far corners, their heads turned to the field.
  // Behind the end stand, where a kicker sees them over its roof on both
  // sides of the goal.
  float towerX = plan.innerHalfWidth + 11, towerZ = plan.innerFarZ + 30;
  for (float side : {-1.0f, 1.0f}) {
    Vec3 foot{side * towerX, g, towerZ};
    float height = 23;
    AppendMesh(*structure, *MakeBox({1.4f, height, 1.4f}), Mat4::Translation(foot + Vec3{0, height * 0.5f, 0}), steel);
    // Cross braces up the mast.
    for (float y = 4; y < height - 4; y += 6) {
      AppendMesh(*structure, *MakeBox({3.2f, 0.25f, 0.25f}), Mat4::Translation(foot + Vec3{0, y, 0}), steel);
    }
    Vec3 head = foot + Vec3{0, height + 3, 0};
    Vec3 aim = (Vec3{0, g, plan.innerFarZ - 35} - head).Normalized();
    Quat turn = Quat::LookRotation(-aim);
    AppendMesh(*structure, *MakeBox({11, 6, 0.8f}), Mat4::TRS(head, turn, Vec3::One()), {0.1f, 0.1f, 0.11f, 1});
    // The lamps on the head's front (the side facing the field).
    Vec3 right = turn * Vec3::Right(), up = turn * Vec3::Up(), front = -(turn * Vec3::Forward());
    Vec3 c = head + front * 0.42f;
    Vec3 hr = right * 5.2f, hu = up * 2.7f;
    Face(*emissive, {c - hr + hu, c + hr + hu, c + hr - hu, c - hr - hu},
         {EmissiveUv(0, 0), EmissiveUv(256, 0), EmissiveUv(256, 128), EmissiveUv(0, 128)},
         {Color{}, Color{}, Color{}, Color{}}, front);
    art.floodlights.push_back(c);
    AppendSprite(*glows, c + front * 1.5f, {17, 12}, {1, 0.93f, 0.78f, 0.6f});
  }

  // Big screens over the far corners, turned to the field.
  for (float side : {-1.0f, 1.0f}) {
    float reach = plan.cornerRadius + 19;
    Vec2 corner{side * (plan.innerHalfWidth - plan.cornerRadius), plan.innerFarZ - plan.cornerRadius};
    Vec2 at = corner + Vec2{side * 0.7071f, 0.7071f} * reach;
    float bottom = g + 17.5f, width = 16, height = 7;
    Vec3 c{at.x, bottom + height * 0.5f, at.y};
    Vec3 facing = Vec3{-at.x, 0, plan.innerFarZ - 40 - at.y}.Normalized();
    Quat turn = Quat::LookRotation(-facing);
    AppendMesh(*structure, *MakeBox({width + 1.2f, height + 1.2f, 1.2f}), Mat4::TRS(c - facing * 0.7f, turn, Vec3::One()),
               {0.05f, 0.05f, 0.06f, 1});
    AppendMesh(*structure, *MakeBox({0.8f, 5, 0.8f}), Mat4::Translation(c - facing * 0.8f - Vec3{0, height * 0.5f + 2.5f, 0}),
               steel);
    Vec3 hr = (turn * Vec3::Right()) * (width * 0.5f), hu{0, height * 0.5f, 0};
    // Its picture's left edge on the left as seen from the field.
    Face(*emissive, {c - hr + hu, c + hr + hu, c + hr - hu, c - hr - hu},
         {EmissiveUv(0, 256), EmissiveUv(512, 256), EmissiveUv(512, 512), EmissiveUv(0, 512)},
         {Color{}, Color{}, Color{}, Color{}}, facing);

  }
  art.parts.push_back({structure, MakeMaterial(Shader::Lit, {1, 1, 1, 1})});
  art.parts.push_back({emissive, MakeMaterial(Shader::Unlit, {1, 1, 1, 1}, PaintEmissive(copy))});

  auto glowMaterial = MakeMaterial(Shader::Billboard, {1, 1, 1, 1}, MakeSoftDot(64));
  glowMaterial->blend = BlendMode::Additive;
  art.parts.push_back({glows, glowMaterial});

  // Camera flashes across the far stands.
  auto flashes = std::make_shared<Mesh>();
  for (std::uint32_t k = 0; k < 220; ++k) {
    float s = HashUnit(k, 1, 91) * edge.back().along;
    std::size_t i = 0;
    while (i + 2 < edge.size() && edge[i + 1].along < s) ++i;
    const EdgePoint& e = edge[i];
    bool upper = HashUnit(k, 2, 91) < 0.55f;
    Vec2 from = upper ? upperFrom : lowerFrom, to = upper ? upperTo : lowerTo;
    Vec2 profile = from + (to - from) * HashUnit(k, 3, 91);
    Vec2 xz = e.at + e.outward * (profile.x - 0.4f);
    if (xz.y < plan.innerNearZ * 0.2f) continue;
    AppendSprite(*flashes, {xz.x, g + profile.y + 0.5f, xz.y}, {0.9f, 0.9f}, {1, 1, 1, 1}, {0, 0}, {1, 1},
                 HashUnit(k, 4, 91));
  }
  auto flashMaterial = MakeMaterial(Shader::Billboard, {1, 1, 1, 1}, MakeSoftDot(32));
  flashMaterial->blend = BlendMode::Additive;
  flashMaterial->SetFloat("_Flash", 1.3f);
  art.parts.push_back({flashes, flashMaterial});

  // The dome: from behind the back wall's top up to a cap high over the
  // field, closing the bowl.
  {
    auto dome = std::make_shared<Mesh>();
    struct Ring {
      float out, up;
    };
    // Few big faces (each face a rasterizer sets up costs the same per
    // screen tile, however little of the tile it covers); the gradient
    // between their corners is smooth enough for a night sky.
    // The lowest ring sits behind the back wall's top, far enough out that
    // the coarse cut round the corners stays behind it.
    std::vector<Ring> rings{{wallHigh.x + 1.6f, wallHigh.y - 0.4f}};
    // It leans far out before it rises, so the towers behind the stands
    // stand inside it.
    for (Ring r : {Ring{70, 30}, Ring{160, 62}, Ring{280, 110}, Ring{380, 170}}) rings.push_back(r);
    Vec3 apex{0, g + 260, (plan.innerNearZ + plan.innerFarZ) * 0.5f};
    auto ringAt = [&](const EdgePoint& e, const Ring& r) {
      Vec2 xz = e.at + e.outward * r.out;
      return Vec3{xz.x, g + r.up, xz.y};
    };
    constexpr std::size_t kStep = 4;
    for (std::size_t i = 0; i + 1 < edge.size(); i += kStep) {
      const EdgePoint& e0 = edge[i];
      const EdgePoint& e1 = edge[std::min(i + kStep, edge.size() - 1)];
      Vec2 mid = (e0.outward + e1.outward) * 0.5f;
      Vec3 towards{-mid.x, -1, -mid.y};
      for (std::size_t k = 0; k + 1 < rings.size(); ++k) {
        Face(*dome, {ringAt(e0, rings[k]), ringAt(e1, rings[k]), ringAt(e1, rings[k + 1]), ringAt(e0, rings[k + 1])},
             {Vec2{}, Vec2{}, Vec2{}, Vec2{}}, {Color{}, Color{}, Color{}, Color{}}, towards);
      }
      const Ring& last = rings.back();
      Face(*dome, {ringAt(e0, last), ringAt(e1, last), apex, apex}, {Vec2{}, Vec2{}, Vec2{}, Vec2{}},
           {Color{}, Color{}, Color{}, Color{}}, {0, -1, 0});
    }
    art.dome = dome;
  }

  // The skies: a clear night with stars, and low cloud lit from below.
  art.haze = {0.11f, 0.13f, 0.19f, 1};
  art.sky = MakeMaterial(Shader::Sky, {0.12f, 0.14f, 0.23f, 1}, PaintStars());
  art.sky->SetVector("_TopColor", {0.01f, 0.015f, 0.05f, 1});
  art.sky->SetVector("_GroundColor", {0.03f, 0.04f, 0.04f, 1});
  art.sky->SetVector("_GlowColor", {0.5f, 0.42f, 0.3f, 1});
  art.sky->SetFloat("_Glow", 0.35f);
  art.sky->textureScale = {1.5f, 1.5f};
  // Low cloud lit from below by the stadium: no stars, a glow over the rim
  // and a dull grey overhead. (A plain gradient: the sky is a large part of
  // the view, and a texture read on each of its pixels costs more than the
  // clouds are worth.)
  art.rainSky = MakeMaterial(Shader::Sky, {0.16f, 0.155f, 0.17f, 1});
  art.rainSky->SetVector("_TopColor", {0.055f, 0.055f, 0.065f, 1});
  art.rainSky->SetVector("_GroundColor", {0.03f, 0.04f, 0.04f, 1});
  art.rainSky->SetVector("_GlowColor", {0.45f, 0.4f, 0.32f, 1});
  art.rainSky->SetFloat("_Glow", 0.45f);
  art.rainSky->textureScale = {0.35f, 0.35f};
  return art;
}

}  // namespace kv
