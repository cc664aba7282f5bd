/*
 * Breaks a text into lines, places its glyphs and caret positions in screen pixels, and draws the
 * glyphs as quads. Layout decodes and styles the characters, measures them, splits them into
 * lines, then aligns and places each line. DrawUi keeps the last layout with a key of its inputs
 * and lays out again only when the key differs. Colour and alpha are applied at each draw, so a
 * fade reuses the layout.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rich_text.h"
#include "engine/ui/unicode.h"

namespace kv::ui {

namespace {

struct Line {
  // [begin, end) into the characters; `end` excludes the break itself.
  std::size_t begin = 0, end = 0;
  // Includes spaces hanging at the end; alignment takes those off later.
  float width = 0;
  // Ended by a "\n" (at `end`).
  bool forced = false;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Relies on the anchors being numbered row by row, three to a row: 5 is column 2, row 1, so
// right-aligned and vertically centred.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

// A new member or setting that changes what Layout produces must be compared here too, or DrawUi
// would go on showing the old layout.
bool Text::Key::operator==(const Key& o) const {
  return content == o.content && rect.x == o.rect.x && rect.y == o.rect.y && rect.width == o.rect.width &&
         rect.height == o.rect.height && pixelSize == o.pixelSize && alignment == o.alignment &&
         horizontal == o.horizontal && vertical == o.vertical && lineSpacing == o.lineSpacing && upper == o.upper &&
         rich == o.rich;
}

TextLayout Text::Layout(FontLibrary& fonts, PixelRect rect, int pixelSize) const {
  TextLayout out;
  pixelSize = std::clamp(pixelSize, 1, FontLibrary::kMaxPixelSize);
  std::u32string raw = DecodeUtf8(content_);
  std::vector<StyledChar> chars = rich_ ? ParseRichText(raw) : PlainText(raw);
  if (upper_) {
    // Runs after the tags are parsed and replaces one character by one, so each keeps its colour.
    for (auto& c : chars) c.c = ui::UpperCase(c.c);
  }
  out.metrics = fonts.Metrics(pixelSize);
  const FontMetrics& m = out.metrics;

  auto advance = [&](std::size_t i) -> float {
    char32_t c = chars[i].c;
    if (c == U'\n') return 0;
    if (c == U'\t') c = U' ';
    float a = static_cast<float>(fonts.GetGlyph(c, pixelSize).advance);
    if (i > 0 && chars[i - 1].c != U'\n') a += static_cast<float>(fonts.Kerning(chars[i - 1].c, c, pixelSize));
    return a;
  };
  // Measured once up front, because a wrap adds up the same characters again.
  std::vector<float> advances(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) advances[i] = advance(i);

  // Lines: forced at "\n", and with wrapping wherever the next character
  // would cross the right edge: at the last space, or the last boundary of
  // a character that breaks anywhere, else (one long word) before it.
  // Spaces never wrap; they hang past the edge.
  std::vector<Line> lines;
  bool wrap = horizontal_ == HorizontalOverflow::Wrap;
  Line line;
  std::size_t lastBreak = std::string::npos;  // where a new line could start
  // Looks at the character before k, so k must be at least 1; the callers pass only positions
  // after a line's begin.
  auto breakBefore = [&](std::size_t k) {
    return IsSpace(chars[k - 1].c) || BreaksAnywhere(chars[k].c) || BreaksAnywhere(chars[k - 1].c);
  };
  for (std::size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i].c;
    if (c == U'\n') {
      line.end = i;
      line.forced = true;
      lines.push_back(line);
      line = {i + 1, i + 1, 0, false};
      lastBreak = std::string::npos;
      continue;
    }
    if (i > line.begin && breakBefore(i)) lastBreak = i;
    // Requiring a character already on the line makes every wrap advance, even in a rectangle
    // narrower than one glyph. The half pixel keeps rounding errors from wrapping a line that
    // fits.
    if (wrap && !IsSpace(c) && i > line.begin && line.width + advances[i] > rect.width + 0.5f) {
      // In "hello world" with the edge crossed at the 'r', the last break is 6, the 'w': the first
      // line takes "hello " and the next starts with "wo".
      std::size_t at = lastBreak != std::string::npos && lastBreak > line.begin ? lastBreak : i;
      Line done{line.begin, at, 0, false};
      for (std::size_t k = done.begin; k < done.end; ++k) done.width += advances[k];
      lines.push_back(done);
      // The spaces a line was broken at do not start the next one.
      std::size_t begin = at;
      while (begin < i && IsSpace(chars[begin].c)) ++begin;
      line = {begin, begin, 0, false};
      for (std::size_t k = begin; k < i; ++k) line.width += advances[k];
      lastBreak = std::string::npos;
      // The characters carried over may hold breaks of their own. The scan includes i, whose
      // earlier check counted for the line just closed.
      for (std::size_t k = begin + 1; k <= i; ++k) {
        if (breakBefore(k)) lastBreak = k;
      }
    }
    line.width += advances[i];
    line.end = i + 1;
  }
  line.end = chars.size();
  // The last line is added even when empty, so an empty text has one line and a final "\n" opens
  // another.
  lines.push_back(line);

  float lineHeight = static_cast<float>(m.lineSkip) * lineSpacing_;
  float glyphHeight = static_cast<float>(m.ascent - m.descent);
  std::size_t shown = lines.size();
  if (vertical_ == VerticalOverflow::Truncate) {
    if (rect.height + 0.5f < glyphHeight) {
      shown = 0;
    } else if (lineHeight > 0) {
      shown = std::min(shown, static_cast<std::size_t>((rect.height + 0.5f - glyphHeight) / lineHeight) + 1);
    }
  }
  float blockHeight = shown ? static_cast<float>(shown - 1) * lineHeight + glyphHeight : 0;
  float top = rect.y + rect.height;
  // Leaves equal space above and below: a block of 40 in a height of 100 has its top at 70.
  if (Row(alignment_) == 1) top = rect.y + (rect.height + blockHeight) * 0.5f;
  if (Row(alignment_) == 2) top = rect.y + blockHeight;

  // One caret before each character and one after the last, so a finished layout never has an
  // empty list.
  out.carets.assign(chars.size() + 1, {});
  out.lines = static_cast<int>(shown);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& ln = lines[l];
    float trimmed = ln.width;
    // Hanging spaces must not shift centred or right-aligned text.
    for (std::size_t k = ln.end; k > ln.begin && IsSpace(chars[k - 1].c); --k) trimmed -= advances[k - 1];
    float x = rect.x;
    if (Column(alignment_) == 1) x = rect.x + (rect.width - trimmed) * 0.5f;
    if (Column(alignment_) == 2) x = rect.x + rect.width - trimmed;
    x = std::round(x);
    float baseline = std::round(top - static_cast<float>(m.ascent) - static_cast<float>(l) * lineHeight);
    // Characters skipped at a wrap stand at the start of their line.
    std::size_t from = l == 0 ? 0 : lines[l - 1].end + (lines[l - 1].forced ? 1 : 0);
    // Gives a place to the spaces dropped between two lines, which the glyph loop below does not
    // visit.
    for (std::size_t k = from; k <= ln.begin && k < out.carets.size(); ++k) out.carets[k] = {x, baseline};
    float pen = x;
    for (std::size_t k = ln.begin; k < ln.end; ++k) {
      out.carets[k] = {pen, baseline};
      char32_t c = chars[k].c == U'\t' ? U' ' : chars[k].c;
      if (k > ln.begin) pen += static_cast<float>(fonts.Kerning(chars[k - 1].c, c, pixelSize));
      const Glyph& g = fonts.GetGlyph(c, pixelSize);
      // Counted for cut-off lines too, as the loop runs over them for their carets.
      if (g.face < 0 && !IsSpace(c)) ++out.missing;
      if (l < shown && g.page && g.width > 0) {
        TextLayout::PlacedGlyph pg;
        // The y axis points up, so this is the lower edge: a bearing of 10 and a height of 12 put
        // it 2 below the baseline.
        pg.rect = {pen + static_cast<float>(g.bearingX), baseline + static_cast<float>(g.bearingY - g.height),
                   static_cast<float>(g.width), static_cast<float>(g.height)};
        float size = static_cast<float>(FontLibrary::kPageSize);
        pg.u0 = static_cast<float>(g.x) / size;
        pg.v0 = static_cast<float>(g.y) / size;
        pg.u1 = static_cast<float>(g.x + g.width) / size;
        pg.v1 = static_cast<float>(g.y + g.height) / size;
        pg.page = g.page;
        pg.tagged = chars[k].color.has_value();
        if (pg.tagged) pg.tagColor = *chars[k].color;
        out.glyphs.push_back(std::move(pg));
      }
      pen += static_cast<float>(g.advance);
    }
    // The place after the line's last character. After a wrap the next line overwrites it with its
    // own start, so lines must be handled in order.
    if (ln.end < out.carets.size()) out.carets[ln.end] = {pen, baseline};
  }
  return out;
}

void Text::DrawUi(const UiElement& element, UiDrawContext& context) {
  // The absolute value keeps the size positive under a mirrored scale.
  int pixelSize = static_cast<int>(std::lround(static_cast<float>(fontSize_) * std::fabs(element.place.scale.y)));
  Key key{content_, element.place.rect, pixelSize, alignment_, horizontal_, vertical_, lineSpacing_, upper_, rich_};
  // Empty carets mean nothing has been laid out yet, whatever the key says.
  if (!(key == lastKey_) || last_.carets.empty()) {
    last_ = Layout(context.fonts, element.place.rect, pixelSize);
    lastKey_ = std::move(key);
  }
  Color base = DrawnColor(element.alpha);
  Color tint = Tint();
  for (const auto& g : last_.glyphs) {
    UiQuad q;
    q.rect = g.rect;
    q.u0 = g.u0;
    q.v0 = g.v0;
    q.u1 = g.u1;
    q.v1 = g.v1;
    q.image = g.page;
    // A tag's colour replaces the text's own, so tint and inherited alpha are multiplied in here
    // to let tagged characters fade with the rest.
    q.color = g.tagged ? Color{g.tagColor.r * tint.r, g.tagColor.g * tint.g, g.tagColor.b * tint.b,
                               g.tagColor.a * tint.a * element.alpha}
                       : base;
    AddQuad(context.list, element, std::move(q));
  }
}

}  // namespace kv::ui
