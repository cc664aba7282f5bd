// Pictures of known scenes drawn offscreen: what must be where.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/procedural_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/trail_renderer.h"
#include "platform/desktop/desktop_backend.h"

namespace kv {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 90;
const Color kBackground{0, 0, 1, 1};

// A small offscreen window, an engine with a camera at the origin looking
// along +z at a blue background.
class PictureTest : public ::testing::Test {
 protected:
  explicit PictureTest(DesktopOptions options = Options()) : backend_(std::move(options)) {
    Node& camera = Scene().CreateNode("Camera");
    camera_ = &camera.Add<Camera>();
    camera_->background = kBackground;
    // The UI toolkit fills the draw list afresh before each frame is shown;
    // a test's own quads join it the way any later before-render hook does.
    engine_.AddBeforeRender([this] {
      auto& quads = engine_.GetUiDrawList().quads;
      quads.insert(quads.end(), overlay_.quads.begin(), overlay_.quads.end());
    });
  }

  static DesktopOptions Options() { return PictureOptions(kWidth, kHeight); }

  kv::Scene& Scene() { return engine_.GetScene(); }

  Node& Quad(Vec3 at, float size, MaterialRef material) {
    Node& node = Scene().CreateNode("Quad");
    node.SetPosition(at);
    node.Add<MeshRenderer>(MakeQuad(size, size), std::move(material));
    return node;
  }

  Image Draw() {
    engine_.RunFrame(backend_);
    return backend_.ReadFrame();
  }

  // The pixel at x, y counted from the bottom-left, as the screen counts.
  static Color At(const Image& image, int x, int y) { return image.Pixel(x, image.height - 1 - y); }

  DesktopBackend backend_;
  Engine engine_;
  UiDrawList overlay_;
  Camera* camera_ = nullptr;
};

void ExpectColor(Color got, Color want, float tolerance = 0.02f) {
  EXPECT_NEAR(got.r, want.r, tolerance);
  EXPECT_NEAR(got.g, want.g, tolerance);
  EXPECT_NEAR(got.b, want.b, tolerance);
}

// Pixel-sized squares, red and green, seen small.
ImageRef FineChecker() { return MakeChecker(256, 256, 1, {1, 0, 0, 1}, {0, 1, 0, 1}); }

// How many pixels about the middle are not the mean of the checker's two
// colours. Read from the full-size level, neighbouring pixels land on
// squares of either colour and many show mostly one of them.
int PixelsNotTheMean(const Image& image) {
  int count = 0;
  for (int dx = -4; dx <= 4; ++dx) {
    for (int dy = -4; dy <= 4; dy += 4) {
      Color c = image.Pixel(kWidth / 2 + dx, kHeight / 2 + dy);
      bool mean = std::abs(c.r - 0.5f) < 0.1f && std::abs(c.g - 0.5f) < 0.1f && c.b < 0.02f;
      if (!mean) ++count;
    }
  }
  return count;
}

TEST_F(PictureTest, AFineCheckerFarAwayIsTheMeanOfItsSquares) {
  // The mip levels show the squares' mean, not one colour, from a
  // picture's first frame on.
  Quad({0, 0, 5}, 2, MakeMaterial(Shader::Unlit, {1, 1, 1, 1}, FineChecker()));
  EXPECT_EQ(PixelsNotTheMean(Draw()), 0);
}

class MipsAfterFirstFrameTest : public PictureTest {
 protected:
  MipsAfterFirstFrameTest() : PictureTest(WithMipsAfterFirstFrame()) {}
  static DesktopOptions WithMipsAfterFirstFrame() {
    DesktopOptions o = Options();
    o.mipsAfterFirstFrame = true;
    return o;
  }
};

TEST_F(MipsAfterFirstFrameTest, TheFirstFrameDrawsFullSizeLevelsAndTheSecondHasTheMips) {
  Quad({0, 0, 5}, 2, MakeMaterial(Shader::Unlit, {1, 1, 1, 1}, FineChecker()));
  EXPECT_GT(PixelsNotTheMean(Draw()), 0);
  EXPECT_EQ(PixelsNotTheMean(Draw()), 0);
  // An image first drawn later gets its mip levels as it is uploaded.
  Quad({0, 0, 4.5f}, 2, MakeMaterial(Shader::Unlit, {1, 1, 1, 1}, FineChecker()));
  EXPECT_EQ(PixelsNotTheMean(Draw()), 0);
}

TEST_F(PictureTest, ARedQuadInTheMiddleIsRedInTheMiddle) {
  Quad({0, 0, 5}, 2, MakeMaterial(Shader::Unlit, {1, 0, 0, 1}));
  Image image = Draw();
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  ExpectColor(At(image, kWidth / 2, kHeight / 2), {1, 0, 0, 1});
  ExpectColor(At(image, 2, 2), kBackground);
  ExpectColor(At(image, kWidth - 3, kHeight - 3), kBackground);
  ExpectColor(At(image, kWidth / 8, kHeight / 2), kBackground);
  // A frame read back is opaque, whatever was drawn.
  EXPECT_EQ(image.Rgba()[3], 255);
}

TEST_F(PictureTest, TexturesShowTheRightWayRoundOnMeshesAndInTheUi) {
  // Top row red, green; bottom row blue, white.
  auto picture = std::make_shared<Image>(2, 2);
  picture->SetPixel(0, 0, {1, 0, 0, 1});
  picture->SetPixel(1, 0, {0, 1, 0, 1});
  picture->SetPixel(0, 1, {0, 0, 1, 1});
  picture->SetPixel(1, 1, {1, 1, 1, 1});
  // The quad covers the middle 40 of 90 rows (at z = 5, 60° field of view).
  float size = 2 * 5 * std::tan(30 * kDegToRad) * 40.0f / kHeight;
  Quad({-size, 0, 5}, size, MakeMaterial(Shader::Unlit, {1, 1, 1, 1}, picture));
  UiQuad ui;
  ui.rect = {100, 25, 40, 40};
  ui.image = picture;
  overlay_.quads.push_back(ui);
  Image image = Draw();

  // Both at the centres of their four quarters.
  struct Probe {
    int x, y;
    Color color;
  };
  int qx = kWidth / 2 - static_cast<int>(std::lround(size / (2 * 5 * std::tan(30 * kDegToRad) * 16 / 9) * kWidth));
  for (Probe p : {Probe{qx - 10, 55, {1, 0, 0, 1}}, Probe{qx + 10, 55, {0, 1, 0, 1}},
                  Probe{qx - 10, 35, {0, 0, 1, 1}}, Probe{qx + 10, 35, {1, 1, 1, 1}},
                  Probe{110, 55, {1, 0, 0, 1}}, Probe{130, 55, {0, 1, 0, 1}},
                  Probe{110, 35, {0, 0, 1, 1}}, Probe{130, 35, {1, 1, 1, 1}}}) {
    SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y);
    ExpectColor(At(image, p.x, p.y), p.color, 0.1f);
  }
}

TEST_F(PictureTest, LightAndAmbientLightTheLitMaterial) {
  Quad({0, 0, 5}, 3, MakeMaterial(Shader::Lit, {1, 1, 1, 1}));
  Node& sun = Scene().CreateNode("Sun");
  sun.Add<Light>().color = {1, 1, 1, 1};
  struct Case {
    const char* name;
    Vec3 lightForward;
    float ambient;
    float brightness;
  };
  for (Case c : {Case{"light from behind the camera", {0, 0, 1}, 0.2f, 1},
                 Case{"light from behind the quad", {0, 0, -1}, 0.2f, 0.2f},
                 Case{"light from behind the quad, more ambient", {0, 0, -1}, 0.5f, 0.5f},
                 Case{"light at 60 degrees", Quat::Euler(0, 60, 0) * Vec3::Forward(), 0, 0.5f}}) {
    SCOPED_TRACE(c.name);
    sun.SetRotation(Quat::LookRotation(c.lightForward));
    engine_.GetRenderSettings().ambientLight = {c.ambient, c.ambient, c.ambient, 1};
    Color got = At(Draw(), kWidth / 2, kHeight / 2);
    ExpectColor(got, {c.brightness, c.brightness, c.brightness, 1});
  }
}

TEST_F(PictureTest, UiQuadsLandOnTheirPixelsOverTheSceneAndObeyTheirClip) {
  Quad({0, 0, 5}, 4, MakeMaterial(Shader::Unlit, {1, 0, 0, 1}));
  UiDrawList& ui = overlay_;
  UiQuad green;
  green.rect = {10, 10, 20, 20};
  green.color = {0, 1, 0, 1};
  ui.quads.push_back(green);
  // Over the red quad in the middle: half-transparent white, then a black
  // square on top of it (back to front).
  UiQuad veil;
  veil.rect = {60, 25, 40, 40};
  veil.color = {1, 1, 1, 0.5f};
  ui.quads.push_back(veil);
  UiQuad black;
  black.rect = {75, 40, 10, 10};
  black.color = {0, 0, 0, 1};
  ui.quads.push_back(black);
  // Cut to its left half.
  UiQuad clipped;
  clipped.rect = {120, 10, 30, 30};
  clipped.color = {1, 1, 0, 1};
  clipped.clipped = true;
  clipped.clip = {120, 0, 15, 90};
  ui.quads.push_back(clipped);
  Image image = Draw();

  ExpectColor(At(image, 20, 20), {0, 1, 0, 1});
  ExpectColor(At(image, 10, 20), {0, 1, 0, 1});
  ExpectColor(At(image, 9, 20), kBackground);
  ExpectColor(At(image, 30, 20), kBackground);
  ExpectColor(At(image, 20, 30), kBackground);
  ExpectColor(At(image, 65, 30), {1, 0.5f, 0.5f, 1});
  ExpectColor(At(image, 80, 45), {0, 0, 0, 1});
  ExpectColor(At(image, 125, 20), {1, 1, 0, 1});
  ExpectColor(At(image, 140, 20), kBackground);
}

TEST_F(PictureTest, TheSkyFillsTheBackgroundAndCanBeSwapped) {
  auto sky = MakeMaterial(Shader::Sky, {0.8f, 0.8f, 0.8f, 1});
  sky->SetVector("_TopColor", {0, 0.2f, 0.6f, 1});
  engine_.GetRenderSettings().sky = sky;
  // Straight up is the top colour.
  camera_->GetNode().SetEulerAngles({-90, 0, 0});
  ExpectColor(At(Draw(), kWidth / 2, kHeight / 2), {0, 0.2f, 0.6f, 1}, 0.03f);
  // Looking ahead: the horizon, and below it (with no ground colour) the
  // horizon colour too.
  camera_->GetNode().SetEulerAngles({0, 0, 0});
  Image ahead = Draw();
  ExpectColor(At(ahead, kWidth / 2, kHeight / 2 - 1), {0.8f, 0.8f, 0.8f, 1}, 0.03f);
  ExpectColor(At(ahead, kWidth / 2, 2), {0.8f, 0.8f, 0.8f, 1}, 0.03f);
  // Above the horizon it turns towards the top colour.
  EXPECT_LT(At(ahead, kWidth / 2, kHeight - 2).r, 0.6f);
  // A rain sky in its place.
  engine_.GetRenderSettings().sky = MakeMaterial(Shader::Sky, {0.4f, 0.4f, 0.45f, 1});
  ExpectColor(At(Draw(), kWidth / 2, kHeight / 2), {0.4f, 0.4f, 0.45f, 1}, 0.03f);
}

TEST_F(PictureTest, TheFlagShaderBendsTheClothByItsWindParameters) {
  auto flag = MakeMaterial(Shader::Flag, {1, 1, 1, 1});
  Node& node = Scene().CreateNode("Flag");
  node.SetPosition({0, 0, 5});
  node.Add<MeshRenderer>(MakeQuad(3, 2, 16, 8), flag);
  engine_.GetRenderSettings().ambientLight = {1, 1, 1, 1};
  // Near the free (right) edge, at the top.
  auto corner = [&] { return At(Draw(), kWidth / 2 + 20, kHeight / 2 + 12); };
  ExpectColor(corner(), {1, 1, 1, 1});
  // The wind pulls the free edge down out of that spot; the pole side stays.
  flag->SetVector("_Wind", {0, -6, 0, 0});
  ExpectColor(corner(), kBackground);
  ExpectColor(At(Draw(), kWidth / 2 - 20, kHeight / 2 + 12), {1, 1, 1, 1});
  // Flutter moves the cloth: the picture changes with it.
  flag->SetVector("_Wind", {});
  Image calm = Draw();
  flag->SetFloat("_WindEdgeFlutter", 1);
  flag->SetFloat("_WindEdgeFlutterFreqScale", 0.5f);
  EXPECT_NE(Draw().Rgba(), calm.Rgba());
}

TEST_F(PictureTest, ParticlesAndTrailsAreDrawn) {
  Node& emitter = Scene().CreateNode("Sparks");
  emitter.SetPosition({0, 0, 5});
  auto& sparks = emitter.Add<ParticleSystem>();
  sparks.emissionRate = 0;
  sparks.playOnAwake = false;
  sparks.speed = {0, 0};
  sparks.radius = 0;
  sparks.size = {1.5f, 1.5f};
  sparks.startColor = {1, 1, 0, 1};
  Node& ball = Scene().CreateNode("Ball");
  auto& trail = ball.Add<TrailRenderer>();
  trail.time = 10;
  trail.startWidth = trail.endWidth = 0.6f;
  trail.startColor = trail.endColor = {0, 1, 0, 1};
  for (int i = 0; i <= 8; ++i) {
    ball.SetPosition({-2.5f + 0.5f * static_cast<float>(i), -1.8f, 5});
    engine_.RunFrame(backend_);
  }
  sparks.Emit(1);
  Image image = Draw();
  // The dot's centre is solid, its rim fades into the background.
  ExpectColor(At(image, kWidth / 2, kHeight / 2), {1, 1, 0, 1}, 0.05f);
  ExpectColor(At(image, kWidth / 2, kHeight / 2 + 30), kBackground, 0.05f);
  // The ribbon along the ball's path, below the middle.
  int y = kHeight / 2 - static_cast<int>(std::lround(1.8f / (5 * std::tan(30 * kDegToRad)) * kHeight / 2));
  ExpectColor(At(image, kWidth / 2 - 20, y), {0, 1, 0, 1}, 0.05f);
  // Cleared: nothing left.
  sparks.Clear();
  ExpectColor(At(Draw(), kWidth / 2, kHeight / 2), kBackground, 0.02f);
}

TEST_F(PictureTest, AMeshThatDoesNotFitTogetherIsSkippedAndLogged) {
  backend_.GetLog().SetCapture(true);
  backend_.GetLog().SetQuiet(true);
  MeshRef broken = MakeQuad(1, 1);
  broken->indices[1] = 1000000;
  Node& bad = Scene().CreateNode("Broken");
  bad.SetPosition({0, 0, 5});
  bad.Add<MeshRenderer>(broken, MakeMaterial(Shader::Unlit, {0, 1, 0, 1}));
  Quad({0, 0, 6}, 2, MakeMaterial(Shader::Unlit, {1, 0, 0, 1}));
  ExpectColor(At(Draw(), kWidth / 2, kHeight / 2), {1, 0, 0, 1});
  EXPECT_TRUE(backend_.GetLog().Contains("does not fit together", LogLevel::Error));
  // Mended, it draws.
  broken->indices[1] = 1;
  broken->Touch();
  ExpectColor(At(Draw(), kWidth / 2, kHeight / 2), {0, 1, 0, 1});
}

}  // namespace
}  // namespace kv
