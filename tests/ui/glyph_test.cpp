// Texts become glyphs: Latin from DejaVu Sans, Chinese from WenQuanYi Micro
// Hei, never boxes; lines wrap and align in the element's rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "tests/ui/ui_fixture.h"

namespace kv::test {
namespace {

// Coverage summed over a glyph's pixels on its atlas page.
int Ink(const ui::TextLayout::PlacedGlyph& g) {
  int sum = 0;
  // u0 and v0 are fractions of the atlas page, so times kPageSize they give the pixel on the page
  // where the glyph starts.
  int x0 = static_cast<int>(g.u0 * ui::FontLibrary::kPageSize), y0 = static_cast<int>(g.v0 * ui::FontLibrary::kPageSize);
  for (int y = 0; y < static_cast<int>(g.rect.height); ++y) {
    for (int x = 0; x < static_cast<int>(g.rect.width); ++x) {
      // The page is stored row by row with four bytes a pixel, and the + 3 picks alpha, which
      // holds the coverage.
      sum += g.page->Rgba()[(static_cast<std::size_t>(y0 + y) * ui::FontLibrary::kPageSize + static_cast<std::size_t>(x0 + x)) * 4 + 3];
    }
  }
  return sum;
}

struct GlyphCase {
  const char* name;
  const char* text;
  int face;  // the face every character comes from
};

// The plain tests below share only the name: gtest runs these cases as Scripts/GlyphTest and the
// others as GlyphTest, so the two kinds do not clash as one suite.
class GlyphTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphTest, EveryCharacterIsDrawnByAFaceThatHasIt) {
  const GlyphCase& c = GetParam();
  Log log;
  ui::FontLibrary fonts(log);
  // Stops here when a font is absent, because the face numbers 0 and 1 in the cases mean something
  // only with both loaded.
  ASSERT_EQ(fonts.FaceCount(), 2u) << "the font packages are missing: run scripts/install-deps.sh";
  ui::Text text;
  text.SetContent(c.text);
  ui::TextLayout layout = text.Layout(fonts, {0, 0, 2000, 100}, 32);
  EXPECT_EQ(layout.missing, 0);
  std::u32string chars = ui::DecodeUtf8(c.text);
  // Counted in code points, not bytes, and without spaces, which get no glyph: "Kickvale Élan" has
  // 13 characters and 12 glyphs.
  EXPECT_EQ(layout.glyphs.size(), static_cast<std::size_t>(std::count_if(chars.begin(), chars.end(), [](char32_t ch) { return ch != U' '; })));
  for (char32_t ch : chars) {
    if (ch == U' ') continue;
    EXPECT_EQ(fonts.FaceFor(ch), c.face) << static_cast<unsigned>(ch);
  }
  for (const auto& g : layout.glyphs) {
    EXPECT_GT(g.rect.width, 2);
    EXPECT_GT(g.rect.height, 2);
    // More than ten fully covered pixels' worth of alpha, so a glyph with a good rectangle but a
    // blank picture still fails.
    EXPECT_GT(Ink(g), 255 * 10);
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, GlyphTest,
                         ::testing::Values(GlyphCase{"Latin", "Kickvale Élan", 0}, GlyphCase{"Cyrillic", "Удар", 0},
                                           GlyphCase{"Chinese", "踢球对决开始", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GlyphTest, ACharacterNoFaceHasIsCountedMissing) {
  Log log;
  ui::FontLibrary fonts(log);
  EXPECT_EQ(fonts.FaceFor(0xE000), -1);  // private use: in no font
  ui::Text text;
  // The three escaped bytes are U+E000 in UTF-8. The expected count of one also says that the "a"
  // was found.
  text.SetContent("a\xEE\x80\x80");
  EXPECT_EQ(text.Layout(fonts, {0, 0, 500, 100}, 20).missing, 1);
}

TEST(GlyphTest, AMissingFontFileIsAnErrorAndTheOthersStillDraw) {
  Log log;
  // Capture has to be on before the library is built, since the error line looked for comes from
  // its constructor.
  log.SetCapture(true);
  log.SetQuiet(true);
  ui::FontLibrary fonts(log, {"/no/such/font.ttf", ui::FontLibrary::DefaultFaces()[0]});
  EXPECT_TRUE(log.Contains("/no/such/font.ttf", LogLevel::Error));
  EXPECT_EQ(fonts.FaceCount(), 1u);
  // Face numbers count the fonts that loaded, not the paths given: the second path becomes face 0.
  EXPECT_EQ(fonts.FaceFor(U'K'), 0);
}

// Lays text out at 20 px in a rectangle whose left and bottom edges are at 100 and whose top is at
// 500. The numbers in the tests below rest on these values.
struct WrapFixture : UiFixture {
  ui::TextLayout Lay(const std::string& content, float width, ui::TextAnchor align = ui::TextAnchor::UpperLeft) {
    ui::Text text;
    text.SetContent(content);
    text.SetAlignment(align);
    return text.Layout(Ui().Fonts(), {100, 100, width, 400}, 20);
  }
};

// Counts lines a second way, as distinct caret baselines, to check the layout's own count. The
// exact float comparison needs the carets of one line to carry the identical baseline.
int LinesOf(const ui::TextLayout& l) {
  std::vector<float> baselines;
  for (const auto& c : l.carets) {
    if (std::find(baselines.begin(), baselines.end(), c.baseline) == baselines.end()) baselines.push_back(c.baseline);
  }
  return static_cast<int>(baselines.size());
}

TEST(GlyphTest, LinesBreakAtNewlinesSpacesAndBetweenChineseCharacters) {
  WrapFixture f;
  EXPECT_EQ(f.Lay("one two three", 1000).lines, 1);
  EXPECT_EQ(f.Lay("one\ntwo\nthree", 1000).lines, 3);
  auto words = f.Lay("one two three", 60);  // about one word a line
  EXPECT_EQ(words.lines, 3);
  // 100 is the rectangle's left edge and 60 its width, with one pixel of slack.
  for (const auto& g : words.glyphs) EXPECT_LE(g.rect.x + g.rect.width, 100 + 60 + 1);
  EXPECT_EQ(LinesOf(words), 3);
  // No spaces in Chinese: it breaks between characters, 20 px each.
  auto chinese = f.Lay("踢球对决开始比赛", 65);
  // Three 20 px characters fit in 65 px, so eight of them fall into lines of 3, 3 and 2.
  EXPECT_EQ(chinese.lines, 3);
  EXPECT_EQ(chinese.glyphs.size(), 8u);
  // A word longer than the line is cut where it has to be.
  EXPECT_GT(f.Lay("Supercalifragilistic", 50).lines, 2);
}

TEST(GlyphTest, AlignmentPlacesTheLinesInTheRectangle) {
  WrapFixture f;
  auto bounds = [](const ui::TextLayout& l) {
    // The extremes start inside out so that the first glyph replaces them all; the text must have
    // at least one glyph.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& g : l.glyphs) {
      x0 = std::min(x0, g.rect.x);
      x1 = std::max(x1, g.rect.x + g.rect.width);
      y0 = std::min(y0, g.rect.y);
      y1 = std::max(y1, g.rect.y + g.rect.height);
    }
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
  };
  PixelRect left = bounds(f.Lay("Kick", 400, ui::TextAnchor::UpperLeft));
  PixelRect centre = bounds(f.Lay("Kick", 400, ui::TextAnchor::MiddleCenter));
  PixelRect right = bounds(f.Lay("Kick", 400, ui::TextAnchor::LowerRight));
  // With a width of 400 the rectangle runs from 100 to 500 both ways, y upwards, so its middle is
  // 300. The slack is there because the bounds follow the glyphs, not the line's full height.
  EXPECT_NEAR(left.x, 100, 3);
  EXPECT_NEAR(left.y + left.height, 500, 6);  // the top of the rectangle
  EXPECT_NEAR(centre.x + centre.width / 2, 300, 3);
  EXPECT_NEAR(centre.y + centre.height / 2, 300, 6);
  EXPECT_NEAR(right.x + right.width, 500, 3);
  EXPECT_NEAR(right.y, 100, 8);  // the descent sits on the bottom
}

TEST(GlyphTest, UpperCaseCoversAccentsAndCyrillicAndLeavesChineseAlone) {
  // The ß stays because its upper case is two letters, SS, and not a single character.
  EXPECT_EQ(ui::UpperCase("élan vital ß"), "ÉLAN VITAL ß");
  EXPECT_EQ(ui::UpperCase("удар Ωω"), "УДАР ΩΩ");
  EXPECT_EQ(ui::UpperCase("踢球 go"), "踢球 GO");
  // Eight bytes but four code points, as each Chinese character takes three bytes.
  EXPECT_EQ(ui::CodePointCount("踢球ab"), 4u);
  EXPECT_EQ(ui::FirstCodePoints("踢球ab", 1), "踢");
}

}  // namespace
}  // namespace kv::test
