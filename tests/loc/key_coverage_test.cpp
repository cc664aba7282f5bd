// Every text key the game looks up is in every language file, and the
// language files hold the same keys.
//
// The keys come from the code and the UI data, never from a list kept by
// hand:
//   - game code (match/ career/ online/ storage/ startup/ menus/ content/):
//     every call L( whose first argument is a string literal, on any object
//     (loc.L("Quit"), GetLoc().L("Resume", name), Loc::L("Yes")), and the
//     keys named in a comment  // loc-keys: "Tutorial0" "Tutorial1"  for
//     keys the code builds at run time;
//   - UI data (assets/ui/): every key in double quotes inside a text, as the
//     UI-file reader builds it (a template's rows with their own texts) and
//     the menus translate it when they register the tree.
// Lookups of whether a key exists (ContainsL) are not uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/ui_file.h"
#include "engine/files.h"
#include "menus/language.h"
#include "menus/loc.h"
#include "menus/utf8.h"

namespace kv {
namespace {

const std::filesystem::path kSource = KICKVALE_SOURCE_DIR;

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::size_t SkipSpaces(std::string_view s, std::size_t i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  return i;
}

// The keys a C++ source looks up, in the call forms above.
std::vector<std::string> KeysInCode(std::string_view source) {
  std::vector<std::string> keys;
  for (std::size_t i = source.find('L'); i != std::string_view::npos; i = source.find('L', i + 1)) {
    if (i > 0 && IsNameCharacter(source[i - 1])) continue;
    std::size_t j = SkipSpaces(source, i + 1);
    if (j >= source.size() || source[j] != '(') continue;
    j = SkipSpaces(source, j + 1);
    if (j >= source.size() || source[j] != '"') continue;
    std::size_t end = source.find('"', j + 1);
    if (end == std::string_view::npos) continue;
    keys.emplace_back(source.substr(j + 1, end - j - 1));
  }
  const std::string_view marker = "loc-keys:";
  for (std::size_t i = source.find(marker); i != std::string_view::npos; i = source.find(marker, i + 1)) {
    std::size_t lineEnd = source.find('\n', i);
    std::string_view rest = source.substr(i + marker.size(), lineEnd == std::string_view::npos
                                                                 ? std::string_view::npos
                                                                 : lineEnd - i - marker.size());
    for (std::string& key : QuotedKeys(rest)) keys.push_back(std::move(key));
  }
  return keys;
}

// The texts' keys of the elements as the reader builds them: a template's
// rows put their own texts in (a row's "\"@\"" is no key; its values are).
void KeysInUiData(const std::vector<UiElementDesc>& elements, std::vector<std::string>& keys) {
  for (const UiElementDesc& e : elements) {
    auto add = [&](const std::string& text) {
      for (std::string& key : QuotedKeys(text)) keys.push_back(std::move(key));
    };
    if (e.text) add(e.text->text);
    if (e.inputField) add(e.inputField->text);
    KeysInUiData(e.children, keys);
  }
}

// Where each key in use was found: key (lower case) to its first place.
using Uses = std::map<std::string, std::string>;

void AddUses(Uses& uses, const std::vector<std::string>& keys, const std::string& where) {
  for (const std::string& key : keys) uses.emplace(ToLower(key), where + " (\"" + key + "\")");
}

Uses KeysInUse(std::vector<std::string>& problems) {
  Uses uses;
  for (const char* folder : {"match", "career", "online", "storage", "startup", "menus", "content"}) {
    std::filesystem::path dir = kSource / folder;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      AddUses(uses, KeysInCode(ReadFile(entry.path()).value_or("")),
              std::filesystem::relative(entry.path(), kSource).string());
    }
  }
  std::filesystem::path ui = kSource / "assets" / "ui";
  if (std::filesystem::is_directory(ui)) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ui)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      const std::string where = std::filesystem::relative(entry.path(), kSource).string();
      std::optional<UiDocument> data = ParseUiFile(ReadFile(entry.path()).value_or(""), where, problems);
      if (!data) continue;
      std::vector<std::string> keys;
      KeysInUiData(data->elements, keys);
      AddUses(uses, keys, where);
    }
  }
  return uses;
}

struct LanguageFile {
  std::string name;
  std::map<std::string, LanguageEntry> entries;  // by lower-cased key
};

// Reads one language file and reports what would be a mistake in our own
// files: a repeated key (the loader keeps the first, the second is lost),
// an empty text, a line whose text was cut by a quote inside it.
LanguageFile ReadLanguageFile(const std::string& language, std::vector<std::string>& problems) {
  LanguageFile file{language, {}};
  const std::filesystem::path path = kSource / "assets" / "Localization" / language / (language + ".txt");
  const std::string where = "assets/Localization/" + language + "/" + language + ".txt";
  std::optional<std::string> text = ReadFile(path);
  if (!text) {
    problems.push_back(where + ": missing");
    return file;
  }
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start <= text->size();) {
    std::size_t end = text->find('\n', start);
    lines.push_back(std::string_view(*text).substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (LanguageEntry& entry : ParseLanguageFile(*text)) {
    const std::string at = where + ":" + std::to_string(entry.line) + ": ";
    std::string_view line = lines[static_cast<std::size_t>(entry.line - 1)];
    std::size_t quotes = std::count(line.begin(), line.end(), '"');
    if (quotes != 4) problems.push_back(at + "the line has " + std::to_string(quotes) + " double quotes, not 4");
    if (entry.value.empty()) problems.push_back(at + "empty text for \"" + entry.key + "\"");
    std::string key = ToLower(entry.key);
    if (file.entries.count(key) != 0) {
      problems.push_back(at + "\"" + entry.key + "\" repeats line " + std::to_string(file.entries[key].line));
      continue;
    }
    file.entries.emplace(std::move(key), std::move(entry));
  }
  return file;
}

std::multiset<std::string> Markers(const std::string& text) {
  std::multiset<std::string> markers;
  for (const char* marker : {"_XXX_", "_YYY_", "_ZZZ_"}) {
    for (std::size_t i = text.find(marker); i != std::string::npos; i = text.find(marker, i + 1)) {
      markers.insert(marker);
    }
  }
  return markers;
}

std::string Report(const std::vector<std::string>& problems) {
  std::string report;
  for (const std::string& p : problems) report += "\n  " + p;
  return report;
}

TEST(KeyCoverageTest, TheScannerFindsEveryCallFormAndNothingElse) {
  const std::string code = R"(
    a = loc.L("Quit");
    b = GetLoc().L( "Resume", name);
    c = Loc::L("TRY AGAIN");
    d = loc_->L
        ("Yes");
    // loc-keys: "Tutorial0" "Tutorial1"
    e = L("Wind", FormatInt(3));
    if (loc.ContainsL("Optional")) {}
    f = DL("NotALookup");
    g = L(variable);
    h = URL("nope");
  )";
  EXPECT_EQ(KeysInCode(code), (std::vector<std::string>{"Quit", "Resume", "TRY AGAIN", "Yes", "Wind", "Tutorial0",
                                                         "Tutorial1"}));

  std::vector<std::string> keys, problems;
  std::optional<UiDocument> doc = ParseUiFile(R"({"elements": [{"name": "Popup", "children": [
      {"name": "PopupText", "text": {"text": "\"QuitWarning\""}},
      {"name": "Label", "text": {"text": "Tap \"Resume\" or \"Quit\" \"unpaired"}},
      {"name": "Row#", "repeat": {"count": 2, "values": {"@": ["Yes", "No"]}}, "text": {"text": "\"@\""}},
      {"name": "Plain", "text": {"text": "no keys", "size": 24}}]}]})",
                                              "t", problems);
  ASSERT_TRUE(doc);
  EXPECT_TRUE(problems.empty());
  KeysInUiData(doc->elements, keys);
  EXPECT_EQ(keys, (std::vector<std::string>{"QuitWarning", "Resume", "Quit", "Yes", "No"}));
}

TEST(KeyCoverageTest, TheLanguageFilesAreCleanAndHoldTheSameKeys) {
  std::vector<std::string> problems;
  std::vector<LanguageFile> files;
  for (std::string_view language : kSupportedLanguages) files.push_back(ReadLanguageFile(std::string(language), problems));
  const LanguageFile& english = files.front();
  ASSERT_EQ(english.name, "English");
  EXPECT_FALSE(english.entries.empty());
  for (const LanguageFile& file : files) {
    if (&file == &english) continue;
    for (const auto& [key, entry] : english.entries) {
      auto it = file.entries.find(key);
      if (it == file.entries.end()) {
        problems.push_back(file.name + " lacks \"" + entry.key + "\"");
      } else if (Markers(it->second.value) != Markers(entry.value)) {
        problems.push_back(file.name + " \"" + entry.key + "\" has other _XXX_/_YYY_/_ZZZ_ markers than English");
      }
    }
    for (const auto& [key, entry] : file.entries) {
      if (english.entries.count(key) == 0) problems.push_back(file.name + " has \"" + entry.key + "\", English not");
    }
  }
  EXPECT_TRUE(problems.empty()) << Report(problems);
}

TEST(KeyCoverageTest, EveryKeyInUseIsInEveryLanguageFile) {
  std::vector<std::string> problems;
  Uses uses = KeysInUse(problems);
  for (std::string_view language : kSupportedLanguages) {
    std::vector<std::string> ignored;  // the file's own mistakes are the test above
    LanguageFile file = ReadLanguageFile(std::string(language), ignored);
    for (const auto& [key, where] : uses) {
      if (file.entries.count(key) == 0) problems.push_back(file.name + " lacks the key used at " + where);
    }
  }
  EXPECT_TRUE(problems.empty()) << Report(problems);
}

}  // namespace
}  // namespace kv
