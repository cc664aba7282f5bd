// Procedural meshes, matrices and the camera's projection.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/matrix.h"
#include "engine/render/mesh.h"

namespace kv {
namespace {

struct MeshCase {
  std::string name;
  std::function<MeshRef()> make;
};

void PrintTo(const MeshCase& c, std::ostream* out) { *out << c.name; }

class MeshShapeTest : public ::testing::TestWithParam<MeshCase> {};

// Every triangle's front faces the way its vertices' normals point, and
// the normals point away from the shape's centre: from outside, every shape
// shows its fronts (the renderer draws nothing else).
TEST_P(MeshShapeTest, TrianglesFaceOutwardsAndFitTogether) {
  MeshRef mesh = GetParam().make();
  ASSERT_TRUE(mesh->Valid());
  ASSERT_GT(mesh->TriangleCount(), 0u);
  ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
  ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
  for (std::size_t t = 0; t < mesh->TriangleCount(); ++t) {
    Vec3 a = mesh->positions[mesh->indices[3 * t]];
    Vec3 b = mesh->positions[mesh->indices[3 * t + 1]];
    Vec3 c = mesh->positions[mesh->indices[3 * t + 2]];
    Vec3 face = Cross(b - a, c - a);
    Vec3 normal = mesh->normals[mesh->indices[3 * t]] + mesh->normals[mesh->indices[3 * t + 1]] +
                  mesh->normals[mesh->indices[3 * t + 2]];
    ASSERT_GT(face.Magnitude(), 0) << "degenerate triangle " << t;
    EXPECT_GT(Dot(face, normal), 0) << "triangle " << t << " faces inwards";
  }
  for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
    EXPECT_NEAR(mesh->normals[i].Magnitude(), 1, 1e-4f);
    EXPECT_GE(mesh->uvs[i].x, 0);
    EXPECT_LE(mesh->uvs[i].x, 1);
    EXPECT_GE(mesh->uvs[i].y, 0);
    EXPECT_LE(mesh->uvs[i].y, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshShapeTest,
    ::testing::Values(MeshCase{"Box", [] { return MakeBox({1, 2, 3}); }},
                      MeshCase{"Sphere", [] { return MakeSphere(0.5f, 12, 8); }},
                      MeshCase{"ProlateSpheroid", [] { return MakeProlateSpheroid(0.17f, 0.28f, 12, 8); }},
                      MeshCase{"Cylinder", [] { return MakeCylinder(0.1f, 2, 10); }},
                      MeshCase{"Plane", [] { return MakePlane(4, 2, 3, 2); }},
                      MeshCase{"Quad", [] { return MakeQuad(1.6f, 1, 4, 2); }}),
    [](const ::testing::TestParamInfo<MeshCase>& info) { return info.param.name; });

TEST(MeshTest, ShapesHaveTheirSizesAndFacings) {
  auto extent = [](const Mesh& m, float Vec3::*axis) {
    float lo = 1e9f, hi = -1e9f;
    for (Vec3 p : m.positions) {
      lo = std::min(lo, p.*axis);
      hi = std::max(hi, p.*axis);
    }
    return hi - lo;
  };
  MeshRef spheroid = MakeProlateSpheroid(0.17f, 0.28f);
  EXPECT_NEAR(extent(*spheroid, &Vec3::z), 0.56f, 1e-4f);  // long along z
  EXPECT_NEAR(extent(*spheroid, &Vec3::x), 0.34f, 1e-3f);
  MeshRef cylinder = MakeCylinder(0.1f, 2);
  EXPECT_NEAR(extent(*cylinder, &Vec3::y), 2, 1e-5f);
  // A plane faces up, a quad back towards a camera looking along +z.
  EXPECT_EQ(MakePlane(1, 1)->normals[0], (Vec3{0, 1, 0}));
  EXPECT_EQ(MakeQuad(1, 1)->normals[0], (Vec3{0, 0, -1}));
  // A quad's u = 0 edge is its left (-x) one, v = 0 its top.
  MeshRef quad = MakeQuad(2, 1);
  for (std::size_t i = 0; i < quad->positions.size(); ++i) {
    EXPECT_FLOAT_EQ(quad->uvs[i].x, (quad->positions[i].x + 1) / 2);
    EXPECT_FLOAT_EQ(quad->uvs[i].y, 0.5f - quad->positions[i].y);
  }
}

TEST(MeshTest, IndicesOutOfRangeOrMismatchedArraysAreNotValid) {
  MeshRef m = MakeQuad(1, 1);
  m->indices.push_back(0);
  EXPECT_FALSE(m->Valid());  // not a whole triangle
  m = MakeQuad(1, 1);
  m->indices[2] = static_cast<std::uint32_t>(m->positions.size());
  EXPECT_FALSE(m->Valid());
  m = MakeQuad(1, 1);
  m->normals.pop_back();
  EXPECT_FALSE(m->Valid());
}

TEST(MatrixTest, RotationMatchesTheQuaternionAndInverseUndoes) {
  Quat q = Quat::Euler(23, 342, 359);
  Mat4 m = Mat4::TRS({1, 2, 3}, q, {2, 0.5f, 1.5f});
  for (Vec3 v : {Vec3{1, 0, 0}, Vec3{0.3f, -2, 5}}) {
    Vec3 byQuat = q * v;
    Vec3 byMatrix = Mat4::Rotation(q).TransformDirection(v);
    EXPECT_NEAR(byQuat.x, byMatrix.x, 1e-5f);
    EXPECT_NEAR(byQuat.y, byMatrix.y, 1e-5f);
    EXPECT_NEAR(byQuat.z, byMatrix.z, 1e-5f);
    Vec3 back = m.Inverse().TransformPoint(m.TransformPoint(v));
    EXPECT_NEAR(back.x, v.x, 1e-4f);
    EXPECT_NEAR(back.y, v.y, 1e-4f);
    EXPECT_NEAR(back.z, v.z, 1e-4f);
  }
}

TEST(CameraTest, ProjectsAlongItsForwardWithAVerticalFieldOfView) {
  Engine engine;
  Node& node = engine.GetScene().CreateNode("Camera");
  node.SetPosition({0, 1, -5});
  Camera& camera = node.Add<Camera>();
  camera.fieldOfView = 90;
  Vec2 screen{1600, 900};
  // Straight ahead is the centre of the screen.
  Vec3 centre = camera.WorldToScreenPoint({0, 1, 5}, screen);
  EXPECT_NEAR(centre.x, 800, 1e-3f);
  EXPECT_NEAR(centre.y, 450, 1e-3f);
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  // 45° up is the top edge with a 90° vertical field; right is +x.
  Vec3 top = camera.WorldToScreenPoint({0, 11, 5}, screen);
  EXPECT_NEAR(top.y, 900, 1e-2f);
  EXPECT_GT(camera.WorldToScreenPoint({1, 1, 5}, screen).x, 800);
  // The near and far planes map to the ends of the depth range.
  Mat4 p = camera.ProjectionMatrix(16.0f / 9.0f);
  EXPECT_NEAR(p.TransformPoint({0, 0, camera.nearClip}).z, -1, 1e-4f);
  EXPECT_NEAR(p.TransformPoint({0, 0, camera.farClip}).z, 1, 1e-3f);
  // Turned to face +x, a point on +x is in front.
  node.SetEulerAngles({0, 90, 0});
  EXPECT_GT(camera.WorldToScreenPoint({10, 1, -5}, screen).z, 0);
  EXPECT_EQ(FindMainCamera(engine.GetScene()), &camera);
  node.SetActive(false);
  EXPECT_EQ(FindMainCamera(engine.GetScene()), nullptr);
}

}  // namespace
}  // namespace kv
