// The language the texts are in, from the language the device reports.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/headless/headless_backend.h"
#include "startup/game_app.h"
#include "menus/language.h"

namespace kv {
namespace {

// Checks how the language name a device reports becomes the language of the texts. The first two
// tests call ChooseLanguage directly, with the default list of languages and with one passed in.
// The last starts a whole GameApp on a headless backend and looks up a text, so the choice and the
// loading of the file are checked together.
TEST(LanguageTest, ChoosesASupportedLanguageOrEnglish) {
  struct Case {
    const char* system;
    bool traditional;
    const char* language;
    bool supported;
  };
  // The language and the supported flag are separate results: "Unknown" gives English and true,
  // while "German" gives English and false. Case does not matter, as "french" gives "French".
  for (const Case& c : {
           Case{"English", false, "English", true},
           Case{"Spanish", false, "Spanish", true},
           Case{"French", false, "French", true},
           Case{"Chinese", false, "Chinese", true},
           Case{"ChineseSimplified", false, "Chinese", true},
           Case{"german", false, "English", false},
           Case{"German", false, "English", false},
           Case{"Chinese", true, "English", false},
           Case{"ChineseTraditional", false, "English", false},
           Case{"Unknown", false, "English", true},
           Case{"", false, "English", false},
           Case{"french", false, "French", true},
       }) {
    LanguageChoice choice = ChooseLanguage(c.system, c.traditional);
    EXPECT_EQ(choice.language, c.language) << c.system;
    EXPECT_EQ(choice.supported, c.supported) << c.system;
  }
  EXPECT_FALSE(SupportsTraditionalChinese());
}

// With ChineseTraditional in the list, "Chinese" with the traditional flag gives that language,
// where the default list falls back to English.
TEST(LanguageTest, TraditionalChineseNeedsItsOwnTexts) {
  constexpr std::array<std::string_view, 3> withTraditional = {"English", "Chinese", "ChineseTraditional"};
  EXPECT_TRUE(SupportsTraditionalChinese(withTraditional));
  LanguageChoice choice = ChooseLanguage("Chinese", true, withTraditional);
  EXPECT_EQ(choice.language, "ChineseTraditional");
  EXPECT_TRUE(choice.supported);
}

TEST(LanguageTest, TheAppStartsWithTheTextsOfTheDevicesLanguage) {
  const std::filesystem::path assets = std::filesystem::path(KICKVALE_SOURCE_DIR) / "assets";
  struct Case {
    const char* system;
    const char* language;
    bool supported;
    const char* quit;
  };
  for (const Case& c : {Case{"French", "French", true, "Quitter"}, Case{"Chinese", "Chinese", true, "退出"},
                        Case{"German", "English", false, "Quit"}}) {
    HeadlessBackend backend({.language = c.system, .dataDirectory = {}});
    GameApp app(backend, backend, {.assetsDirectory = assets});
    EXPECT_EQ(app.Language(), c.language);
    EXPECT_EQ(app.SupportedLanguage(), c.supported);
    // L gives back the key when it is missing, so "Quitter" and "退出" prove that a file was read.
    EXPECT_EQ(app.GetLoc().L("Quit"), c.quit) << c.system;
  }
}

}  // namespace
}  // namespace kv
