// A text: UTF-8 shown in the element's rectangle with a font size (in
// canvas units), a colour, an alignment, line breaks ("\n", and wrapping at
// spaces, or between any two Chinese characters, to the rectangle's width),
// optional upper case and the colour tag of rich_text.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace kv::ui {

class FontLibrary;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// A laid-out text: glyphs in screen pixels, and where a caret stands before
// each character.
struct TextLayout {
  struct PlacedGlyph {
    PixelRect rect;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    std::shared_ptr<kv::Image> page;
    // From a colour tag; the text's own colour otherwise.
    bool tagged = false;
    Color tagColor;
  };
  struct CaretStop {
    float x = 0;
    // The baseline of the character's line.
    float baseline = 0;
  };
  std::vector<PlacedGlyph> glyphs;
  // One stop per character of the shown text (tags removed), then one
  // after the last.
  std::vector<CaretStop> carets;
  int lines = 0;
  // Characters no face has (drawn as the first face's box).
  int missing = 0;
  FontMetrics metrics;
};

class Text : public Graphic {
 public:
  enum class HorizontalOverflow { Wrap, Overflow };
  enum class VerticalOverflow { Truncate, Overflow };

  Text() { SetTakesPointers(false); }

  const std::string& Content() const { return content_; }
  void SetContent(std::string utf8) { content_ = std::move(utf8); }
  int FontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  HorizontalOverflow GetHorizontalOverflow() const { return horizontal_; }
  void SetHorizontalOverflow(HorizontalOverflow o) { horizontal_ = o; }
  VerticalOverflow GetVerticalOverflow() const { return vertical_; }
  void SetVerticalOverflow(VerticalOverflow o) { vertical_ = o; }
  // Line height as a multiple of the font's.
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }
  bool UpperCase() const { return upper_; }
  void SetUpperCase(bool on) { upper_ = on; }
  bool RichText() const { return rich_; }
  void SetRichText(bool on) { rich_ = on; }

  // Lays the text out in `rect` at `pixelSize` pixels per em.
  TextLayout Layout(FontLibrary& fonts, PixelRect rect, int pixelSize) const;
  // The layout of the last drawn frame.
  const TextLayout& LastLayout() const { return last_; }

  void DrawUi(const UiElement& element, UiDrawContext& context) override;

 private:
  struct Key {
    std::string content;
    PixelRect rect;
    int pixelSize = 0;
    TextAnchor alignment{};
    HorizontalOverflow horizontal{};
    VerticalOverflow vertical{};
    float lineSpacing = 0;
    bool upper = false;
    bool rich = false;
    bool operator==(const Key& o) const;
  };

  std::string content_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalOverflow horizontal_ = HorizontalOverflow::Wrap;
  VerticalOverflow vertical_ = VerticalOverflow::Overflow;
  float lineSpacing_ = 1;
  bool upper_ = false;
  bool rich_ = true;
  Key lastKey_;
  TextLayout last_;
};

}  // namespace kv::ui
