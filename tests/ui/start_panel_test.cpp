// The start panel: both scripts readable in its picture, and its button.
#include <gtest/gtest.h>

#include <string>

#include "content/start_panel.h"
#include "tests/ui/raster.h"
#include "tests/ui/ui_fixture.h"

namespace kv::test {
namespace {

constexpr Color kBackground{0.2f, 0.45f, 0.25f, 1};  // a pitch behind the panel

class StartPanelTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(StartPanelTest, ThePictureShowsTheLatinAndTheChineseLine) {
  auto [width, height] = GetParam();
  UiFixture f(width, height);
  StartPanel panel = BuildStartPanel(f.GetScene(), [] {});
  f.Frame();
  Image picture = Rasterise(f.engine.GetUiDrawList(), width, height, kBackground);
  std::string name = "start_panel_" + std::to_string(width) + "x" + std::to_string(height) + ".png";
  EXPECT_TRUE(WritePng(picture, std::filesystem::path(KICKVALE_TEST_PICTURES) / name));

  for (const NodeRef& line : {panel.title, panel.latinLine, panel.chineseLine}) {
    SCOPED_TRACE(line->Name());
    auto* text = line->Get<ui::Text>();
    EXPECT_EQ(text->LastLayout().missing, 0);
    EXPECT_FALSE(text->LastLayout().glyphs.empty());
    EXPECT_EQ(text->LastLayout().lines, 1);
    // Glyphs stand out of the panel's colour in the line's rectangle, and
    // stay inside the panel.
    PixelRect r = line->Get<ui::RectTransform>()->ScreenRect();
    Color panelColour = picture.Pixel(static_cast<int>(r.x) + 2, height - 1 - static_cast<int>(r.y) - 2);
    EXPECT_GT(PixelsUnlike(picture, r, panelColour), r.height * 3);
    PixelRect p = panel.panel->Get<ui::RectTransform>()->ScreenRect();
    for (const auto& g : text->LastLayout().glyphs) {
      EXPECT_TRUE(p.Contains({g.rect.x, g.rect.y}) && p.Contains({g.rect.x + g.rect.width, g.rect.y + g.rect.height}));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, StartPanelTest, ::testing::Values(std::pair{960, 540}, std::pair{2340, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

TEST(StartPanelTest, ThePlayButtonCallsBackOnAClick) {
  UiFixture f;
  int plays = 0;
  StartPanel panel = BuildStartPanel(f.GetScene(), [&] { ++plays; });
  f.Frame();
  PixelRect r = panel.playButton->Get<ui::RectTransform>()->ScreenRect();
  Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  f.Tap({r.x - 30, centre.y});  // beside it, on the panel
  EXPECT_EQ(plays, 0);
  f.Tap(centre);
  EXPECT_EQ(plays, 1);
  // The panel's art lets touches through to the game; the button does not.
  EXPECT_FALSE(f.Ui().IsPointerOverUi(Vec2{r.x - 30, centre.y}));
  EXPECT_TRUE(f.Ui().IsPointerOverUi(centre));
}

}  // namespace
}  // namespace kv::test
