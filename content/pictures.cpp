/*
 * Paints the HUD's pictures from shapes, gradients and stroke lettering, and hands them out by
 * name. A request runs from FindPicture through the table of pictures to SharedPicture, which
 * keeps one image per name for the whole process. The image only carries a callback at first; when
 * that runs, it sets up an Art over the canvas and calls the table's painting function. Names the
 * table lacks go on to the menu pictures, which land in the same shared map. That map, behind its
 * mutex, is the only state that changes.
 */
#include "content/pictures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "content/menu_art.h"
#include "engine/render/painter.h"
#include "engine/render/stroke_font.h"

namespace kv {

namespace {

// HUD pictures are painted at twice their size in canvas units, so they
// stay sharp on a phone twice the reference height (2340 × 1080).
constexpr float kScale = 2;

const Color kNavy{0.05f, 0.08f, 0.2f, 1};
const Color kGold{1, 0.78f, 0.18f, 1};
const Color kWhite{1, 1, 1, 1};

// Replaces the alpha rather than scaling it.
Color Alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// A picture of w × h canvas units, and a painter working in those units;
// smooth pictures (panels, glows) are painted at a lower scale and look the
// same stretched.
struct ArtSize {
  float w, h;
  // Pixels per canvas unit: 64 × 54 units at the default 2 make a canvas of 128 × 108 pixels.
  float scale = kScale;
  Color fill = {1, 1, 1, 0};
  // Rounded, not cut off, so a product that lands just under a whole number does not lose a pixel.
  int Width() const { return static_cast<int>(std::lround(w * scale)); }
  int Height() const { return static_cast<int>(std::lround(h * scale)); }
};

// The painter works in pixels, so positions go through V and lengths through L. Bare numbers come
// out right only in a picture whose scale is 1.
struct Art {
  float w, h, scale;
  Painter painter;
  Art(Image& canvas, const ArtSize& size) : w(size.w), h(size.h), scale(size.scale), painter(canvas) {}
  Vec2 V(float x, float y) const { return {x * scale, y * scale}; }
  float L(float length) const { return length * scale; }
  // Takes two opposite corners, not a corner and a size.
  PaintShape Box(float x0, float y0, float x1, float y1, float radius) const {
    return PaintShape::Rect(V(x0, y0), V(x1, y1), L(radius));
  }
};

// A dark glassy panel: a gradient, a fine light rim and a sheen on top.
void Panel(Art& a, float radius, Color accent, bool accentBelow) {
  const float w = a.w, h = a.h;
  a.painter.Glow(a.Box(3, 4, w - 3, h - 1, radius), a.L(3), {0, 0, 0, 0.25f});
  a.painter.Fill(a.Box(2, 2, w - 2, h - 2, radius),
                 Paint::Linear(a.V(0, 2), {0.1f, 0.14f, 0.3f, 0.94f}, a.V(0, h - 2), {0.03f, 0.05f, 0.13f, 0.94f}));
  a.painter.Fill(a.Box(6, 4, w - 6, h * 0.45f, radius * 0.7f),
                 Paint::Linear(a.V(0, 4), {1, 1, 1, 0.14f}, a.V(0, h * 0.45f), {1, 1, 1, 0}));
  // The bar below is inset by the corner radius to clear the rounded corners: on the 330 wide card
  // with radius 22 it runs from x = 22 to 308. The bar at the left is shortened in the same way,
  // by 0.8 of the radius at each end.
  if (accentBelow) {
    a.painter.Fill(a.Box(radius, h - 5, w - radius, h - 2.5f, 1.2f), Paint::Solid(accent));
  } else {
    a.painter.Fill(a.Box(2.5f, radius * 0.8f, 6, h - radius * 0.8f, 1.5f), Paint::Solid(accent));
  }
  // The rim comes last so that the sheen and the accent do not cover it.
  a.painter.Outline(a.Box(2, 2, w - 2, h - 2, radius), a.L(1), Paint::Solid({1, 1, 1, 0.22f}));
}

void ScoreBoard(Art& a) {
  const float w = a.w, h = a.h;
  a.painter.Glow(a.Box(4, 5, w - 4, h - 1, 16), a.L(4), {0, 0, 0, 0.3f});
  a.painter.Fill(a.Box(2, 2, w - 2, h - 2, 16),
                 Paint::Linear(a.V(0, 2), {0.1f, 0.14f, 0.32f, 0.95f}, a.V(0, h), {0.03f, 0.05f, 0.14f, 0.95f}));
  // The clock's block in the middle, lighter.
  a.painter.Fill(a.Box(w / 2 - 56, 5, w / 2 + 56, h - 5, 10),
                 Paint::Linear(a.V(0, 6), {0.2f, 0.25f, 0.45f, 1}, a.V(0, h - 6), {0.1f, 0.13f, 0.28f, 1}));
  // Painted after the clock's block, so one sheen runs across the whole board.
  a.painter.Fill(a.Box(8, 4, w - 8, h * 0.42f, 12), Paint::Linear(a.V(0, 4), {1, 1, 1, 0.13f}, a.V(0, h * 0.42f), {1, 1, 1, 0}));
  // The two sides' colour strips under the names.
  a.painter.Fill(a.Box(20, h - 7, w / 2 - 62, h - 4, 1.5f), Paint::Solid(kGold));
  // Mirrors the left strip. At 540 wide the strips cover 20 to 208 and 332 to 520, and the clock's
  // block 214 to 326, which leaves 6 units clear on either side.
  a.painter.Fill(a.Box(w / 2 + 62, h - 7, w - 20, h - 4, 1.5f), Paint::Solid({0.95f, 0.3f, 0.25f, 1}));
  a.painter.Outline(a.Box(2, 2, w - 2, h - 2, 16), a.L(1.2f), Paint::Solid({1, 1, 1, 0.25f}));
}

void ScoreBox(Art& a) {
  const float w = a.w, h = a.h;
  a.painter.Fill(a.Box(2, 2, w - 2, h - 2, 9), Paint::Linear(a.V(0, 2), {1, 1, 1, 0.16f}, a.V(0, h), {1, 1, 1, 0.05f}));
  a.painter.Outline(a.Box(2, 2, w - 2, h - 2, 9), a.L(1), Paint::Solid({1, 1, 1, 0.3f}));
}

void FlagFrame(Art& a) {
  const float w = a.w, h = a.h;
  // Only the upper half gets a tint; the lower half stays as see-through as the canvas began.
  a.painter.Fill(a.Box(3, 3, w - 3, h / 2, 3), Paint::Linear(a.V(0, 3), {1, 1, 1, 0.32f}, a.V(0, h / 2), {1, 1, 1, 0.04f}));
  a.painter.Outline(a.Box(3, 3, w - 3, h - 3, 4), a.L(2), Paint::Solid({1, 1, 1, 0.9f}));
}

void MeterFrame(Art& a) {
  const float w = a.w, h = a.h;
  a.painter.Glow(a.Box(4, 4, w - 4, h - 4, 14), a.L(4), {0, 0, 0, 0.35f});
  a.painter.Fill(a.Box(4, 4, w - 4, h - 4, 14), Paint::Solid({0.02f, 0.03f, 0.08f, 0.7f}));
  // Marks every tenth of the way.
  for (int k = 1; k < 10; ++k) {
    // Taking 8 units off each end leaves 248 of the frame's 264, which is the height of the bar
    // pictures, so the marks divide the length of a bar. The first falls at 32.8 and the fifth at
    // 132, the middle.
    float y = 8 + (h - 16) * static_cast<float>(k) / 10;
    a.painter.Fill(a.Box(w - 11, y - 0.6f, w - 6, y + 0.6f, 0.5f), Paint::Solid({1, 1, 1, 0.35f}));
  }
  a.painter.Outline(a.Box(4, 4, w - 4, h - 4, 14), a.L(1.6f), Paint::Solid({1, 1, 1, 0.75f}));
}

void MeterBar(Art& a, bool power) {
  const float w = a.w, h = a.h;
  // The power bar's gradient spans the full height, yellow at the top and green at the foot; the
  // other bar is plain white.
  Paint fill = power ? Paint::Linear(a.V(0, 0), {1, 0.92f, 0.25f, 1}, a.V(0, h), {0.2f, 0.85f, 0.3f, 1})
                     : Paint::Solid(kWhite);
  a.painter.Fill(a.Box(1, 1, w - 1, h - 1, 10), fill);
  // A sheen down one side makes it read as a tube.
  a.painter.Fill(a.Box(4, 4, 10, h - 4, 3), Paint::Solid({1, 1, 1, 0.35f}));
}

void GoalIcon(Art& a) {
  // Both strokes, the uprights with their crossbar and the base post, form one shape, so a single
  // glow goes round the whole goal.
  PaintShape posts = PaintShape::Strokes({{a.V(9, 6), a.V(9, 22), a.V(31, 22), a.V(31, 6)}, {a.V(20, 22), a.V(20, 35)}},
                               a.L(3.4f));
  a.painter.Glow(posts, a.L(2), {0, 0, 0, 0.5f});
  a.painter.Fill(posts, Paint::Solid({1, 0.84f, 0.15f, 1}));
}

// The wind arrow points down the picture; the HUD turns it with the wind.
void WindArrow(Art& a) {
  PaintShape ring = PaintShape::Circle(a.V(24, 24), a.L(21));
  a.painter.Fill(ring, Paint::Solid({0, 0, 0, 0.35f}));
  a.painter.Outline(ring, a.L(1.5f), Paint::Solid({1, 1, 1, 0.5f}));
  // The arrow is symmetric about x = 24, and no corner is more than about 18 units from the ring's
  // centre at (24, 24), so it stays inside the ring's radius of 21.
  PaintShape arrow = PaintShape::Polygon({a.V(24, 42), a.V(36, 27), a.V(28.5f, 27), a.V(28.5f, 7), a.V(19.5f, 7),
                                a.V(19.5f, 27), a.V(12, 27)});
  a.painter.Glow(arrow, a.L(2.5f), {0, 0, 0, 0.5f});
  a.painter.Fill(arrow, Paint::Linear(a.V(0, 7), {0.75f, 0.92f, 1, 1}, a.V(0, 42), {1, 1, 1, 1}));
}

void WindIcon(Art& a) {
  PaintShape gusts = PaintShape::Strokes({{a.V(5, 13), a.V(26, 13), a.V(31, 9), a.V(28, 4)},
                                {a.V(5, 21), a.V(33, 21), a.V(37, 26), a.V(33, 31)},
                                {a.V(8, 29), a.V(22, 29)}},
                               a.L(3));
  a.painter.Fill(gusts, Paint::Solid({0.8f, 0.92f, 1, 1}));
}

void Pause(Art& a) {
  PaintShape disc = PaintShape::Circle(a.V(30, 30), a.L(26));
  a.painter.Glow(disc, a.L(3), {0, 0, 0, 0.3f});
  a.painter.Fill(disc, Paint::Linear(a.V(0, 4), {0.12f, 0.17f, 0.36f, 0.92f}, a.V(0, 56), {0.04f, 0.06f, 0.15f, 0.92f}));
  a.painter.Outline(disc, a.L(1.5f), Paint::Solid({1, 1, 1, 0.6f}));
  // Two bars 6 wide with a gap of 6, centred on the disc's middle at 30.
  a.painter.Fill(a.Box(21, 18, 27, 42, 2), Paint::Solid(kWhite));
  a.painter.Fill(a.Box(33, 18, 39, 42, 2), Paint::Solid(kWhite));
}

void Countdown(Art& a, char digit) {
  const float w = a.w;
  const char text[2] = {digit, 0};
  // This first layout only measures the digit. The second uses the same size, so the width still
  // holds, and starts the digit where it is centred. Widths are in pixels, hence a.L(w): on the
  // 330 pixel canvas a digit 90 wide would start at 120.
  StrokeText glyph = LayOutStrokeText(text, {0, 0}, a.L(150), 0.2f);
  glyph = LayOutStrokeText(text, {(a.L(w) - glyph.width) * 0.5f, a.L(35)}, a.L(150), 0.2f);
  PaintShape shape = StrokeTextShape(glyph);
  a.painter.Glow(shape, a.L(26), {1, 0.7f, 0.15f, 0.35f});
  a.painter.Outline(shape, a.L(12), Paint::Solid({0.04f, 0.06f, 0.16f, 1}));
  // The gradient covers the digit's own height, from its top at 35 to 35 + 150. The fill follows
  // the outline so that the digit's face stays clear of it.
  a.painter.Fill(shape, Paint::Linear(a.V(0, 35), {1, 1, 0.9f, 1}, a.V(0, 185), {1, 0.72f, 0.1f, 1}));
}

// Behind a countdown digit: a ring of light.
void CountdownRing(Art& a) {
  PaintShape ring = PaintShape::Circle(a.V(120, 120), a.L(92));
  a.painter.Glow(ring, a.L(24), {1, 0.7f, 0.15f, 0.25f});
  a.painter.Fill(ring, Paint::Radial(a.V(120, 120), a.L(92), {0.05f, 0.08f, 0.2f, 0.55f}, {0.05f, 0.08f, 0.2f, 0.2f}));
  a.painter.Outline(ring, a.L(6), Paint::Solid({1, 0.8f, 0.25f, 0.9f}));
}

void Banner(Art& a, bool gold) {
  const float w = a.w, h = a.h;
  a.painter.Glow(a.Box(6, 8, w - 6, h - 4, 16), a.L(6), {0, 0, 0, 0.35f});
  if (gold) {
    a.painter.Fill(a.Box(4, 4, w - 4, h - 4, 16), Paint::Linear(a.V(0, 4), {1, 0.86f, 0.32f, 1}, a.V(0, h - 4), {0.9f, 0.55f, 0.05f, 1}));
  } else {
    a.painter.Fill(a.Box(4, 4, w - 4, h - 4, 16),
                   Paint::Linear(a.V(0, 4), {0.1f, 0.14f, 0.32f, 0.95f}, a.V(0, h - 4), {0.03f, 0.05f, 0.14f, 0.95f}));
  }
  a.painter.Fill(a.Box(10, 7, w - 10, h * 0.45f, 12), Paint::Linear(a.V(0, 7), {1, 1, 1, 0.22f}, a.V(0, h * 0.45f), {1, 1, 1, 0}));
  // A gold rim would hardly show on the gold banner, so that one gets a pale rim.
  a.painter.Outline(a.Box(4, 4, w - 4, h - 4, 16), a.L(2), Paint::Solid(gold ? Color{1, 0.97f, 0.8f, 0.9f} : Alpha(kGold, 0.9f)));
}

// The versus screen: the two sides' colours meeting on a bright diagonal.
// Smooth: painted small and stretched over the screen.
void VersusBackdrop(Art& a) {
  // The coordinates here are raw pixels, which match canvas units only because the table gives
  // this picture a scale of 1. With another scale they would have to go through V and L.
  Painter& p = a.painter;
  p.Fill(PaintShape::Polygon({{0, 0}, {190, 0}, {130, 180}, {0, 180}}),
         Paint::Linear({0, 0}, {0.06f, 0.12f, 0.36f, 1}, {160, 180}, {0.02f, 0.04f, 0.14f, 1}));
  p.Fill(PaintShape::Polygon({{190, 0}, {320, 0}, {320, 180}, {130, 180}}),
         Paint::Linear({320, 0}, {0.5f, 0.07f, 0.08f, 1}, {160, 180}, {0.16f, 0.02f, 0.04f, 1}));
  // Runs along the edge the two halves share, and after both fills, or the second half would cover
  // part of the line.
  p.Glow(PaintShape::Strokes({{{190, 0}, {130, 180}}}, 2), 14, {1, 0.8f, 0.3f, 0.5f});
  p.Fill(PaintShape::Strokes({{{190, 0}, {130, 180}}}, 2), Paint::Solid({1, 0.9f, 0.55f, 1}));
}

void VersusEmblem(Art& a) {
  const float w = a.w;
  PaintShape disc = PaintShape::Circle(a.V(85, 85), a.L(70));
  a.painter.Glow(disc, a.L(14), {1, 0.75f, 0.2f, 0.45f});
  // The gradient's centre lies up and to the left of the disc's own, so the disc looks lit from
  // there.
  a.painter.Fill(disc, Paint::Radial(a.V(70, 60), a.L(90), {0.2f, 0.24f, 0.42f, 1}, {0.03f, 0.04f, 0.1f, 1}));
  a.painter.Outline(disc, a.L(5), Paint::Solid(kGold));
  // Measured first and then centred, as the countdown's digits are.
  StrokeText vs = LayOutStrokeText("VS", {0, 0}, a.L(62), 0.2f, 0.12f);
  vs = LayOutStrokeText("VS", {(a.L(w) - vs.width) * 0.5f, a.L(54)}, a.L(62), 0.2f, 0.12f);
  a.painter.Outline(StrokeTextShape(vs), a.L(6), Paint::Solid({0.02f, 0.03f, 0.08f, 1}));
  a.painter.Fill(StrokeTextShape(vs), Paint::Linear(a.V(0, 54), {1, 1, 0.9f, 1}, a.V(0, 116), {1, 0.72f, 0.12f, 1}));
}

// The equipped ball's badge: a green disc with a white tick.
void CheckMark(Art& a) {
  const float w = a.w, h = a.h;
  a.painter.Fill(PaintShape::Circle(a.V(w / 2, h / 2), a.L(w / 2 - 1)),
                 Paint::Linear(a.V(0, 0), {0.45f, 1, 0.45f, 1}, a.V(0, h), {0.12f, 0.62f, 0.2f, 1}));
  a.painter.Fill(PaintShape::Strokes({{a.V(w * 0.26f, h * 0.52f), a.V(w * 0.43f, h * 0.7f), a.V(w * 0.75f, h * 0.32f)}},
                                     a.L(w * 0.12f)),
                 Paint::Solid({1, 1, 1, 1}));
}

// The diamond ball's button: a cut gem on the button's glass.
void DiamondButton(Art& a) {
  const float w = a.w, h = a.h;
  ScoreBox(a);
  // At 64 × 54 units the gem is centred on x = 32, its top edge runs from 21.44 to 42.56 at y =
  // 9.72, it is widest at 21.6, and its tip is at 46.44.
  const float cx = w / 2, top = h * 0.18f, girdle = h * 0.4f, tip = h * 0.86f, half = w * 0.3f;
  a.painter.Fill(PaintShape::Polygon({a.V(cx - half * 0.55f, top), a.V(cx + half * 0.55f, top), a.V(cx + half, girdle),
                                      a.V(cx, tip), a.V(cx - half, girdle)}),
                 Paint::Linear(a.V(0, top), {0.85f, 0.97f, 1, 1}, a.V(0, tip), {0.3f, 0.65f, 0.95f, 1}));
  // The two facets are laid over the finished gem and keep within its outline: a light one at the
  // upper left, a dark one at the lower right.
  a.painter.Fill(PaintShape::Polygon({a.V(cx - half * 0.55f, top), a.V(cx, girdle), a.V(cx - half, girdle)}),
                 Paint::Solid({1, 1, 1, 0.55f}));
  a.painter.Fill(PaintShape::Polygon({a.V(cx, girdle), a.V(cx + half, girdle), a.V(cx, tip)}),
                 Paint::Solid({0.1f, 0.35f, 0.7f, 0.35f}));
}

// Each picture: its name, its size in canvas units and pixels per unit,
// the version of its code (part of its cache key: bump it when the picture
// changes) and its painting.
struct Entry {
  const char* name;
  ArtSize size;
  int version;
  // A plain function pointer, so a lambda in the table cannot capture; painters with extra
  // arguments are wrapped in one that passes constants.
  void (*paint)(Art&);
};

// Sizes that leave out the scale or fill take ArtSize's defaults. Names must be unique, among the
// menu's too: the search stops at the first match, and both tables share one map keyed by name.
const Entry kPictures[] = {
    {"Hud/ScoreBoard", {540, 68, 1.5f}, 1, ScoreBoard},
    {"Hud/ScoreBox", {64, 54}, 1, ScoreBox},
    {"Hud/FlagFrame", {54, 38}, 1, FlagFrame},
    {"Hud/MeterFrame", {40, 264}, 1, MeterFrame},
    {"Hud/MeterBar", {26, 248}, 1, [](Art& a) { MeterBar(a, false); }},
    {"Hud/MeterPower", {26, 248}, 1, [](Art& a) { MeterBar(a, true); }},
    {"Hud/Readout", {156, 66}, 1, [](Art& a) { Panel(a, 14, kGold, false); }},
    {"Hud/GoalIcon", {40, 40}, 1, GoalIcon},
    {"Hud/WindIcon", {40, 40}, 1, WindIcon},
    {"Hud/WindArrow", {48, 48}, 1, WindArrow},
    {"Hud/Pause", {60, 60}, 1, Pause},
    {"Hud/CountdownRing", {240, 240, 1}, 1, CountdownRing},
    {"Hud/Countdown1", {220, 220, 1.5f}, 1, [](Art& a) { Countdown(a, '1'); }},
    {"Hud/Countdown2", {220, 220, 1.5f}, 1, [](Art& a) { Countdown(a, '2'); }},
    {"Hud/Countdown3", {220, 220, 1.5f}, 1, [](Art& a) { Countdown(a, '3'); }},
    {"Hud/Banner", {500, 80, 1.25f}, 1, [](Art& a) { Banner(a, false); }},
    {"Hud/BannerGold", {500, 80, 1.25f}, 1, [](Art& a) { Banner(a, true); }},
    {"Hud/VersusBackdrop", {320, 180, 1, {0, 0, 0, 1}}, 1, VersusBackdrop},
    {"Hud/Versus", {170, 170, 1.5f}, 1, VersusEmblem},
    {"Hud/Card", {330, 340, 1}, 1, [](Art& a) { Panel(a, 22, kGold, true); }},
    {"Hud/Check", {24, 24}, 1, CheckMark},
    {"Hud/DiamondButton", {64, 54}, 1, DiamondButton},
};

// Painted when first drawn (and kept in the picture cache).
ImageRef PaintLater(const Entry& e) {
  // Copied out because the callback may run long after this returns; it then depends on no
  // reference to the entry.
  ArtSize size = e.size;
  void (*paint)(Art&) = e.paint;
  return Image::Later(size.Width(), size.Height(), size.fill, [size, paint](Image& canvas) {
    Art a(canvas, size);
    paint(a);
  }, std::string(e.name) + "/" + std::to_string(e.version));
}

// std::less<> lets find take a string_view without building a string for each lookup.
struct Cache {
  std::mutex mutex;
  std::map<std::string, ImageRef, std::less<>> pictures;
};

// A local static is built on the first call, which the language makes safe between threads.
Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

// A null image from `paint` is kept like any other, so later calls with that key get null without
// trying again.
ImageRef SharedPicture(std::string_view key, const std::function<ImageRef()>& paint) {
  Cache& cache = TheCache();
  {
    std::lock_guard lock(cache.mutex);
    auto it = cache.pictures.find(key);
    if (it != cache.pictures.end()) return it->second;
  }
  // Painted outside the lock: a picture may be made of other pictures.
  ImageRef image = paint();
  std::lock_guard lock(cache.mutex);
  // Two threads may both miss and both make the picture. emplace keeps the one that arrived first,
  // and the later caller gets that one back, so everybody shares the same image.
  auto [it, added] = cache.pictures.emplace(std::string(key), image);
  return it->second;
}

ImageRef FindPicture(std::string_view name) {
  for (const Entry& e : kPictures) {
    // Capturing the entry by reference is enough, since SharedPicture calls the function before it
    // returns, if at all.
    if (name == e.name) return SharedPicture(name, [&e] { return PaintLater(e); });
  }
  return FindMenuPicture(name);
}

std::vector<std::string> PictureNames() {
  std::vector<std::string> names;
  for (const Entry& e : kPictures) names.emplace_back(e.name);
  // The loop keeps the returned vector alive until it ends, so its strings can be moved out.
  for (std::string& name : MenuPictureNames()) names.push_back(std::move(name));
  return names;
}

}  // namespace kv
