/*
 * Draws characters with SDL_ttf into bitmaps packed on shared atlas pages. A glyph request is
 * clamped to the allowed sizes and looked up by character and size; on a miss, Render picks a
 * face, opens it at that size, finds the ink and copies its coverage into space given by Reserve.
 * Results stay cached as long as the library lives, failures included, so a failed attempt is not
 * repeated.
 */
#include "engine/ui/font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <unordered_map>

#include "engine/log.h"

namespace kv::ui {

namespace {

// A face's file, read once; one TTF_Font per pixel size opens it from memory.
struct Face {
  std::filesystem::path path;
  // Open fonts read from this buffer without a copy, so it must not change or be freed while
  // `sizes` holds a font.
  std::vector<char> bytes;
  // A null entry records a size that failed to open, so it is neither tried nor logged again.
  std::map<int, TTF_Font*> sizes;
};

// The size fills the upper 32 bits and the character the lower: 'A' (0x41) at 16 pixels gives
// 0x1000000041.
std::uint64_t GlyphKey(char32_t c, int size) { return (static_cast<std::uint64_t>(size) << 32) | c; }

// White everywhere, alpha 0: glyphs write only their coverage.
std::shared_ptr<kv::Image> BlankPage() {
  auto page = std::make_shared<kv::Image>();
  page->width = page->height = FontLibrary::kPageSize;
  std::vector<std::uint8_t>& pixels = page->Rgba();
  pixels.assign(static_cast<std::size_t>(FontLibrary::kPageSize) * FontLibrary::kPageSize * 4, 255);
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0;
  return page;
}

}  // namespace

struct FontLibrary::Impl {
  Log& log;
  bool ttfReady = false;
  std::vector<Face> faces;
  std::unordered_map<std::uint64_t, Glyph> glyphs;
  // Only the last page is still being filled; room left on earlier ones is not used again.
  std::vector<std::shared_ptr<kv::Image>> pages;
  // Shelf packing on the last page.
  int shelfX = 0, shelfY = 0, shelfHeight = 0;

  explicit Impl(Log& l) : log(l) {}

  ~Impl() {
    // Fonts must be closed before TTF_Quit. The face bytes are members, so they outlast this body.
    for (auto& f : faces) {
      for (auto& [size, font] : f.sizes) TTF_CloseFont(font);
    }
    if (ttfReady) TTF_Quit();
  }

  TTF_Font* Open(std::size_t face, int size) {
    Face& f = faces[face];
    auto it = f.sizes.find(size);
    if (it != f.sizes.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(f.bytes.data(), static_cast<int>(f.bytes.size()));
    // The 1 hands the stream over, to be closed with the font or when opening fails; the 0 takes
    // the first face of a collection file.
    TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, size, 0) : nullptr;
    if (!font) log.Error("Couldn't open the font " + f.path.string() + ": " + TTF_GetError());
    f.sizes[size] = font;
    return font;
  }

  int FaceFor(char32_t c) {
    for (std::size_t i = 0; i < faces.size(); ++i) {
      // Any size answers whether a face has a character.
      TTF_Font* font = Open(i, 16);
      if (font && TTF_GlyphIsProvided32(font, c)) return static_cast<int>(i);
    }
    return -1;
  }

  // Space for a w×h bitmap (with a pixel of gap); a new page when full.
  std::shared_ptr<kv::Image> Reserve(int w, int h, int& x, int& y) {
    // A glyph too wide for the rest of the row starts a new one below the tallest glyph so far: at
    // shelfX 1000, a width of 30 needs 1031 of 1024 pixels.
    if (pages.empty() || shelfX + w + 1 > kPageSize) {
      shelfY += shelfHeight + 1;
      shelfX = 0;
      shelfHeight = 0;
    }
    // Tested for glyphs that stay on their row too, since a taller one can still run past the
    // page's bottom.
    if (pages.empty() || shelfY + h + 1 > kPageSize) {
      pages.push_back(BlankPage());
      shelfX = shelfY = shelfHeight = 0;
    }
    x = shelfX;
    y = shelfY;
    shelfX += w + 1;
    shelfHeight = std::max(shelfHeight, h);
    return pages.back();
  }

  Glyph Render(char32_t c, int size) {
    Glyph g;
    g.face = FaceFor(c);
    // A character no face has is drawn by face 0, while `g.face` stays -1 to mark it as missing.
    std::size_t faceIndex = g.face >= 0 ? static_cast<std::size_t>(g.face) : 0;
    if (faces.empty()) return g;
    TTF_Font* font = Open(faceIndex, size);
    if (!font) return g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
    g.advance = advance;
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255});
    if (!surface) return g;
    // In this format alpha is the top byte of each 32-bit pixel, which is what the shift by 24
    // reads.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) return g;
    SDL_LockSurface(argb);
    auto alphaAt = [&](int x, int y) {
      auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
      return static_cast<std::uint8_t>(row[x] >> 24);
    };
    // The ink's bounds inside the rendered line.
    int left = argb->w, right = -1, top = argb->h, bottom = -1;
    for (int y = 0; y < argb->h; ++y) {
      for (int x = 0; x < argb->w; ++x) {
        if (alphaAt(x, y) == 0) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    // Without ink, `right` is still -1, so a space takes no atlas room and keeps only its advance.
    if (right >= left) {
      int w = right - left + 1, h = bottom - top + 1;
      g.page = Reserve(w, h, g.x, g.y);
      g.width = w;
      g.height = h;
      // The line starts its pen where a glyph reaching left of it still
      // fits, and its top row is the face's ascent above the baseline.
      int penX = std::max(0, -minx);
      // With minx -2 the pen sits at column 2, so ink starting in column 0 gets a bearing of -2.
      g.bearingX = left - penX;
      g.bearingY = TTF_FontAscent(font) - top;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          std::uint8_t a = alphaAt(left + x, top + y);
          std::size_t at = (static_cast<std::size_t>(g.y + y) * kPageSize + static_cast<std::size_t>(g.x + x)) * 4;
          g.page->Rgba()[at + 3] = a;
        }
      }
      g.page->Touch();
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return g;
  }
};

std::vector<std::filesystem::path> FontLibrary::DefaultFaces() {
  return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
}

FontLibrary::FontLibrary(Log& log, std::vector<std::filesystem::path> faces) : impl_(std::make_unique<Impl>(log)) {
  if (TTF_Init() != 0) {
    log.Error(std::string("Couldn't start the font library: ") + TTF_GetError());
    // With no faces loaded, later calls return empty glyphs and zero metrics.
    return;
  }
  impl_->ttfReady = true;
  for (auto& path : faces) {
    std::vector<char> bytes;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (in) {
      auto size = static_cast<std::streamoff>(in.tellg());
      bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
      in.seekg(0);
      if (!in.read(bytes.data(), size)) bytes.clear();
    }
    if (bytes.empty()) {
      log.Error("Couldn't read the font " + path.string());
      continue;
    }
    impl_->faces.push_back({path, std::move(bytes), {}});
    // Opening one size up front drops a file that is no usable font before any text depends on it.
    if (!impl_->Open(impl_->faces.size() - 1, 16)) impl_->faces.pop_back();
  }
  if (impl_->faces.empty()) log.Error("No font could be read: texts will not show");
}

FontLibrary::~FontLibrary() = default;

std::size_t FontLibrary::FaceCount() const { return impl_->faces.size(); }

int FontLibrary::FaceFor(char32_t c) const { return impl_->FaceFor(c); }

FontMetrics FontLibrary::Metrics(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  FontMetrics m;
  if (impl_->faces.empty()) return m;
  TTF_Font* font = impl_->Open(0, pixelSize);
  if (!font) return m;
  m.ascent = TTF_FontAscent(font);
  m.descent = TTF_FontDescent(font);
  m.lineSkip = TTF_FontLineSkip(font);
  return m;
}

const Glyph& FontLibrary::GetGlyph(char32_t c, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  auto key = GlyphKey(c, pixelSize);
  auto it = impl_->glyphs.find(key);
  if (it != impl_->glyphs.end()) return it->second;
  // References into an unordered_map survive later insertions, so callers may hold one glyph while
  // asking for another, as Kerning does.
  return impl_->glyphs.emplace(key, impl_->Render(c, pixelSize)).first->second;
}

int FontLibrary::Kerning(char32_t left, char32_t right, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const Glyph& a = GetGlyph(left, pixelSize);
  const Glyph& b = GetGlyph(right, pixelSize);
  if (a.face < 0 || a.face != b.face) return 0;
  TTF_Font* font = impl_->Open(static_cast<std::size_t>(a.face), pixelSize);
  return font ? TTF_GetFontKerningSizeGlyphs32(font, left, right) : 0;
}

const std::vector<std::shared_ptr<kv::Image>>& FontLibrary::Pages() const { return impl_->pages; }

}  // namespace kv::ui
