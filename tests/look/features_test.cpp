// The engine features the look is built with: painting in code (shapes,
// the line font), meshes built from parts, particles' drift, size and
// near fade, the sky seen through a mesh, and images that turn with their
// node's roll — checked in memory and in small offscreen pictures.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/painter.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/stroke_font.h"
#include "look_fixture.h"

namespace kv::look_test {
namespace {

float Coverage(const Image& image, int x, int y) { return image.Pixel(x, y).a; }

TEST(PainterTest, ShapesCoverTheirInsideWithSoftEdges) {
  Image image(40, 20, {1, 1, 1, 0});
  Painter painter(image);
  painter.Fill(PaintShape::Rect({10, 5}, {30, 15}), Paint::Solid({1, 0, 0, 1}));
  EXPECT_NEAR(Coverage(image, 20, 10), 1, 0.01f);
  EXPECT_NEAR(Coverage(image, 5, 10), 0, 0.01f);
  // The edge at x = 10 runs through pixel 10's left side: the pixel is
  // inside, pixel 9 outside.
  EXPECT_GT(Coverage(image, 10, 10), 0.9f);
  EXPECT_LT(Coverage(image, 9, 10), 0.1f);
  Color red = image.Pixel(20, 10);
  EXPECT_NEAR(red.r, 1, 0.01f);
  EXPECT_NEAR(red.g, 0, 0.01f);

  // Over a painted pixel, half-transparent paint mixes with it.
  painter.Fill(PaintShape::Circle({20, 10}, 3), Paint::Solid({0, 0, 1, 0.5f}));
  Color mixed = image.Pixel(20, 10);
  EXPECT_NEAR(mixed.r, 0.5f, 0.02f);
  EXPECT_NEAR(mixed.b, 0.5f, 0.02f);
  EXPECT_NEAR(mixed.a, 1, 0.01f);
}

TEST(PainterTest, TheLineFontDrawsAOneAsAnUprightStroke) {
  Image image(40, 60, {1, 1, 1, 0});
  Painter painter(image);
  StrokeText one = LayOutStrokeText("1", {10, 5}, 50, 0.2f);
  painter.Fill(StrokeTextShape(one), Paint::Solid({1, 1, 1, 1}));
  // The stem: covered from top to bottom on the glyph's right side.
  int stemX = static_cast<int>(10 + one.width - one.stroke * 0.5f);
  for (int y : {15, 30, 50}) EXPECT_GT(Coverage(image, stemX, y), 0.9f) << y;
  // Left of the stem, below the flag at the top, there is nothing.
  EXPECT_LT(Coverage(image, 11, 45), 0.05f);
  // Lower case reads as capitals; unknown characters leave a gap.
  EXPECT_EQ(LayOutStrokeText("go", {}, 10).paths.size(), LayOutStrokeText("GO", {}, 10).paths.size());
  EXPECT_GT(LayOutStrokeText("A~B", {}, 10).width, LayOutStrokeText("AB", {}, 10).width);
}

TEST(MeshBuildingTest, PartsKeepTheirColoursAndTurnWithTheirTransform) {
  Mesh mesh;
  AppendMesh(mesh, *MakeBox({1, 1, 1}), Mat4::TRS({0, 5, 0}, Quat::AngleAxis(90, Vec3::Up()), Vec3::One()),
             {1, 0, 0, 1});
  AppendQuad(mesh, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0, 1});
  AppendSprite(mesh, {3, 3, 3}, {2, 1}, {0, 0, 1, 0.5f}, {0, 0}, {1, 1}, 0.25f);
  ASSERT_TRUE(mesh.Valid());
  ASSERT_EQ(mesh.colors.size(), mesh.positions.size());
  EXPECT_EQ(mesh.colors.front(), (Color{1, 0, 0, 1}));
  for (std::size_t i = 0; i < 24; ++i) EXPECT_NEAR(mesh.positions[i].y, 5, 0.51f);
  // The quad faces up: its corners run clockwise seen from above.
  EXPECT_NEAR(mesh.normals[24].y, 1, 1e-5f);
  // A sprite's corners sit at its centre; the normal carries the offset and the phase.
  EXPECT_EQ(mesh.positions.back(), (Vec3{3, 3, 3}));
  EXPECT_EQ(mesh.normals.back(), (Vec3{-1, -0.5f, 0.25f}));
}

TEST(ParticleFeaturesTest, DriftMovesWithoutTouchingVelocityAndSizeFollowsLife) {
  Engine engine;
  Node& node = engine.GetScene().CreateNode("Rain");
  auto& p = node.Add<ParticleSystem>();
  p.emissionRate = 0;
  p.speed = {0, 0};
  p.lifetime = {1, 1};
  p.size = {0.2f, 0.2f};
  p.endSize = 3;
  p.drift = {0, -10, 0};
  p.Emit(1);
  Particle& one = p.Particles()[0];
  one.velocity = {1, 0, 0};
  Vec3 start = one.position;
  p.Simulate(0.5f);
  EXPECT_EQ(p.Particles()[0].velocity, (Vec3{1, 0, 0}));
  EXPECT_NEAR(p.Particles()[0].position.x - start.x, 0.5f, 1e-5f);
  EXPECT_NEAR(p.Particles()[0].position.y - start.y, -5, 1e-5f);
  EXPECT_NEAR(p.SizeOf(p.Particles()[0]), 0.2f * 2, 1e-5f);
}

// Small offscreen pictures: a camera at the origin looking along +z.
class FeaturePicture : public ::testing::Test {
 protected:
  FeaturePicture() : backend_(PictureOptions(120, 80)) {
    Node& camera = engine_.GetScene().CreateNode("Camera");
    camera_ = &camera.Add<Camera>();
    camera_->background = {0, 0, 0, 1};
  }
  Image Draw() {
    engine_.RunFrame(backend_);
    return backend_.ReadFrame();
  }
  Color At(const Image& image, int x, int y) { return image.Pixel(x, image.height - 1 - y); }

  DesktopBackend backend_;
  Engine engine_;
  Camera* camera_ = nullptr;
};

TEST_F(FeaturePicture, TheSkyShowsThroughItsMeshAndNowhereElse) {
  // Inside a closed scene the frame is not cleared to the background.
  camera_->background = {1, 0, 1, 1};
  auto sky = MakeMaterial(Shader::Sky, {0, 0, 1, 1});
  // A sky window over the left half, and a red quad in front of it.
  Node& window = engine_.GetScene().CreateNode("SkyWindow");
  window.SetPosition({-2.5f, 0, 10});
  window.Add<MeshRenderer>(MakeQuad(5, 8), sky);
  Node& quad = engine_.GetScene().CreateNode("Red");
  quad.SetPosition({-2.5f, 0, 5});
  quad.Add<MeshRenderer>(MakeQuad(0.5f, 0.5f), MakeMaterial(Shader::Unlit, {1, 0, 0, 1}));
  Image image = Draw();
  EXPECT_GT(At(image, 45, 40).b, 0.9f) << "the sky through its window";
  EXPECT_LT(At(image, 45, 40).r, 0.05f);
  EXPECT_EQ(At(image, 105, 40), (Color{1, 0, 1, 1})) << "the background where there is no window";
  Vec3 red = camera_->WorldToScreenPoint({-2.5f, 0, 5}, {120, 80});
  Color front = At(image, static_cast<int>(red.x), static_cast<int>(red.y));
  EXPECT_GT(front.r, 0.9f) << "what is in front of the sky covers it";
  EXPECT_LT(front.b, 0.05f);
}

TEST_F(FeaturePicture, ParticlesNearerThanTheirFadeAreNotDrawn) {
  Node& node = engine_.GetScene().CreateNode("Drops");
  auto& p = node.Add<ParticleSystem>();
  p.emissionRate = 0;
  p.playOnAwake = false;
  p.lifetime = {100, 100};
  p.speed = {0, 0};
  p.size = {0.4f, 0.4f};
  p.startColor = {1, 1, 1, 1};
  p.nearFade = 2;
  p.Emit(2);
  p.Particles()[0].position = {-0.5f, 0, 1};  // too near: not drawn
  p.Particles()[1].position = {0.5f, 0, 5};   // far enough: drawn
  Image image = Draw();
  Vec3 nearDot = camera_->WorldToScreenPoint({-0.5f, 0, 1}, {120, 80});
  Vec3 farDot = camera_->WorldToScreenPoint({0.5f, 0, 5}, {120, 80});
  EXPECT_LT(At(image, static_cast<int>(nearDot.x), static_cast<int>(nearDot.y)).r, 0.05f);
  EXPECT_GT(At(image, static_cast<int>(farDot.x), static_cast<int>(farDot.y)).r, 0.3f);
}

TEST_F(FeaturePicture, AnImageTurnsWithItsNodesRoll) {
  // A bar 60 wide and 10 high in the middle, turned a quarter: it stands.
  engine_.AddBeforeRender([this] {
    UiQuad bar;
    bar.rect = {30, 35, 60, 10};
    bar.color = {0, 1, 0, 1};
    bar.rotation = 90;
    engine_.GetUiDrawList().quads.push_back(bar);
  });
  Image image = Draw();
  EXPECT_GT(At(image, 60, 64).g, 0.9f) << "above the middle: the bar stands";
  EXPECT_LT(At(image, 35, 40).g, 0.05f) << "where its lying ends would be: nothing";

  // And the UI toolkit fills the rotation from the image's node.
  Node& canvas = engine_.GetScene().CreateNode("Canvas");
  canvas.Add<ui::Canvas>();
  Node& arrow = engine_.GetScene().CreateNode("Arrow", &canvas);
  arrow.Add<ui::RectTransform>().Pin({0.5f, 0.5f}, {20, 20});
  arrow.Add<ui::Image>();
  arrow.SetLocalEulerAngles({0, 0, 30});
  engine_.RunFrame(backend_);
  float turned = 0;
  for (const UiQuad& q : engine_.GetUiDrawList().quads) {
    if (q.rect.width == 20) turned = q.rotation;
  }
  EXPECT_NEAR(turned, 30, 1e-3f);
}

}  // namespace
}  // namespace kv::look_test
