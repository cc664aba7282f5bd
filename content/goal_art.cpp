/*
 * Builds the meshes and materials for the goal, its side nets and the corner flags, and keeps a
 * drawn mesh in step with a simulated cloth. The goal's frame is gathered from tubes and a pad
 * into a single mesh coloured by its vertices, so one white material serves it. Side nets and
 * cloths share a texture scale: the net picture holds four cells each way, so uvs are cells
 * divided by four. The art is made once by plain functions, while ClothLook copies the cloth's
 * vertices during late updates until the cloth sleeps.
 */
#include "content/goal_art.h"

#include <cmath>

#include "engine/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/painter.h"

namespace kv {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// A tube of `radius` along a path of points, with a cap at each end.
void AppendTube(Mesh& m, const std::vector<Vec3>& path, float radius, Color color, int segments = 14) {
  if (path.size() < 2) return;
  auto ringStart = [&](std::size_t) { return static_cast<std::uint32_t>(m.positions.size()); };
  std::vector<std::uint32_t> rings;
  // The ring frame comes from a cross product with this vector, so a path that starts nearly
  // upright, like a goal post, takes Right: Up would leave almost no length to normalise.
  Vec3 reference = std::abs(Dot((path[1] - path[0]).Normalized(), Vec3::Up())) > 0.9f ? Vec3::Right() : Vec3::Up();
  for (std::size_t i = 0; i < path.size(); ++i) {
    // The axis spans both neighbours, so a ring at a bend tilts halfway between the two segments;
    // an end point uses its single segment.
    Vec3 before = path[i > 0 ? i - 1 : i], after = path[i + 1 < path.size() ? i + 1 : i];
    Vec3 axis = (after - before).Normalized();
    Vec3 side = Cross(axis, reference).Normalized();
    Vec3 other = Cross(side, axis).Normalized();
    rings.push_back(ringStart(i));
    // One vertex more than there are segments: the last repeats the first's position with u = 1,
    // so the texture doesn't run backwards across the seam.
    for (int k = 0; k <= segments; ++k) {
      float a = kTau * static_cast<float>(k) / static_cast<float>(segments);
      Vec3 n = side * std::cos(a) + other * std::sin(a);
      m.positions.push_back(path[i] + n * radius);
      m.normals.push_back(n);
      m.uvs.push_back({static_cast<float>(k) / static_cast<float>(segments), static_cast<float>(i)});
      m.colors.push_back(color);
    }
  }
  auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
    for (int k = 0; k < segments; ++k) {
      std::uint32_t a = rings[i] + static_cast<std::uint32_t>(k), b = a + 1, c = a + row + 1, d = a + row;
      // Outward faces: the winding follows the side/other frame.
      m.indices.insert(m.indices.end(), {a, d, c, a, c, b});
    }
  }
  m.Touch();
}

// Painted when first drawn; the number in each cache key is its code's
// version (bump it when the picture changes).
ImageRef MakeNetTexture() {
  return Image::Later(64, 64, {1, 1, 1, 0}, [](Image& image) {
    Painter painter(image);
    // Lines sit at 8, 24, 40 and 56, and 56 to the next tile's 8 is again 16, so the mesh stays
    // even where the picture repeats.
    for (int k = 0; k < 4; ++k) {
      float at = static_cast<float>(k) * 16 + 8;
      painter.Fill(PaintShape::Rect({at - 1.2f, 0}, {at + 1.2f, 64}), Paint::Solid({1, 1, 1, 1}));
      painter.Fill(PaintShape::Rect({0, at - 1.2f}, {64, at + 1.2f}), Paint::Solid({1, 1, 1, 1}));
    }
  }, "Goal/Net/1");
}

void PaintPennant(Image& image) {
  Painter painter(image);
  painter.Fill(PaintShape::Rect({0, 24}, {128, 40}), Paint::Solid({0.08f, 0.16f, 0.45f, 1}));
  // A white star near the pole.
  std::vector<Vec2> star;
  // Ten corners 36 degrees apart, alternating between radius 17 and 7, make the five points.
  for (int k = 0; k < 10; ++k) {
    float a = (static_cast<float>(k) * 36 - 90) * kDegToRad;
    float r = k % 2 == 0 ? 17.0f : 7.0f;
    star.push_back({30 + r * std::cos(a), 32 + r * std::sin(a)});
  }
  painter.Fill(PaintShape::Polygon(star), Paint::Solid({1, 1, 1, 1}));
  painter.Grain(6, 0.9f, 41);
}

ImageRef MakePennant() { return Image::Later(128, 64, {1, 0.62f, 0.1f, 1}, PaintPennant, "Goal/Pennant/1"); }

}  // namespace

GoalArt MakeGoalArt(const GoalPlan& plan) {
  GoalArt art;
  auto frame = std::make_shared<Mesh>();
  Color yellow{1.0f, 0.8f, 0.08f, 1};
  Color pad{0.16f, 0.2f, 0.42f, 1};
  float r = plan.postRadius;
  float top = plan.crossbarY + plan.uprightHeight;
  // The uprights start at the crossbar's underside and the crossbar runs one radius past their
  // centres, which closes the corners.
  AppendTube(*frame, {{-plan.uprightX, plan.crossbarY - r, plan.goalZ}, {-plan.uprightX, top, plan.goalZ}}, r, yellow);
  AppendTube(*frame, {{plan.uprightX, plan.crossbarY - r, plan.goalZ}, {plan.uprightX, top, plan.goalZ}}, r, yellow);
  AppendTube(*frame, {{-plan.uprightX - r, plan.crossbarY, plan.goalZ}, {plan.uprightX + r, plan.crossbarY, plan.goalZ}},
             r, yellow);
  // The gooseneck runs back from the crossbar's middle and bends down
  // into the base post.
  float bend = std::min(0.45f, (plan.basePostZ - plan.goalZ) * 0.5f);
  std::vector<Vec3> neck{{0, plan.crossbarY, plan.goalZ}};
  // A quarter circle from level (a = 0, at crossbar height) to straight down (a = 90 degrees, over
  // the base post). The bend takes at most half the distance back: 0.6 gives 0.3, while 2 gives
  // the full 0.45.
  for (int k = 0; k <= 6; ++k) {
    float a = static_cast<float>(k) / 6 * (kTau / 4);
    neck.push_back({0, plan.crossbarY - bend + bend * std::cos(a), plan.basePostZ - bend + bend * std::sin(a)});
  }
  neck.push_back({0, plan.groundY, plan.basePostZ});
  AppendTube(*frame, neck, r * 1.25f, yellow);
  // The pad round the base post, as on every field.
  AppendMesh(*frame, *MakeCylinder(r * 3.6f, 1.9f, 18), Mat4::Translation({0, plan.groundY + 0.95f, plan.basePostZ}), pad);
  art.frame = frame;
  art.frameMaterial = MakeMaterial(Shader::Lit, {1, 1, 1, 1});

  art.netMaterial = MakeMaterial(Shader::Unlit, {0.92f, 0.93f, 0.95f, 0.8f}, MakeNetTexture());
  art.netMaterial->blend = BlendMode::Alpha;
  art.netMaterial->doubleSided = true;
  return art;
}

// The u range is measured along the bottom edge, so a shorter top edge squeezes the same number of
// cells. Both sides use one corner order and therefore face the same way, which calls for a
// double-sided material.
MeshRef MakeSideNets(float halfWidth, float frontZ, float topZ, float topY, float bottomZ, float bottomY) {
  auto mesh = std::make_shared<Mesh>();
  constexpr float kCells = 4;  // net cells per unit, as the texture repeats
  for (float side : {-1.0f, 1.0f}) {
    float x = side * halfWidth;
    Vec3 a{x, topY, frontZ}, b{x, topY, topZ}, c{x, bottomY, bottomZ}, d{x, bottomY, frontZ};
    AppendQuad(*mesh, a, b, c, d, {1, 1, 1, 1}, {0, 0},
               {(bottomZ - frontZ) * kCells / 4, (topY - bottomY) * kCells / 4});
  }
  return mesh;
}

void ClothLook::OnLateUpdate() {
  Node* node = cloth_.Get();
  const Cloth* cloth = node ? node->Get<Cloth>() : nullptr;
  if (!cloth || cloth->Vertices().empty()) return;
  bool asleep = cloth->Sleeping();
  // The first update after the cloth falls asleep still copies its settled shape; later ones stop
  // here until it wakes. Testing mesh_ lets a cloth that starts asleep be drawn once.
  if (mesh_ && asleep && drawnAsleep_) return;
  drawnAsleep_ = asleep;
  const ClothSettings& s = cloth->Settings();
  // The renderer shares this mesh, so later updates rewrite its arrays in place. A renderer
  // already on the node is kept, along with its other settings.
  if (!mesh_) {
    mesh_ = std::make_shared<Mesh>();
    auto* renderer = GetNode().Get<MeshRenderer>();
    if (!renderer) renderer = &GetNode().Add<MeshRenderer>();
    renderer->mesh = mesh_;
  }
  std::span<const Vec3> vertices = cloth->Vertices();
  std::span<const std::uint32_t> triangles = cloth->Triangles();
  mesh_->positions.assign(vertices.begin(), vertices.end());
  mesh_->indices.assign(triangles.begin(), triangles.end());
  // Normals don't follow the folds, so a lit material would not show them.
  mesh_->normals.assign(vertices.size(), Vec3::Up());
  mesh_->uvs.resize(vertices.size());
  // Size comes from the settings' corners, not the moving vertices, so the net's cells stretch
  // with the cloth instead of sliding over it.
  float width = Distance(s.corner00, s.corner10), height = Distance(s.corner00, s.corner01);
  // At least two each way, so the divisions below never meet zero.
  int columns = std::max(s.resolutionX, 2), rows = std::max(s.resolutionY, 2);
  // Vertices are read row by row: with 5 columns, vertex 7 is column 2 of row 1, so x = 0.5.
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    auto x = static_cast<float>(static_cast<int>(i) % columns) / static_cast<float>(columns - 1);
    auto y = static_cast<float>(static_cast<int>(i) / columns) / static_cast<float>(rows - 1);
    mesh_->uvs[i] = {x * width * cellsPerUnit_ / 4, y * height * cellsPerUnit_ / 4};
  }
  mesh_->Touch();
}

CornerFlagArt MakeCornerFlagArt(float poleBottom, float poleTop, float length, float height, float depthScale) {
  CornerFlagArt art;
  float poleLength = poleTop - poleBottom;
  art.pole = std::make_shared<Mesh>();
  AppendMesh(*art.pole, *MakeCylinder(0.045f, poleLength, 10),
             Mat4::Translation({0, poleBottom + poleLength * 0.5f, 0}), {0.95f, 0.95f, 0.95f, 1});
  AppendMesh(*art.pole, *MakeSphere(0.08f, 10, 6), Mat4::Translation({0, poleTop + 0.04f, 0}),
             {0.98f, 0.78f, 0.15f, 1});
  art.poleMaterial = MakeMaterial(Shader::Lit, {1, 1, 1, 1});
  // Cancels the node's scale in depth: a length of 0.9 at scale 0.5 is built 1.8 long. The floor
  // keeps a zero scale from dividing by zero.
  float shownLength = length / std::max(depthScale, 1e-3f);
  art.cloth = MakeQuad(shownLength, height, 12, 6);
  // Turned a quarter to the left, the quad's +x (away from its pole edge)
  // runs along the node's -z; it starts at the pole.
  art.clothTurn = Quat::AngleAxis(90, Vec3::Up());
  // The quad is placed by its middle: half a length out puts its edge on the pole, and its top
  // edge hangs 0.05 below the pole's top.
  art.clothLocal = {0, poleTop - height * 0.5f - 0.05f, -shownLength * 0.5f};
  art.clothMaterial = MakeMaterial(Shader::Flag, {1, 1, 1, 1}, MakePennant());
  art.clothMaterial->doubleSided = true;
  return art;
}

}  // namespace kv
