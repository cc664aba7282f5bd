#include "content/menu_art.h"

#include "content/pictures.h"
#include "engine/render/painter.h"

namespace kv {

namespace {

// Twice the canvas units, as the HUD's pictures: sharp at 2340 × 1080.
constexpr float kScale = 2;

struct MenuArt {
  Painter& p;
  Vec2 V(float x, float y) const { return {x * kScale, y * kScale}; }
  float L(float l) const { return l * kScale; }
};

// A gold coin with a raised rim and a "K" struck on it; 40 units.
void Coin(MenuArt a) {
  PaintShape disc = PaintShape::Circle(a.V(20, 20), a.L(17));
  a.p.Glow(disc, a.L(2.5f), {0, 0, 0, 0.35f});
  a.p.Fill(disc, Paint::Linear(a.V(0, 3), {1, 0.9f, 0.45f, 1}, a.V(0, 37), {0.85f, 0.52f, 0.05f, 1}));
  a.p.Outline(PaintShape::Circle(a.V(20, 20), a.L(12.5f)), a.L(1.6f), Paint::Solid({0.7f, 0.42f, 0.02f, 0.9f}));
  a.p.Fill(PaintShape::Strokes({{a.V(16, 12), a.V(16, 28)}, {a.V(25, 12), a.V(17, 20), a.V(25, 28)}}, a.L(2.6f)),
           Paint::Solid({0.66f, 0.38f, 0.02f, 1}));
  a.p.Outline(disc, a.L(1.2f), Paint::Solid({1, 0.97f, 0.8f, 0.9f}));
}

// A player's head and shoulders in a ring; 40 units.
void Player(MenuArt a) {
  PaintShape ring = PaintShape::Circle(a.V(20, 20), a.L(18));
  a.p.Fill(ring, Paint::Linear(a.V(0, 2), {0.2f, 0.26f, 0.5f, 1}, a.V(0, 38), {0.06f, 0.08f, 0.2f, 1}));
  a.p.Fill(PaintShape::Circle(a.V(20, 15), a.L(6.5f)), Paint::Solid({1, 1, 1, 0.95f}));
  a.p.Fill(PaintShape::Ellipse(a.V(20, 33), {a.L(11), a.L(9)}), Paint::Solid({1, 1, 1, 0.95f}));
  a.p.Outline(ring, a.L(1.4f), Paint::Solid({1, 0.78f, 0.18f, 1}));
}

// A button: a rounded bar, gold (the action to take) or navy, with a
// sheen on its top half; 300 × 64 units, stretched to any button.
void Button(MenuArt a, bool gold) {
  const float w = 300, h = 64;
  a.p.Glow(PaintShape::Rect(a.V(4, 6), a.V(w - 4, h - 2), a.L(14)), a.L(4), {0, 0, 0, 0.35f});
  PaintShape bar = PaintShape::Rect(a.V(3, 3), a.V(w - 3, h - 3), a.L(14));
  if (gold) {
    a.p.Fill(bar, Paint::Linear(a.V(0, 3), {1, 0.88f, 0.36f, 1}, a.V(0, h - 3), {0.93f, 0.56f, 0.06f, 1}));
  } else {
    a.p.Fill(bar, Paint::Linear(a.V(0, 3), {0.16f, 0.22f, 0.46f, 0.96f}, a.V(0, h - 3), {0.05f, 0.07f, 0.19f, 0.96f}));
  }
  a.p.Fill(PaintShape::Rect(a.V(9, 6), a.V(w - 9, h * 0.45f), a.L(10)),
           Paint::Linear(a.V(0, 6), {1, 1, 1, 0.24f}, a.V(0, h * 0.45f), {1, 1, 1, 0}));
  a.p.Outline(bar, a.L(1.6f), Paint::Solid(gold ? Color{1, 0.97f, 0.82f, 0.95f} : Color{1, 0.78f, 0.18f, 0.85f}));
}

// A light plate a count stands on, so dark and red figures both read;
// 96 × 52 units.
void Plate(MenuArt a) {
  PaintShape plate = PaintShape::Rect(a.V(3, 3), a.V(93, 49), a.L(10));
  a.p.Glow(plate, a.L(3), {0, 0, 0, 0.3f});
  a.p.Fill(plate, Paint::Linear(a.V(0, 3), {1, 1, 1, 0.97f}, a.V(0, 49), {0.84f, 0.86f, 0.9f, 0.97f}));
  a.p.Outline(plate, a.L(1.4f), Paint::Solid({1, 0.78f, 0.18f, 0.9f}));
}

struct Entry {
  const char* name;
  float w, h;
  int version;
  void (*paint)(MenuArt);
};

const Entry kMenuPictures[] = {
    {"Menu/Coin", 40, 40, 1, Coin},
    {"Menu/Player", 40, 40, 1, Player},
    {"Menu/Button", 300, 64, 1, [](MenuArt a) { Button(a, false); }},
    {"Menu/ButtonGold", 300, 64, 1, [](MenuArt a) { Button(a, true); }},
    {"Menu/Plate", 96, 52, 1, Plate},
};

}  // namespace

ImageRef FindMenuPicture(std::string_view name) {
  for (const Entry& e : kMenuPictures) {
    if (name != e.name) continue;
    return SharedPicture(name, [&e] {
      auto paint = e.paint;
      return Image::Later(static_cast<int>(e.w * kScale), static_cast<int>(e.h * kScale), {1, 1, 1, 0},
                          [paint](Image& canvas) {
                            Painter painter(canvas);
                            paint(MenuArt{painter});
                          },
                          std::string(e.name) + "/" + std::to_string(e.version));
    });
  }
  return nullptr;
}

std::vector<std::string> MenuPictureNames() {
  std::vector<std::string> names;
  for (const Entry& e : kMenuPictures) names.emplace_back(e.name);
  return names;
}

}  // namespace kv
