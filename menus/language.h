// Which language the game's texts are in, chosen from the language the
// device reports. The app chooses once at start and keeps the result as its
// language and supported flag (a first launch in an unsupported language
// skips the tutorial match); the texts (menus/loc.h) load that language's file.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace kv {

// The languages the game ships texts for; each has its folder
// assets/Localization/<Language>/.
inline constexpr std::array<std::string_view, 4> kSupportedLanguages = {"English", "Spanish", "French",
                                                                       "Chinese"};

struct LanguageChoice {
  std::string language;  // the folder the texts come from
  bool supported = false;  // the device's own language is one of the game's
};

// Whether the list offers traditional Chinese (this game's does not).
bool SupportsTraditionalChinese(std::span<const std::string_view> supported = kSupportedLanguages);

// The language for a device that reports `systemLanguage` (the language's
// English name, "Unknown" when the platform cannot tell). A language the
// game lacks gives English, not supported; an unknown one English, counted
// as supported (the player is not taken for a foreign speaker).
// `chineseTraditional`: the platform reported traditional Chinese; with no
// traditional texts such a device gets English. "ChineseSimplified" and
// "ChineseTraditional" are read as Chinese (the second with the traditional
// report). Names are matched without regard to case.
LanguageChoice ChooseLanguage(std::string_view systemLanguage, bool chineseTraditional = false,
                              std::span<const std::string_view> supported = kSupportedLanguages);

}  // namespace kv
