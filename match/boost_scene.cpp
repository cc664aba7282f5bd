#include "match/boost_scene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "content/ui_file.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/procedural_texture.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "match/boost_rules.h"

namespace kv {

namespace {

constexpr std::string_view kBoostsUi = "ui/boosts";
constexpr int kPictureSize = 64;

// A point of the picture in -0.5..0.5, y up.
struct Point {
  float x, y;
};
using Shape = std::function<bool(Point)>;

// 4 x 4 samples a pixel: edges without stairs.
float Coverage(const Shape& inside, int px, int py, int size) {
  int hits = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / 4) / static_cast<float>(size) - 0.5f;
      float y = 0.5f - (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / 4) / static_cast<float>(size);
      hits += inside({x, y}) ? 1 : 0;
    }
  }
  return static_cast<float>(hits) / 16;
}

// Paints `color` over the picture where `inside` holds.
void Paint(Image& image, const Shape& inside, Color color) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      float a = Coverage(inside, x, y, image.width) * color.a;
      if (a <= 0) continue;
      Color under = image.Pixel(x, y);
      float out = a + under.a * (1 - a);
      auto mix = [&](float top, float bottom) { return out > 0 ? (top * a + bottom * under.a * (1 - a)) / out : 0; };
      image.SetPixel(x, y, {mix(color.r, under.r), mix(color.g, under.g), mix(color.b, under.b), out});
    }
  }
}

bool InDisc(Point p, Point centre, float radius) {
  float dx = p.x - centre.x, dy = p.y - centre.y;
  return dx * dx + dy * dy <= radius * radius;
}

bool InBar(Point p, Point a, Point b, float halfWidth) {
  float vx = b.x - a.x, vy = b.y - a.y;
  float t = std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  float dx = p.x - (a.x + t * vx), dy = p.y - (a.y + t * vy);
  return dx * dx + dy * dy <= halfWidth * halfWidth;
}

bool InTriangle(Point p, Point a, Point b, Point c) {
  auto side = [](Point p1, Point p2, Point p3) {
    return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y);
  };
  float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
  bool anyBelow = d1 < 0 || d2 < 0 || d3 < 0;
  bool anyAbove = d1 > 0 || d2 > 0 || d3 > 0;
  return !(anyBelow && anyAbove);
}

// The kind's sign, white on its badge: wind lines struck through, an
// arrow up, a flame.
Shape Sign(int kind) {
  switch (kind) {
    case BoostKind::kNoWind:
      return [](Point p) {
        return InBar(p, {-0.22f, 0.12f}, {0.22f, 0.12f}, 0.045f) ||
               InBar(p, {-0.22f, -0.04f}, {0.14f, -0.04f}, 0.045f) ||
               InBar(p, {-0.24f, -0.26f}, {0.24f, 0.28f}, 0.04f);
      };
    case BoostKind::kPower:
      return [](Point p) {
        return InTriangle(p, {0, 0.3f}, {-0.22f, 0.04f}, {0.22f, 0.04f}) ||
               (std::abs(p.x) < 0.08f && p.y > -0.28f && p.y <= 0.05f);
      };
    default:
      return [](Point p) {
        return InDisc(p, {0, -0.1f}, 0.17f) || InTriangle(p, {0.02f, 0.32f}, {-0.17f, -0.1f}, {0.17f, -0.1f});
      };
  }
}

// A round badge in the kind's colour with a white rim and its sign.
ImageRef MakeBadge(int kind) {
  auto image = std::make_shared<Image>(kPictureSize, kPictureSize, Color{1, 1, 1, 0});
  Color colour = BoostParticleColor(kind);
  colour.a = 1;
  Paint(*image, [](Point p) { return InDisc(p, {0, 0}, 0.47f); }, {1, 1, 1, 1});
  Color face{colour.r * 0.8f, colour.g * 0.8f, colour.b * 0.8f, 1};
  Paint(*image, [](Point p) { return InDisc(p, {0, 0}, 0.41f); }, face);
  Paint(*image, Sign(kind), {1, 1, 1, 1});
  return image;
}

// Two white strokes corner to corner; the element's colour tints it.
ImageRef MakeCross() {
  auto image = std::make_shared<Image>(kPictureSize, kPictureSize, Color{1, 1, 1, 0});
  Shape strokes = [](Point p) {
    return InBar(p, {-0.4f, -0.4f}, {0.4f, 0.4f}, 0.07f) || InBar(p, {-0.4f, 0.4f}, {0.4f, -0.4f}, 0.07f);
  };
  Paint(*image, strokes, {1, 1, 1, 1});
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
  ImageRef cross = MakeCross();
  for (int kind = 0; kind < BoostKind::kCount; ++kind) {
    ImageRef badge = MakeBadge(kind);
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
