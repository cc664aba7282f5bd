#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace kv {

bool Mesh::Valid() const {
  if (!normals.empty() && normals.size() != positions.size()) return false;
  if (!uvs.empty() && uvs.size() != positions.size()) return false;
  if (!colors.empty() && colors.size() != positions.size()) return false;
  if (indices.size() % 3 != 0) return false;
  return std::all_of(indices.begin(), indices.end(),
                     [&](std::uint32_t i) { return i < positions.size(); });
}

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

std::uint32_t AddVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// Two triangles over the corners a (top-left), b (top-right), c
// (bottom-right), d (bottom-left) as seen from the front: clockwise.
void AddQuad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A grid over a face: origin is the top-left corner seen from the front,
// `right` and `down` span it; `normal` is its front.
void AddGrid(Mesh& m, Vec3 origin, Vec3 right, Vec3 down, Vec3 normal, int cellsU, int cellsV) {
  cellsU = std::max(cellsU, 1);
  cellsV = std::max(cellsV, 1);
  auto first = static_cast<std::uint32_t>(m.positions.size());
  for (int j = 0; j <= cellsV; ++j) {
    for (int i = 0; i <= cellsU; ++i) {
      float u = static_cast<float>(i) / static_cast<float>(cellsU);
      float v = static_cast<float>(j) / static_cast<float>(cellsV);
      AddVertex(m, origin + right * u + down * v, normal, {u, v});
    }
  }
  auto row = static_cast<std::uint32_t>(cellsU + 1);
  for (int j = 0; j < cellsV; ++j) {
    for (int i = 0; i < cellsU; ++i) {
      std::uint32_t a = first + static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
      AddQuad(m, a, a + 1, a + row + 1, a + row);
    }
  }
}

// Latitude-longitude surface of an ellipsoid with those radii, its poles on
// the y axis or the z axis; v runs from pole to pole, u around.
MeshRef MakeEllipsoid(Vec3 radii, bool poleAlongZ, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto mesh = std::make_shared<Mesh>();
  for (int j = 0; j <= rings; ++j) {
    float theta = std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(rings);
    for (int i = 0; i <= segments; ++i) {
      float phi = kTau * static_cast<float>(i) / static_cast<float>(segments);
      // Unit sphere point with the pole along +y or +z.
      float s = std::sin(theta), c = std::cos(theta);
      // u runs rightwards as seen from outside, so textures read unmirrored.
      Vec3 unit = poleAlongZ ? Vec3{s * std::sin(phi), s * std::cos(phi), c}
                             : Vec3{-s * std::sin(phi), c, s * std::cos(phi)};
      Vec3 p = Scale(unit, radii);
      Vec3 n = Vec3{unit.x / radii.x, unit.y / radii.y, unit.z / radii.z}.Normalized();
      AddVertex(*mesh, p, n,
                {static_cast<float>(i) / static_cast<float>(segments),
                 static_cast<float>(j) / static_cast<float>(rings)});
    }
  }
  auto row = static_cast<std::uint32_t>(segments + 1);
  for (int j = 0; j < rings; ++j) {
    for (int i = 0; i < segments; ++i) {
      std::uint32_t a = static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
      std::uint32_t b = a + 1, c = a + row + 1, d = a + row;
      // Seen from outside these run clockwise; the pole rows lose a
      // degenerate triangle each.
      if (j != 0) mesh->indices.insert(mesh->indices.end(), {a, b, c});
      if (j != rings - 1) mesh->indices.insert(mesh->indices.end(), {a, c, d});
    }
  }
  return mesh;
}

}  // namespace

MeshRef MakeBox(Vec3 size) {
  auto mesh = std::make_shared<Mesh>();
  Vec3 h = size * 0.5f;
  // Each face: top-left corner seen from outside, then right and down.
  AddGrid(*mesh, {-h.x, h.y, -h.z}, {size.x, 0, 0}, {0, -size.y, 0}, {0, 0, -1}, 1, 1);  // back (-z)
  AddGrid(*mesh, {h.x, h.y, h.z}, {-size.x, 0, 0}, {0, -size.y, 0}, {0, 0, 1}, 1, 1);   // front (+z)
  AddGrid(*mesh, {h.x, h.y, -h.z}, {0, 0, size.z}, {0, -size.y, 0}, {1, 0, 0}, 1, 1);   // right (+x)
  AddGrid(*mesh, {-h.x, h.y, h.z}, {0, 0, -size.z}, {0, -size.y, 0}, {-1, 0, 0}, 1, 1); // left (-x)
  AddGrid(*mesh, {-h.x, h.y, h.z}, {size.x, 0, 0}, {0, 0, -size.z}, {0, 1, 0}, 1, 1);   // top (+y)
  AddGrid(*mesh, {-h.x, -h.y, -h.z}, {size.x, 0, 0}, {0, 0, size.z}, {0, -1, 0}, 1, 1); // bottom (-y)
  return mesh;
}

MeshRef MakeSphere(float radius, int segments, int rings) {
  return MakeEllipsoid({radius, radius, radius}, false, segments, rings);
}

MeshRef MakeProlateSpheroid(float radius, float halfLength, int segments, int rings) {
  return MakeEllipsoid({radius, radius, halfLength}, true, segments, rings);
}

MeshRef MakeCylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  auto mesh = std::make_shared<Mesh>();
  float top = height * 0.5f, bottom = -height * 0.5f;
  auto side = static_cast<std::uint32_t>(mesh->positions.size());
  for (int i = 0; i <= segments; ++i) {
    float phi = kTau * static_cast<float>(i) / static_cast<float>(segments);
    Vec3 n{std::sin(phi), 0, std::cos(phi)};
    float u = static_cast<float>(i) / static_cast<float>(segments);
    AddVertex(*mesh, {n.x * radius, top, n.z * radius}, n, {u, 0});
    AddVertex(*mesh, {n.x * radius, bottom, n.z * radius}, n, {u, 1});
  }
  for (int i = 0; i < segments; ++i) {
    std::uint32_t a = side + static_cast<std::uint32_t>(i) * 2;
    // a, a + 2 on top; a + 1, a + 3 below. Going round by increasing phi
    // turns from +z towards +x, which is leftwards seen from outside.
    AddQuad(*mesh, a + 2, a, a + 1, a + 3);
  }
  for (int capSide = 0; capSide < 2; ++capSide) {
    bool isTop = capSide == 0;
    Vec3 n{0, isTop ? 1.0f : -1.0f, 0};
    float y = isTop ? top : bottom;
    std::uint32_t centre = AddVertex(*mesh, {0, y, 0}, n, {0.5f, 0.5f});
    auto ring = static_cast<std::uint32_t>(mesh->positions.size());
    for (int i = 0; i <= segments; ++i) {
      float phi = kTau * static_cast<float>(i) / static_cast<float>(segments);
      float sx = std::sin(phi), cz = std::cos(phi);
      AddVertex(*mesh, {sx * radius, y, cz * radius}, n, {0.5f + 0.5f * sx, 0.5f - 0.5f * cz});
    }
    for (int i = 0; i < segments; ++i) {
      std::uint32_t a = ring + static_cast<std::uint32_t>(i);
      if (isTop) {
        mesh->indices.insert(mesh->indices.end(), {centre, a, a + 1});
      } else {
        mesh->indices.insert(mesh->indices.end(), {centre, a + 1, a});
      }
    }
  }
  return mesh;
}

MeshRef MakePlane(float width, float depth, int cellsX, int cellsZ) {
  auto mesh = std::make_shared<Mesh>();
  AddGrid(*mesh, {-width * 0.5f, 0, depth * 0.5f}, {width, 0, 0}, {0, 0, -depth}, {0, 1, 0}, cellsX,
          cellsZ);
  return mesh;
}

MeshRef MakeQuad(float width, float height, int cellsX, int cellsY) {
  auto mesh = std::make_shared<Mesh>();
  AddGrid(*mesh, {-width * 0.5f, height * 0.5f, 0}, {width, 0, 0}, {0, -height, 0}, {0, 0, -1},
          cellsX, cellsY);
  return mesh;
}

namespace {

// Fills the arrays a mesh built from parts left empty up to its vertex
// count (every part keeps all four filled, so parts of any kind mix) and
// returns that count: the next part's first index.
std::uint32_t PartBase(Mesh& into) {
  auto base = static_cast<std::uint32_t>(into.positions.size());
  if (into.normals.size() < base) into.normals.resize(base, Vec3::Up());
  if (into.uvs.size() < base) into.uvs.resize(base);
  if (into.colors.size() < base) into.colors.resize(base, Color{});
  return base;
}

}  // namespace

void AppendMesh(Mesh& into, const Mesh& part, const Mat4& transform, Color color) {
  const std::uint32_t base = PartBase(into);
  Mat4 normalMatrix = transform.Inverse().Transposed();
  for (std::size_t i = 0; i < part.positions.size(); ++i) {
    into.positions.push_back(transform.TransformPoint(part.positions[i]));
    Vec3 n = part.normals.empty() ? Vec3::Up() : part.normals[i];
    into.normals.push_back(normalMatrix.TransformDirection(n).Normalized());
    into.uvs.push_back(part.uvs.empty() ? Vec2{} : part.uvs[i]);
    Color c = part.colors.empty() ? Color{} : part.colors[i];
    into.colors.push_back({c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a});
  }
  for (std::uint32_t index : part.indices) into.indices.push_back(base + index);
  into.Touch();
}

void AppendQuad(Mesh& into, Vec3 topLeft, Vec3 topRight, Vec3 bottomRight, Vec3 bottomLeft, Color color,
                Vec2 uvMin, Vec2 uvMax) {
  Mesh quad;
  Vec3 n = Cross(topRight - topLeft, bottomRight - topLeft).Normalized();
  quad.positions = {topLeft, topRight, bottomRight, bottomLeft};
  quad.normals = {n, n, n, n};
  quad.uvs = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
  quad.colors = {color, color, color, color};
  quad.indices = {0, 1, 2, 0, 2, 3};
  AppendMesh(into, quad, Mat4::Identity());
}

void AppendSprite(Mesh& into, Vec3 centre, Vec2 size, Color color, Vec2 uvMin, Vec2 uvMax, float phase) {
  const std::uint32_t base = PartBase(into);
  Vec2 h = size * 0.5f;
  // The shader reads the corner's offset from the centre (x right, y up)
  // and the flash phase from the normal.
  into.positions.insert(into.positions.end(), 4, centre);
  into.normals.insert(into.normals.end(), {{-h.x, h.y, phase}, {h.x, h.y, phase}, {h.x, -h.y, phase}, {-h.x, -h.y, phase}});
  into.uvs.insert(into.uvs.end(), {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}});
  into.colors.insert(into.colors.end(), 4, color);
  for (std::uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) into.indices.push_back(base + index);
  into.Touch();
}

}  // namespace kv
