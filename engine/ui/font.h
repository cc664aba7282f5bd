// Fonts: TrueType faces rasterised into atlas images, glyph by glyph, as
// texts first need them.
//
// The faces form a fallback chain: each character is drawn by the first face
// that has it (DejaVu Sans for Latin, Greek and Cyrillic, then WenQuanYi
// Micro Hei for Chinese), so a text that mixes scripts never shows boxes.
// Only a character no face has falls back to the first face's "missing"
// glyph, and is counted as missing.
//
// Glyphs are white with the coverage in alpha, so a quad's colour tints
// them. Atlas pages are kv::Image of kPageSize square; a page's version goes
// up whenever a glyph is added, so the renderer uploads it again.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/image.h"

namespace kv {
class Log;
}

namespace kv::ui {

struct Glyph {
  // Which face drew it; -1 when no face has the character.
  int face = -1;
  // The atlas page and the glyph's pixels on it (none for a space).
  std::shared_ptr<kv::Image> page;
  int x = 0, y = 0, width = 0, height = 0;
  // From the pen to the bitmap's left edge, and from the baseline up to its
  // top row, in pixels.
  int bearingX = 0, bearingY = 0;
  // How far the pen moves after it.
  int advance = 0;
};

struct FontMetrics {
  // Above the baseline, below it (negative), and from one baseline to the next.
  int ascent = 0;
  int descent = 0;
  int lineSkip = 0;
};

class FontLibrary {
 public:
  static constexpr int kPageSize = 1024;
  // Pixel sizes are clamped to 1..kMaxPixelSize, so a stray font size
  // cannot fill the atlas with one glyph.
  static constexpr int kMaxPixelSize = 256;

  // DejaVu Sans, then WenQuanYi Micro Hei, from Debian's font packages.
  static std::vector<std::filesystem::path> DefaultFaces();

  // A face that cannot be read is left out of the chain with an error line.
  explicit FontLibrary(Log& log, std::vector<std::filesystem::path> faces = DefaultFaces());
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  std::size_t FaceCount() const;
  // The first face of the chain that has `c`; -1 when none has.
  int FaceFor(char32_t c) const;
  // Metrics of the first face, which set the lines of every text.
  FontMetrics Metrics(int pixelSize);
  const Glyph& GetGlyph(char32_t c, int pixelSize);
  // Kerning between two characters drawn by the same face, in pixels.
  int Kerning(char32_t left, char32_t right, int pixelSize);
  const std::vector<std::shared_ptr<kv::Image>>& Pages() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kv::ui
