// The device a desktop reports: language, device id, DPI, opening
// addresses, vibration.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "engine/files.h"
#include "engine/log.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/desktop_opener.h"
#include "platform/desktop/device_id.h"
#include "platform/desktop/system_language.h"
#include "platform/temporary_directory.h"

namespace kv {
namespace {

// The encoding after "." and the modifier after "@" play no part. The country matters for Chinese:
// CN gives the simplified script, TW and HK the traditional one. C, POSIX, empty and unknown
// locales give "Unknown".
TEST(DesktopDeviceTest, TheLocaleGivesTheLanguageName) {
  struct Case {
    const char* locale;
    const char* language;
  };
  for (Case c : {Case{"en_US.UTF-8", "English"}, Case{"de_DE.UTF-8", "German"}, Case{"es", "Spanish"},
                 Case{"fr_CA@euro", "French"}, Case{"pt_BR", "Portuguese"}, Case{"zh_CN.UTF-8", "ChineseSimplified"},
                 Case{"zh_TW.UTF-8", "ChineseTraditional"}, Case{"zh_HK", "ChineseTraditional"},
                 Case{"nb_NO", "Norwegian"}, Case{"C", "Unknown"}, Case{"POSIX", "Unknown"},
                 Case{"C.UTF-8", "Unknown"}, Case{"", "Unknown"}, Case{"xx_YY", "Unknown"}}) {
    EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
  }
}

TEST(DesktopDeviceTest, TheDeviceIdIsStableAndHidesTheMachineId) {
  std::string id = DesktopDeviceId();
  EXPECT_EQ(id, DesktopDeviceId());
  ASSERT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  std::string machine = "0123456789abcdef0123456789abcdef";
  EXPECT_NE(DeviceIdFromMachineId(machine), machine);
  // Machine ids that differ in the last digit alone must still give different device ids.
  EXPECT_NE(DeviceIdFromMachineId(machine), DeviceIdFromMachineId("0123456789abcdef0123456789abcdee"));
}

TEST(DesktopDeviceTest, AHundredPointSwipeIsAQuarterOfTheWindowHeight) {
  // The game's swipe threshold: 100 points of a 163-dpi screen.
  for (int height : {540, 720, 1080}) {
    // DefaultDpi has to grow with the height for this share to hold: 23% of 720 is about 166
    // pixels, which needs about 270 dpi.
    float pixels = 100 * DefaultDpi(height) / 163;
    EXPECT_NEAR(pixels / static_cast<float>(height), 0.23f, 0.01f) << height;
  }
}

TEST(DesktopDeviceTest, OnlyWebMailAndTextAddressesAreOpened) {
  struct Case {
    const char* url;
    bool openable;
  };
  for (Case c : {Case{"https://example.test/app?id=1&x=a b", true}, Case{"http://example.test", true},
                 Case{"HTTPS://example.test", true}, Case{"mailto:?subject=Hi&body=Yo", true},
                 Case{"sms:?body=code%20123", true}, Case{"file:///etc/passwd", false},
                 Case{"-e https://example.test", false}, Case{"javascript:alert(1)", false},
                 Case{"https://", false}, Case{"example.test", false}, Case{"", false},
                 Case{"https://example.test/\nrm -rf /", false}}) {
    EXPECT_EQ(IsOpenableAddress(c.url), c.openable) << c.url;
  }
}

TEST(DesktopDeviceTest, TheOpenerGetsTheAddressAsOneArgumentUntouched) {
  TemporaryDirectory dir;
  std::filesystem::path script = dir.Path() / "opener";
  std::filesystem::path out = dir.Path() / "opened";
  {
    // The block closes the stream, so the script is complete and no longer open for writing when
    // it is run.
    std::ofstream f(script);
    // The script records how many arguments it got and the first of them, so "1|" plus the address
    // shows it arrived as one piece.
    f << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << "'\n";
  }
  ::chmod(script.c_str(), 0755);
  Log log;
  log.SetCapture(true);
  log.SetQuiet(true);
  DesktopOpener opener(script.string());
  // Shell-looking text stays text: no shell ever reads it.
  std::string url = "https://example.test/?q=a;touch $HOME/x&b='c' `id`";
  ASSERT_TRUE(opener.Open(url, log));
  // Open doesn't wait for the opener to finish, so the output is read after WaitAll.
  opener.WaitAll();
  EXPECT_EQ(ReadFile(out), "1|" + url);
  // Refused addresses start nothing and say why.
  std::filesystem::remove(out);
  EXPECT_FALSE(opener.Open("file:///etc/passwd", log));
  opener.WaitAll();
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_TRUE(log.Contains("Not opening the address", LogLevel::Warning));
  // An opener that is not there is an error line, not a crash.
  DesktopOpener missing((dir.Path() / "no-such-opener").string());
  EXPECT_FALSE(missing.Open("https://example.test", log));
  EXPECT_TRUE(log.Contains("Couldn't start", LogLevel::Error));
}

TEST(DesktopDeviceTest, TheWindowReportsItsDeviceAndVibratesIntoTheLog) {
  DesktopOptions options;
  options.width = 200;
  options.height = 100;
  // Lets the test run on a machine without a display.
  options.offscreenWhenNoDisplay = true;
  options.language = "French";
  options.dpi = 300;
  options.dataDirectory = "/tmp/kickvale-device-test";
  DesktopBackend backend(options);
  EXPECT_EQ(backend.SystemLanguage(), "French");
  EXPECT_EQ(backend.Screen().width, 200);
  EXPECT_EQ(backend.Screen().height, 100);
  EXPECT_FLOAT_EQ(backend.Screen().dpi, 300);
  EXPECT_EQ(backend.DataDirectory(), options.dataDirectory);
  EXPECT_EQ(backend.DeviceId(), DesktopDeviceId());
  // The log must be capturing before Vibrate, whose visible effect here is a log line.
  backend.GetLog().SetCapture(true);
  backend.GetLog().SetQuiet(true);
  backend.Vibrate();
  EXPECT_TRUE(backend.GetLog().Contains("Vibrate", LogLevel::Info));
}

TEST(DesktopDeviceTest, AWindowOfNoSizeIsRefused) {
  DesktopOptions options;
  // The height keeps its default, so a zero width alone makes the constructor throw.
  options.width = 0;
  EXPECT_THROW(DesktopBackend{options}, std::runtime_error);
}

}  // namespace
}  // namespace kv
