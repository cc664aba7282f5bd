// The colour tag of UI texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/ui/ui_fixture.h"

namespace kv::test {
namespace {

// The parsed colours are compared with these exactly, so they must be the very floats the parser
// yields.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 128 / 255.0f, 0, 1};  // the tag's "green" is a dark green
constexpr Color kBlue{0, 0, 1, 1};

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct TagCase {
  const char* name;
  const char* text;
  // Shown characters, with '.' for the text's own colour and r, g, b, h (half
  // transparent white) for tagged ones; empty: all in the text's own colour.
  const char* shown;
  // One letter per code point, not per byte: four Chinese characters need four letters.
  const char* colours;
};

// Holds no state of its own; it only carries the row to the test body.
class RichTextTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(RichTextTest, TagsColourWhatTheyEnclose) {
  const TagCase& c = GetParam();
  auto chars = ui::ParseRichText(ui::DecodeUtf8(c.text));
  std::u32string shown;
  std::string colours;
  for (const auto& sc : chars) {
    shown.push_back(sc.c);
    char k = '.';
    // A character without a tag colour keeps '.'. Half transparent white is matched with a
    // tolerance because 0x80 / 255 is about 0.502. An unexpected colour becomes '?', which no row
    // expects, so it fails the comparison.
    if (sc.color == kRed) k = 'r';
    else if (sc.color == kGreen) k = 'g';
    else if (sc.color == kBlue) k = 'b';
    else if (sc.color && sc.color->r == 1 && std::fabs(sc.color->a - 0.5f) < 0.01f) k = 'h';
    else if (sc.color) k = '?';
    colours.push_back(k);
  }
  EXPECT_EQ(ui::EncodeUtf8(shown), c.shown);
  // An empty expectation grows to one '.' per shown character, 21 of them for BadColourIsText.
  EXPECT_EQ(colours, *c.colours ? std::string(c.colours) : std::string(colours.size(), '.'));
}

// Colour tags that can't be understood stay in the text as written, while weight and size tags
// vanish without colouring anything. In Nested, closing the inner tag must bring back the outer
// red, hence "rbr".
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextTest,
    ::testing::Values(
        TagCase{"Hex", "a<color=#FF0000>bc</color>d", "abcd", ".rr."},
        TagCase{"Name", "<color=green>WEST</color> 3", "WEST 3", "gggg.."},
        TagCase{"UpperCasedTag", "<COLOR=GREEN>X</COLOR>", "X", "g"},
        TagCase{"ShortAndAlpha", "<color=#00F>x</color><color=#FFFFFF80>y</color>", "xy", "bh"},
        TagCase{"Quoted", "<color=\"red\">x</color>", "x", "r"},
        TagCase{"Nested", "<color=red>a<color=blue>b</color>c</color>", "abc", "rbr"},
        TagCase{"UnclosedRunsToTheEnd", "<color=red>ab", "ab", "rr"},
        TagCase{"Chinese", "<color=red>踢球</color>对决", "踢球对决", "rr.."},
        TagCase{"BadColourIsText", "<color=nope>x</color>", "<color=nope>x</color>", ""},
        TagCase{"StrayCloseIsText", "a</color>", "a</color>", ""},
        TagCase{"NotATag", "1 < 2 > 0", "1 < 2 > 0", ""},
        TagCase{"WeightAndSizeDropped", "<b>x</b><size=20>y</size>", "xy", ".."}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the whole way from component to draw list: three letters must give three quads, in text
// order. Upper-casing is on to show that it doesn't stop the tag from being recognised.
TEST(RichTextTest, ATextDrawsTaggedGlyphsInTheTagColourAndTheRestInItsOwn) {
  UiFixture f;
  Node& canvas = f.MakeCanvas("UI");
  Node& node = f.GetScene().CreateNode("Standing", &canvas);
  node.Add<ui::RectTransform>().Pin({0.5f, 0.5f}, {600, 100});
  auto& text = node.Add<ui::Text>();
  text.SetFontSize(30);
  text.SetColor({1, 1, 0, 1});
  text.SetUpperCase(true);
  text.SetContent("a<color=#ff0000>b</color>c");
  f.Frame();
  const auto& quads = f.engine.GetUiDrawList().quads;
  // An assertion that ends the test, since the lines below index the quads.
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].color, (Color{1, 1, 0, 1}));
  EXPECT_EQ(quads[1].color, kRed);
  EXPECT_EQ(quads[2].color, (Color{1, 1, 0, 1}));
  // Rich text off: the tag is shown as written.
  text.SetRichText(false);
  f.Frame();
  // The content is 26 characters as written, so more than 10 quads means the tag itself is drawn.
  EXPECT_GT(f.engine.GetUiDrawList().quads.size(), 10u);
}

}  // namespace
}  // namespace kv::test
