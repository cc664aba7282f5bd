#include "content/football_art.h"

#include <cmath>

#include "engine/render/procedural_texture.h"

namespace kv {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A point on the ball's skin at angle theta from the +z tip (0..pi) and
// phi round the axis (pi is the -y side, where the laces are), lifted
// `lift` off it.
Vec3 Skin(float halfLength, float radius, float theta, float phi, float lift) {
  Vec3 unit{std::sin(theta) * std::sin(phi), std::sin(theta) * std::cos(phi), std::cos(theta)};
  Vec3 p{unit.x * radius, unit.y * radius, unit.z * halfLength};
  Vec3 n = Vec3{unit.x / radius, unit.y / radius, unit.z / halfLength}.Normalized();
  return p + n * lift;
}

}  // namespace

FootballArt MakeFootballArt(float halfLength, float radius) {
  FootballArt art;
  art.ball = MakeProlateSpheroid(radius, halfLength, 24, 14);

  // The laces: a seam down the middle third of the ball and eight
  // stitches across it, standing a little off the leather.
  auto laces = std::make_shared<Mesh>();
  Color white{1, 1, 1, 1};
  constexpr float kSeamFrom = 0.34f * kPi, kSeamTo = 0.66f * kPi;
  const float lift = radius * 0.03f;
  // The seam: a strip along the ball, its width round it.
  constexpr int kSeamSteps = 8;
  constexpr float kSeamHalf = 0.05f;  // radians round the ball
  for (int i = 0; i < kSeamSteps; ++i) {
    float ta = kSeamFrom + (kSeamTo - kSeamFrom) * static_cast<float>(i) / kSeamSteps;
    float tb = kSeamFrom + (kSeamTo - kSeamFrom) * static_cast<float>(i + 1) / kSeamSteps;
    AppendQuad(*laces, Skin(halfLength, radius, ta, kPi + kSeamHalf, lift), Skin(halfLength, radius, tb, kPi + kSeamHalf, lift),
               Skin(halfLength, radius, tb, kPi - kSeamHalf, lift), Skin(halfLength, radius, ta, kPi - kSeamHalf, lift),
               white);
  }
  // The stitches across it, each in two halves bowing over the seam.
  for (int k = 0; k < 8; ++k) {
    float theta = kSeamFrom + (kSeamTo - kSeamFrom) * (static_cast<float>(k) + 0.5f) / 8;
    constexpr float kHalf = 0.018f, kWide = 0.32f;
    Vec3 a = Skin(halfLength, radius, theta - kHalf, kPi - kWide, lift * 1.6f);
    Vec3 b = Skin(halfLength, radius, theta - kHalf, kPi + kWide, lift * 1.6f);
    Vec3 c = Skin(halfLength, radius, theta + kHalf, kPi + kWide, lift * 1.6f);
    Vec3 d = Skin(halfLength, radius, theta + kHalf, kPi - kWide, lift * 1.6f);
    Vec3 topMid = Skin(halfLength, radius, theta - kHalf, kPi, lift * 2.4f);
    Vec3 bottomMid = Skin(halfLength, radius, theta + kHalf, kPi, lift * 2.4f);
    AppendQuad(*laces, a, topMid, bottomMid, d, white);
    AppendQuad(*laces, topMid, b, c, bottomMid, white);
  }
  art.laces = laces;
  art.lacesMaterial = MakeMaterial(Shader::Lit, {0.97f, 0.96f, 0.92f, 1});
  art.lacesMaterial->doubleSided = true;
  return art;
}

MeshRef MakeKickingTee(float cupHeight, Quat turn) {
  // Built standing (base at y = -cupHeight, cup at 0), then turned into
  // the node's space.
  Mesh upright;
  Color orange{0.95f, 0.42f, 0.08f, 1}, dark{0.12f, 0.12f, 0.14f, 1};
  float base = cupHeight * 0.35f;
  AppendMesh(upright, *MakeCylinder(cupHeight * 2.8f, base, 20),
             Mat4::Translation({0, -cupHeight + base * 0.5f, 0}), dark);
  AppendMesh(upright, *MakeCylinder(cupHeight * 1.1f, cupHeight - base, 16),
             Mat4::Translation({0, -cupHeight + base + (cupHeight - base) * 0.5f, 0}), orange);
  // Three prongs round the cup that hold the ball's tip.
  for (int k = 0; k < 3; ++k) {
    float a = static_cast<float>(k) * 120 * kDegToRad;
    Vec3 at{std::sin(a) * cupHeight * 0.9f, cupHeight * 0.45f, std::cos(a) * cupHeight * 0.9f};
    AppendMesh(upright, *MakeBox({cupHeight * 0.45f, cupHeight * 0.9f, cupHeight * 0.45f}),
               Mat4::TRS(at, Quat::AngleAxis(static_cast<float>(k) * 120, Vec3::Up()), Vec3::One()), orange);
  }
  auto mesh = std::make_shared<Mesh>();
  AppendMesh(*mesh, upright, Mat4::Rotation(turn.Inverse()));
  return mesh;
}

MeshRef MakeBlobShadow(float width) {
  auto mesh = MakePlane(width, width);
  for (Vec3& p : mesh->positions) p.y = width * 0.02f;
  return mesh;
}

MaterialRef MakeBlobShadowMaterial() {
  auto material = MakeMaterial(Shader::Unlit, {0, 0, 0, 0.35f}, MakeSoftDot(32));
  material->blend = BlendMode::Alpha;
  return material;
}

}  // namespace kv
