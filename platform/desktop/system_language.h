// The system language a desktop reports: from the locale of the
// environment (LC_ALL, then LC_MESSAGES, then LANG), as the English name the
// game's language folders use. A flag can override it.
#pragma once

#include <string>
#include <string_view>

namespace kv {

// "de_DE.UTF-8" → "German", "zh_TW" → "ChineseTraditional", "pt" →
// "Portuguese"; "C", "POSIX", empty or unknown → "Unknown".
std::string LanguageFromLocale(std::string_view locale);
std::string SystemLanguageFromEnvironment();

}  // namespace kv
