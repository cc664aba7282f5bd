// What old-UI element names say, well formed or not.
#include <gtest/gtest.h>

#include "menus/scale.h"
#include "menus/old_ui.h"

namespace kv {
namespace {

TEST(OldUiCodesTest, NamesGiveButtonsScrollsPicturesAndAnchors) {
  // An empty optional means the code must be absent, not that it goes unchecked. The problem flag
  // is separate from the values, since a malformed code can still give a usable one.
  struct Case {
    const char* name;
    const char* plain;
    std::optional<Vec2> button;
    std::optional<ScrollCode> scroll;
    std::optional<std::string> texture;
    std::optional<AnchorCode> anchor;
    bool problem;
  };
  // "Banner" counts as a button code with both factors 1, just as a bare B does. A bad button code
  // still leaves a button at 1,1, while a bad scroll code gives no scroll. An anchor with one
  // number takes 0 for the other, so "Half 1" gives 1,0, but a fraction gives no anchor.
  const Case cases[] = {
      {"Shop B,1.3,1.3 S,V,2", "Shop", Vec2{1.3f, 1.3f}, ScrollCode{false, 2}, {}, {}, false},
      {"Back B", "Back", Vec2{1, 1}, {}, {}, {}, false},
      {"Menu Banner", "Menu", Vec2{1, 1}, {}, {}, {}, false},
      {"Strip S,H,0.5", "Strip", {}, ScrollCode{true, 0.5f}, {}, {}, false},
      {"Icon 'Star' -1,1", "Icon", {}, {}, "Star", AnchorCode{-1, 1}, false},
      {"Plain", "Plain", {}, {}, {}, {}, false},
      // Malformed codes are read as far as they go.
      {"One B,1.5", "One", Vec2{1, 1}, {}, {}, {}, true},
      {"Word B,x,2", "Word", Vec2{1, 1}, {}, {}, {}, true},
      {"Short S,V", "Short", {}, {}, {}, {}, true},
      {"Range S,V,far", "Range", {}, {}, {}, {}, true},
      {"Half 1", "Half", {}, {}, {}, AnchorCode{1, 0}, true},
      {"Open 'Star", "Open", {}, {}, {}, {}, true},
      {"Odd 1.5,0", "Odd", {}, {}, {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NameCodes codes = ParseNameCodes(c.name);
    EXPECT_EQ(codes.plain, c.plain);
    // Presence is asserted before the values are read, so an empty optional is never dereferenced.
    // A mismatch ends the whole test, and later rows do not run.
    ASSERT_EQ(codes.button.has_value(), c.button.has_value());
    if (c.button) {
      EXPECT_FLOAT_EQ(codes.button->x, c.button->x);
      EXPECT_FLOAT_EQ(codes.button->y, c.button->y);
    }
    ASSERT_EQ(codes.scroll.has_value(), c.scroll.has_value());
    if (c.scroll) {
      EXPECT_EQ(codes.scroll->horizontal, c.scroll->horizontal);
      EXPECT_FLOAT_EQ(codes.scroll->range, c.scroll->range);
    }
    EXPECT_EQ(codes.texture, c.texture);
    ASSERT_EQ(codes.anchor.has_value(), c.anchor.has_value());
    if (c.anchor) {
      EXPECT_EQ(codes.anchor->x, c.anchor->x);
      EXPECT_EQ(codes.anchor->y, c.anchor->y);
    }
    EXPECT_EQ(!codes.problems.empty(), c.problem);
  }
}

TEST(OldUiCodesTest, ATextsAnchorIsTheFirstAndLastIntegerOfItsSecondWord) {
  EXPECT_FALSE(TextAnchorCode("Title"));
  EXPECT_FALSE(TextAnchorCode("Title x,y"));
  auto a = TextAnchorCode("Title 1,-1");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->x, 1);
  EXPECT_EQ(a->y, -1);
}

TEST(OldUiCodesTest, PicturesAreLookedForInTheLanguageFolderThenWithTheLowerDensity) {
  EXPECT_EQ(PicturePaths("Play", "@2x~ipad", "French"),
            (std::vector<std::string>{"Localization/French/Play@2x~ipad", "Localization/French/Play@2x",
                                      "ui/pictures/Play@2x~ipad", "ui/pictures/Play@2x"}));
  // With English and an empty suffix a single path is left: no language folder and no repeat of
  // the same path.
  EXPECT_EQ(PicturePaths("Play", "", "English"), (std::vector<std::string>{"ui/pictures/Play"}));
}

TEST(ScreenScaleTest, TheScreenAgainstTheReferencePicksSuffixAndQuality) {
  struct Case {
    int width, height;
    float scale;
    const char* suffix;
    int suffixInteger, quality;
  };
  // The scale is the smaller of width / 480 and height / 320: 2400 x 1080 gives min(5, 3.375),
  // 1024 x 768 gives min(2.133, 2.4). Exactly 2 stays on "@2x", anything larger here takes
  // "@2x~ipad", and a 0 x 0 screen gives 1, not 0.
  for (const Case& c : {Case{2400, 1080, 3.375f, "@2x~ipad", 4, 5}, Case{1024, 768, 1024 / 480.0f, "@2x~ipad", 4, 5},
                        Case{480, 320, 1, "", 1, 1}, Case{960, 640, 2, "@2x", 2, 5},
                        Case{1280, 720, 2.25f, "@2x~ipad", 4, 5}, Case{0, 0, 1, "", 1, 1}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ScreenScale s = GetScale(c.width, c.height);
    EXPECT_FLOAT_EQ(s.scale, c.scale);
    EXPECT_EQ(s.suffix, c.suffix);
    EXPECT_EQ(s.suffixInteger, c.suffixInteger);
    EXPECT_EQ(s.quality, c.quality);
  }
  // A portrait app measures the other way round.
  EXPECT_FLOAT_EQ(GetScale(1080, 2400, true).scale, 3.375f);
}

}  // namespace
}  // namespace kv
