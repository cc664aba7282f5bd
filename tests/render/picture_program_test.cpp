// The kickvale program taking pictures with no display at all.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/png.h"
#include "platform/temporary_directory.h"
#include "support/program_run.h"

namespace kv {
namespace {

using testing::ProgramRun;

// Runs kickvale as on a machine without a display: no DISPLAY, no
// WAYLAND_DISPLAY and no video driver chosen, so the program has to choose.
ProgramRun Kickvale(const std::string& args, const TemporaryDirectory&) {
  return testing::RunKickvale(args, {.prefix = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ", .keepErrors = true});
}

TEST(PictureProgramTest, TheFirstSceneAtOneSecondIsTheSamePictureEveryRun) {
  TemporaryDirectory dir;
  std::string a = (dir.Path() / "a.png").string(), b = (dir.Path() / "b.png").string();
  ProgramRun first = Kickvale("--screenshot '" + a + "' --at 1", dir);
  ASSERT_EQ(first.status, 0) << first.errors;
  EXPECT_NE(first.out.find("\"event\":\"screenshot\""), std::string::npos) << first.out;
  ProgramRun second = Kickvale("--screenshot '" + b + "' --at 1", dir);
  ASSERT_EQ(second.status, 0) << second.errors;

  std::optional<Image> one = ReadPng(a), two = ReadPng(b);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->width, 960);
  EXPECT_EQ(one->height, 540);
  EXPECT_TRUE(one->Rgba() == two->Rgba()) << "two runs gave different pixels";
  // It is the first launch's tutorial match, not an empty frame: the
  // countdown's gold digit over the field, and grass in the bottom corner.
  Color digit = one->Pixel(470, 240), grass = one->Pixel(60, 525);
  EXPECT_GT(digit.r, digit.b + 0.3f);
  EXPECT_GT(digit.g, digit.b + 0.2f);
  EXPECT_GT(grass.g, grass.r + 0.1f);
  EXPECT_GT(grass.g, grass.b + 0.1f);
  // And it moves: a later frame differs.
  std::string later = (dir.Path() / "later.png").string();
  ASSERT_EQ(Kickvale("--screenshot '" + later + "' --at 1.5", dir).status, 0);
  EXPECT_FALSE(ReadPng(later)->Rgba() == one->Rgba());
}

// A menu screen's picture: the screen opened as its button would open it,
// over the main menu's frame; a name that is no screen is refused.
TEST(PictureProgramTest, AMenuScreenIsDrawnOverTheMenus) {
  TemporaryDirectory dir;
  std::string main = (dir.Path() / "main.png").string(), profile = (dir.Path() / "profile.png").string();
  ASSERT_EQ(Kickvale("--screenshot '" + main + "' --at 3 --menu Main", dir).status, 0);
  ProgramRun run = Kickvale("--screenshot '" + profile + "' --at 3 --menu Profile --size 2340x1080", dir);
  ASSERT_EQ(run.status, 0) << run.errors;
  std::optional<Image> one = ReadPng(main), two = ReadPng(profile);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(two->width, 2340);
  // The main menu's gold play button; the profile's dark panel where it was.
  Color play = one->Pixel(400, 400), panel = two->Pixel(975, 800);
  EXPECT_GT(play.r, play.b + 0.3f);
  EXPECT_LT(panel.r, 0.3f);
  EXPECT_EQ(Kickvale("--screenshot '" + main + "' --menu Nowhere", dir).status, 2);
}

TEST(PictureProgramTest, PicturesFromTheCacheOrFromADamagedCacheDrawTheSameFrame) {
  TemporaryDirectory dir;
  std::filesystem::path cache = dir.Path() / "cache";
  auto take = [&](const std::string& name) {
    std::string file = (dir.Path() / name).string();
    ProgramRun run = Kickvale("--screenshot '" + file + "' --size 480x270 --cache-dir '" + cache.string() + "'", dir);
    EXPECT_EQ(run.status, 0) << run.errors;
    std::optional<Image> image = ReadPng(file);
    return image ? image->Rgba() : std::vector<std::uint8_t>{};
  };
  std::vector<std::uint8_t> painted = take("painted.png");
  ASSERT_FALSE(painted.empty());
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(cache)) {
    if (entry.is_regular_file()) entries.push_back(entry.path());
  }
  ASSERT_GT(entries.size(), 5u) << "the scene's painted pictures are kept";
  EXPECT_TRUE(take("read.png") == painted) << "read from the cache, the frame is the same";

  // Every entry damaged, one byte near its end: each is painted again.
  for (const std::filesystem::path& entry : entries) {
    std::fstream file(entry, std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(-3, std::ios::end);
    char byte = 0;
    file.get(byte);
    file.seekp(-3, std::ios::end);
    file.put(static_cast<char>(byte ^ 0x55));
  }
  EXPECT_TRUE(take("repainted.png") == painted) << "a damaged entry is never shown";
}

TEST(PictureProgramTest, AHeadlessRunPaintsNoPicture) {
  // Every picture painted with a cache key is written to the cache given:
  // a headless run, which draws nothing, leaves it empty.
  TemporaryDirectory dir;
  std::filesystem::path cache = dir.Path() / "cache";
  ProgramRun run = Kickvale("--headless --frames 30 --play -1 --cache-dir '" + cache.string() + "'", dir);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(cache)) << "a picture was painted";
  // The same run in a window paints them.
  ProgramRun shown = Kickvale("--screenshot '" + (dir.Path() / "shown.png").string() +
                                  "' --size 320x180 --play -1 --cache-dir '" + cache.string() + "'",
                              dir);
  ASSERT_EQ(shown.status, 0) << shown.errors;
  EXPECT_TRUE(std::filesystem::exists(cache));
}

TEST(PictureProgramTest, SizeAppliesAndBadRequestsAreRefusedClearly) {
  TemporaryDirectory dir;
  std::string small = (dir.Path() / "small.png").string();
  ASSERT_EQ(Kickvale("--screenshot '" + small + "' --size 320x180", dir).status, 0);
  std::optional<Image> image = ReadPng(small);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 320);
  EXPECT_EQ(image->height, 180);

  ProgramRun headless = Kickvale("--headless --screenshot '" + (dir.Path() / "x.png").string() + "'", dir);
  EXPECT_NE(headless.status, 0);
  EXPECT_NE(headless.errors.find("--headless"), std::string::npos) << headless.errors;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "x.png"));

  EXPECT_NE(Kickvale("--screenshot '" + small + "' --size 320by180", dir).status, 0);
  EXPECT_NE(Kickvale("--at 1", dir).status, 0);
  // A time the clock never reaches would run for ever.
  EXPECT_NE(Kickvale("--screenshot '" + small + "' --at nan", dir).status, 0);
  ProgramRun nowhere = Kickvale("--screenshot '" + (dir.Path() / "no" / "dir.png").string() + "'", dir);
  EXPECT_NE(nowhere.status, 0);
  EXPECT_NE(nowhere.errors.find("couldn't write the picture"), std::string::npos) << nowhere.errors;
  // Too few frames to reach the time asked for: no picture, and it says so.
  ProgramRun tooShort = Kickvale("--screenshot '" + (dir.Path() / "late.png").string() + "' --at 5 --frames 10", dir);
  EXPECT_NE(tooShort.status, 0);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "late.png"));
}

TEST(PictureProgramTest, WithoutADisplayTheWindowIsRefusedWithAHint) {
  TemporaryDirectory dir;
  ProgramRun run = Kickvale("--frames 1 --data-dir '" + (dir.Path() / "data").string() + "' --cache-dir '" +
                                (dir.Path() / "cache").string() + "'",
                            dir);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.errors.find("no display"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace kv
