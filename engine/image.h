// A picture in memory: 8-bit RGBA, row 0 at the top. Textures are made from
// these (procedural art, glyph atlases, screenshots), so nothing but the
// renderer ever needs to know about GPU textures.
//
// A picture painted in code can be made to paint itself later (Image::Later):
// its size is known at once, its pixels are painted the first time anything
// asks for them (the renderer uploading it, a test reading it), so a backend
// that shows no frames never paints one. That first use may come from any
// thread, and from several at once: one of them paints, the others wait for
// it. The pixels are the same as if they had been painted at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace kv {

class Image;
using ImageRef = std::shared_ptr<Image>;

class Image {
 public:
  // Paints a picture onto `canvas`: the picture's size, filled with its
  // fill colour.
  using PaintFn = std::function<void(Image& canvas)>;

  // Fixed once made: a picture painted later keeps the size it was given.
  int width = 0;
  int height = 0;
  // Bumped by whoever changes the pixels, so the renderer uploads again.
  std::uint64_t version = 0;

  Image() = default;
  Image(int w, int h, Color fill = {1, 1, 1, 1});
  // A copy is painted (the original is painted first if it was not yet).
  Image(const Image& other);
  Image& operator=(const Image& other);
  Image(Image&& other) noexcept;
  Image& operator=(Image&& other) noexcept;
  ~Image();

  // A picture of w × h painted by `paint` the first time its pixels are
  // used. `cacheKey`, when not empty, names what it looks like (its code's
  // version and every parameter it is painted from): with a picture cache
  // set (engine/picture_cache.h) a picture painted in an earlier run under
  // the same key and program is read instead of painted.
  static ImageRef Later(int w, int h, Color fill, PaintFn paint, std::string cacheKey = {});

  bool Empty() const { return width <= 0 || height <= 0; }
  // The pixels, width × height × 4 bytes, painted first if they were not.
  const std::vector<std::uint8_t>& Rgba() const;
  std::vector<std::uint8_t>& Rgba();
  // Whether the pixels exist yet (a picture made to be painted later is
  // not painted until its pixels are used).
  bool Painted() const;
  // The cache key it was made with (empty for none).
  const std::string& CacheKey() const;

  Color Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  void Touch() { ++version; }

 private:
  struct Pending;
  void EnsurePainted() const;

  mutable std::vector<std::uint8_t> rgba_;
  // Set once by Later and never reset, so threads may look at it freely;
  // its once-flag guards the painting.
  std::shared_ptr<Pending> pending_;
};

// Paints now, on a few threads, every picture made with Image::Later that
// still exists and is not painted yet, largest first; returns at once.
// Whatever uses one of them before its thread is done waits for it. The
// threads are joined by WaitForPaintAhead (and at exit).
void PaintAhead(int threads);
// Waits until the pictures PaintAhead started on are painted.
void WaitForPaintAhead();

}  // namespace kv
