/*
 * Reduces the device's report to one language name plus a traditional-Chinese flag, looks that
 * name up in the supported list without regard to case, and falls back to English when nothing
 * matches.
 */
#include "menus/language.h"

#include <algorithm>

#include "menus/utf8.h"

namespace kv {

namespace {

bool SameName(std::string_view a, std::string_view b) { return ToLower(a) == ToLower(b); }

const std::string_view* Find(std::span<const std::string_view> list, std::string_view name) {
  auto it = std::find_if(list.begin(), list.end(), [&](std::string_view s) { return SameName(s, name); });
  // Points into the caller's list, so it is valid only while that list's storage is.
  return it == list.end() ? nullptr : &*it;
}

}  // namespace

bool SupportsTraditionalChinese(std::span<const std::string_view> supported) {
  return Find(supported, "ChineseTraditional") != nullptr;
}

LanguageChoice ChooseLanguage(std::string_view systemLanguage, bool chineseTraditional,
                              std::span<const std::string_view> supported) {
  // Platforms name Chinese in more than one way; the script is what the
  // traditional report carries.
  if (SameName(systemLanguage, "ChineseSimplified")) {
    // The flag stays as passed: "ChineseSimplified" reported with it set still takes the
    // traditional branch below.
    systemLanguage = "Chinese";
  } else if (SameName(systemLanguage, "ChineseTraditional")) {
    systemLanguage = "Chinese";
    chineseTraditional = true;
  }

  LanguageChoice choice;
  if (const std::string_view* offered = Find(supported, systemLanguage)) {
    if (SameName(*offered, "Chinese") && chineseTraditional) {
      if (SupportsTraditionalChinese(supported)) {
        choice = {"ChineseTraditional", true};
      } else {
        choice = {"English", false};
      }
    } else {
      // Keeps the list's spelling, not the device's: "french" gives "French", matching the folder
      // name.
      choice = {std::string(*offered), true};
    }
  }
  if (SameName(systemLanguage, "Unknown")) choice.supported = true;
  // Still empty when the lookup failed, "Unknown" included.
  if (choice.language.empty()) choice.language = "English";
  return choice;
}

}  // namespace kv
