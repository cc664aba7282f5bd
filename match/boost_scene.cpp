#include "match/boost_scene.h"

#include <string>

#include "content/pictures.h"
#include "content/ui_file.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/render/material.h"
#include "engine/render/painter.h"
#include "engine/render/particle_system.h"
#include "engine/render/procedural_texture.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "match/boost_rules.h"

namespace kv {

namespace {

constexpr std::string_view kBoostsUi = "ui/boosts";
constexpr float kPictureSize = 64;

// A point of the picture given in -0.5..0.5 with y up, in its pixels.
Vec2 At(float x, float y) { return {(x + 0.5f) * kPictureSize, (0.5f - y) * kPictureSize}; }
float Across(float length) { return length * kPictureSize; }

ImageRef Blank() {
  auto size = static_cast<int>(kPictureSize);
  return std::make_shared<Image>(size, size, Color{1, 1, 1, 0});
}

// The kind's sign, white on its badge: wind lines struck through, an
// arrow up, a flame.
void PaintSign(Painter& painter, int kind) {
  const Paint white = Paint::Solid({1, 1, 1, 1});
  switch (kind) {
    case BoostKind::kNoWind:
      painter.Fill(PaintShape::Strokes({{At(-0.22f, 0.12f), At(0.22f, 0.12f)}, {At(-0.22f, -0.04f), At(0.14f, -0.04f)}},
                                       Across(0.09f)),
                   white);
      painter.Fill(PaintShape::Strokes({{At(-0.24f, -0.26f), At(0.24f, 0.28f)}}, Across(0.08f)), white);
      return;
    case BoostKind::kPower:
      painter.Fill(PaintShape::Polygon({At(0, 0.3f), At(-0.22f, 0.04f), At(0.22f, 0.04f)}), white);
      painter.Fill(PaintShape::Rect(At(-0.08f, 0.05f), At(0.08f, -0.28f)), white);
      return;
    default:
      painter.Fill(PaintShape::Circle(At(0, -0.1f), Across(0.17f)), white);
      painter.Fill(PaintShape::Polygon({At(0.02f, 0.32f), At(-0.17f, -0.1f), At(0.17f, -0.1f)}), white);
      return;
  }
}

// A round badge in the kind's colour with a white rim and its sign.
ImageRef MakeBadge(int kind) {
  ImageRef image = Blank();
  Painter painter(*image);
  Color colour = BoostParticleColor(kind);
  painter.Fill(PaintShape::Circle(At(0, 0), Across(0.47f)), Paint::Solid({1, 1, 1, 1}));
  painter.Fill(PaintShape::Circle(At(0, 0), Across(0.41f)),
               Paint::Solid({colour.r * 0.8f, colour.g * 0.8f, colour.b * 0.8f, 1}));
  PaintSign(painter, kind);
  return image;
}

// Two white strokes corner to corner; the element's colour tints it.
ImageRef MakeCross() {
  ImageRef image = Blank();
  Painter(*image).Fill(
      PaintShape::Strokes({{At(-0.4f, -0.4f), At(0.4f, 0.4f)}, {At(-0.4f, 0.4f), At(0.4f, -0.4f)}}, Across(0.14f)),
      Paint::Solid({1, 1, 1, 1}));
  return image;
}

void SetPicture(Node* hud, const std::string& name, const ImageRef& picture) {
  Node* n = hud ? hud->Find(name) : nullptr;
  if (auto* image = n ? n->Get<ui::Image>() : nullptr) image->SetTexture(picture);
}

// A burst of sparks off the ball, and a slower rise of glitter after it.
void AddParticles(Scene& scene, Node& ball, const char* burstName, const char* glitterName, const MaterialRef& dots) {
  auto common = [&](ParticleSystem& p) {
    p.playOnAwake = false;
    p.looping = false;
    p.shape = EmitterShape::Sphere;
    p.colorOverLifetimeEnabled = true;
    p.colorOverLifetime.alphaKeys = {{1, 0}, {0, 1}};
    p.material = dots;
  };
  auto& burst = scene.CreateNode(burstName, &ball).Add<ParticleSystem>();
  common(burst);
  burst.duration = 0.6f;
  burst.burstCount = 36;
  burst.emissionRate = 0;
  burst.radius = 0.12f;
  burst.speed = {0.6f, 1.2f};
  burst.lifetime = {0.35f, 0.6f};
  burst.size = {0.03f, 0.06f};
  burst.gravityModifier = 0.3f;

  auto& glitter = scene.CreateNode(glitterName, &ball).Add<ParticleSystem>();
  common(glitter);
  glitter.duration = 1.2f;
  glitter.emissionRate = 40;
  glitter.radius = 0.16f;
  glitter.speed = {0.1f, 0.3f};
  glitter.lifetime = {0.5f, 0.8f};
  glitter.size = {0.02f, 0.04f};
  glitter.gravityModifier = -0.15f;
}

}  // namespace

void AddBoostScene(Engine& engine) {
  Scene& scene = engine.GetScene();
  Node* hud = scene.Find("MatchHud");
  if (!hud) hud = scene.Find("UI");
  LoadedUi ui = LoadUiFile(scene, engine.GetResources(), engine.GetLog(), kBoostsUi);
  for (const NodeRef& root : ui.roots) {
    if (Node* n = root.Get(); n && hud) n->SetParent(hud, false);
  }
  // Painted when first drawn (a kind's picture as MakeBadge paints it).
  auto later = [](std::function<ImageRef()> make) {
    auto size = static_cast<int>(kPictureSize);
    return Image::Later(size, size, {1, 1, 1, 0}, [make](Image& canvas) { canvas = std::move(*make()); });
  };
  ImageRef cross = SharedPicture("Boost/Cross", [&] { return later(MakeCross); });
  for (int kind = 0; kind < BoostKind::kCount; ++kind) {
    ImageRef badge = SharedPicture("Boost/" + std::to_string(kind), [&] { return later([kind] { return MakeBadge(kind); }); });
    std::string index = std::to_string(kind);
    SetPicture(hud, "Boosts" + index, badge);
    SetPicture(hud, "BoostsUsed" + index, badge);
    SetPicture(hud, "BoostsXs" + index, cross);
  }

  auto dots = MakeMaterial(Shader::Unlit, {1, 1, 1, 1}, MakeSoftDot(32));
  dots->blend = BlendMode::Additive;
  if (Node* ball = scene.Find("Ball")) AddParticles(scene, *ball, "BoostParticles0You", "BoostParticles1You", dots);
  if (Node* ball = scene.Find("BallOpp")) AddParticles(scene, *ball, "BoostParticles0Opp", "BoostParticles1Opp", dots);
}

}  // namespace kv
