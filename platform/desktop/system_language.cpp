/*
 * Turns a locale string into the language name the game uses. The environment variables are tried
 * in order, and the first non-empty one is lowercased, split into language and remainder, and
 * looked up in a table. Chinese is settled before the table, since there the remainder picks the
 * script.
 */
#include "platform/desktop/system_language.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace kv {

std::string LanguageFromLocale(std::string_view locale) {
  // "ll_CC.charset@modifier": the language, then the country.
  std::string lower;
  for (char c : locale) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view l = lower;
  std::string_view language = l.substr(0, l.find_first_of("_.@-"));
  // Skips the separator as well: "zh_TW.UTF-8" gives "zh" and "tw.utf-8". With no separator, the
  // remainder is empty.
  std::string_view rest = language.size() < l.size() ? l.substr(language.size() + 1) : std::string_view{};
  if (language == "zh") {
    // A script tag may come before the country, so "hant" is searched for anywhere, as in
    // "zh_Hant_HK"; plain "zh" counts as simplified.
    bool traditional = rest.starts_with("tw") || rest.starts_with("hk") || rest.starts_with("mo") ||
                       rest.find("hant") != std::string_view::npos;
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
  }
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"af", "Afrikaans"},  {"ar", "Arabic"},     {"eu", "Basque"},       {"be", "Belarusian"},
      {"bg", "Bulgarian"},  {"ca", "Catalan"},    {"cs", "Czech"},        {"da", "Danish"},
      {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},     {"fo", "Faroese"},
      {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},       {"el", "Greek"},
      {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},    {"id", "Indonesian"},
      {"it", "Italian"},    {"ja", "Japanese"},   {"ko", "Korean"},       {"lv", "Latvian"},
      {"lt", "Lithuanian"}, {"nb", "Norwegian"},  {"nn", "Norwegian"},    {"no", "Norwegian"},
      {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},     {"ru", "Russian"},
      {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
      {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},         {"tr", "Turkish"},
      {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
  };
  // Only whole codes match, so "c" and "posix" fall through to "Unknown".
  for (const auto& [code, name] : kNames)
    if (code == language) return std::string(name);
  return "Unknown";
}

std::string SystemLanguageFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset. The first non-empty one decides even if unrecognised:
    // LC_ALL=C gives "Unknown" whatever LANG holds.
    if (value && *value) return LanguageFromLocale(value);
  }
  return "Unknown";
}

}  // namespace kv
