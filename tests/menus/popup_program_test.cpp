// `kickvale --popup`: the popup shown at start, its texts as an event line,
// and in a picture taken with no display.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/png.h"
#include "platform/temporary_directory.h"
#include "support/program_run.h"

namespace kv {
namespace {

nlohmann::json PopupLine(const testing::ProgramRun& run) {
  for (const std::string& line : run.lines) {
    auto json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_discarded() && json.value("event", "") == "popup") return json;
  }
  return {};
}

TEST(PopupProgramTest, ThePopupShowsItsTranslatedTexts) {
  struct Case {
    const char* language;
    const char* text;
    const char* quit;
    const char* resume;
  };
  for (const Case& c : {Case{"English", "Are you sure you want to quit this match?", "QUIT", "RESUME"},
                        Case{"Chinese", "确定要退出本场比赛吗？", "退出", "继续"}}) {
    SCOPED_TRACE(c.language);
    testing::ProgramRun run =
        testing::RunKickvale(std::string("--headless --frames 3 --popup QuitWarning --language ") + c.language);
    ASSERT_EQ(run.status, 0);
    nlohmann::json popup = PopupLine(run);
    ASSERT_FALSE(popup.is_null());
    EXPECT_EQ(popup["text"], c.text);
    EXPECT_EQ(popup["buttons"], nlohmann::json::array({c.quit, c.resume}));
  }
  EXPECT_NE(testing::RunKickvale("--headless --frames 3 --popup").status, 0);
}

// The two buttons are where the game's UI file puts them, in their colours
// (the quit question's first answer in the warning colour),
// over the dimmed scene, with the question in light letters on the panel.
TEST(PopupProgramTest, APictureShowsThePopupOverTheScene) {
  for (const char* language : {"English", "Chinese"}) {
    SCOPED_TRACE(language);
    TemporaryDirectory dir;
    const std::string file = (dir.Path() / "popup.png").string();
    testing::ProgramRun run = testing::RunKickvale("--screenshot '" + file + "' --at 1 --popup QuitWarning --language " +
                                                   language + " --data-dir '" + (dir.Path() / "data").string() + "'");
    ASSERT_EQ(run.status, 0);
    std::optional<Image> picture = ReadPng(file);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 960);
    // Row 0 is the top: the buttons' centres sit 440 pixels down.
    Color quit = picture->Pixel(200, 440), resume = picture->Pixel(760, 440), panel = picture->Pixel(180, 300);
    // Quit ends the match and is drawn so; Resume is the safe answer.
    EXPECT_GT(quit.r, quit.g + 0.2f);
    EXPECT_GT(resume.g, resume.r + 0.2f);
    EXPECT_LT(panel.r, 0.15f);
    EXPECT_GT(panel.b, panel.r);
    int light = 0;
    for (int x = 200; x < 760; ++x) {
      for (int y = 200; y < 300; ++y) light += picture->Pixel(x, y).r > 0.8f;
    }
    EXPECT_GT(light, 300) << "no text on the panel";
  }
}

}  // namespace
}  // namespace kv
