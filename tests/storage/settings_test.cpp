// The backup timer of the device settings and the save when the app loses
// focus, frame by frame in game time.
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "startup/game_app.h"
#include "menus/settings.h"
#include "store_fixture.h"

namespace kv {
namespace {

class SettingsTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    backend = std::make_unique<HeadlessBackend>(HeadlessOptions{.frameTime = 0.1f, .dataDirectory = dir});
    app = NewLaunch();
    app->engine.GetScene().CreateNode("Settings").Add<Settings>(app->saver);
  }
  void RunUntil(double time) {
    while (app->engine.GetClock().Time() < time) app->engine.RunFrame(*backend);
  }
  // The backup as a new launch would read it, were the main file gone.
  int BackedUpCurrency() const {
    if (!std::filesystem::exists(dir / Saver::kBackupFileName)) return -1;
    Launch reader(dir);
    reader.saver.Open(true);
    return reader.saver.GetInt("Currency");
  }

  std::unique_ptr<HeadlessBackend> backend;
  std::unique_ptr<Launch> app;
};

TEST_F(SettingsTest, ABackupEverySixtySecondsOfGameTime) {
  app->saver.Set("Currency", 1);
  RunUntil(59.5);
  EXPECT_EQ(BackedUpCurrency(), -1);
  RunUntil(60.5);
  EXPECT_EQ(BackedUpCurrency(), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / Saver::kFileName));  // the timer writes only the backup

  app->saver.Set("Currency", 2);
  RunUntil(119.5);
  EXPECT_EQ(BackedUpCurrency(), 1);
  RunUntil(121);
  EXPECT_EQ(BackedUpCurrency(), 2);

  // Game time stands still while the game is paused, and so does the timer.
  app->saver.Set("Currency", 3);
  app->engine.GetClock().SetTimeScale(0);
  for (int i = 0; i < 1200; ++i) app->engine.RunFrame(*backend);
  EXPECT_EQ(BackedUpCurrency(), 2);
}

TEST_F(SettingsTest, LosingFocusSavesAtOnceAndHoldsTheBackupOffForTwoSeconds) {
  app->saver.Set("Currency", 7);
  RunUntil(59);
  backend->SetFocused(false);
  app->engine.RunFrame(*backend);
  EXPECT_EQ(Launch(dir).saver.GetInt("Currency"), 7);  // the main file, written at once
  EXPECT_FALSE(app->saver.NeedsSave());

  RunUntil(60.8);  // the minute is up, but the hold-off runs until about 61
  EXPECT_EQ(BackedUpCurrency(), -1);
  RunUntil(61.3);
  EXPECT_EQ(BackedUpCurrency(), 7);
}

TEST_F(SettingsTest, TheGameOpensTheStoreAndSavesWhenItLosesFocus) {
  {
    Launch earlier(dir);
    earlier.saver.Set("Currency", 12);
    ASSERT_TRUE(earlier.saver.Save());
  }
  HeadlessBackend device({.dataDirectory = dir});
  GameApp game(device, device, {});
  EXPECT_TRUE(game.GetSaver().IsOpen());  // opened when the settings came up
  EXPECT_EQ(game.GetSaver().GetInt("Currency"), 12);
  game.GetSaver().Set("Currency", 13);
  device.SetFocused(false);
  game.RunFrame();
  EXPECT_EQ(Launch(dir).saver.GetInt("Currency"), 13);
}

}  // namespace
}  // namespace kv
