// The behaviour codes in old-UI element names, and where their pictures are.
#include <cmath>
#include <string>

#include "engine/text.h"
#include "menus/old_ui.h"

namespace kv {

namespace {

// Cuts at each separator and keeps empty fields, so "a,,b" gives "a", "" and "b", and an empty
// text gives one empty part. The result thus has at least one part, which lets callers read [0]
// unchecked. The parts are views into `text` and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// Infinity and NaN count as no number, so neither can reach a touch zone or a scroll range.
std::optional<float> Factor(std::string_view field) {
  auto value = ParseFloat(field);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::string Quote(std::string_view word) { return "\"" + std::string(word) + "\""; }

// "B,1.5,0.8" gives the zone (1.5, 0.8). Both factors must be numbers or neither is used, and
// fields after the third are ignored.
void ReadButton(std::string_view word, NameCodes& codes) {
  std::vector<std::string_view> fields = Split(word, ',');
  Vec2 zone{1, 1};
  if (fields.size() >= 3) {
    auto zx = Factor(fields[1]), zy = Factor(fields[2]);
    if (zx && zy) {
      zone = {*zx, *zy};
    } else {
      codes.problems.push_back("the button code " + Quote(word) + " has a zone factor that is not a number");
    }
  } else if (fields.size() == 2) {
    codes.problems.push_back("the button code " + Quote(word) + " has one zone factor; it needs two");
  }
  // "B" alone and any other word that begins with B is a plain button.
  if (!codes.button) codes.button = zone;
}

// "S,H,2" scrolls horizontally over two screen widths; a direction other than exactly "H", even
// "h", is vertical. A malformed code leaves `codes.scroll` unset, so a later good one can still
// fill it.
void ReadScroll(std::string_view word, NameCodes& codes) {
  std::vector<std::string_view> fields = Split(word, ',');
  if (fields.size() < 3) {
    codes.problems.push_back("the scroll code " + Quote(word) + " needs a direction and a range");
    return;
  }
  auto range = Factor(fields[2]);
  if (!range) {
    codes.problems.push_back("the scroll code " + Quote(word) + " has a range that is not a number");
    return;
  }
  if (!codes.scroll) codes.scroll = ScrollCode{fields[1] == "H", *range};
}

void ReadTexture(std::string_view word, NameCodes& codes) {
  // The length test comes first because a lone apostrophe also ends with one, and size() - 2 would
  // then wrap around. "''" is refused too, as it names nothing.
  if (word.size() < 3 || word.back() != '\'') {
    codes.problems.push_back("the picture code " + Quote(word) + " is not a name between two apostrophes");
    return;
  }
  if (!codes.texture) codes.texture = std::string(word.substr(1, word.size() - 2));
}

// The caller has already parsed `x` from the first field. "-1,1" gives (-1, 1), while "1" alone is
// reported and gives (1, 0).
void ReadAnchor(std::string_view word, int x, NameCodes& codes) {
  std::vector<std::string_view> fields = Split(word, ',');
  std::optional<int> y = fields.size() >= 2 ? ParseInt(fields[1]) : std::nullopt;
  if (!y) {
    codes.problems.push_back("the anchor code " + Quote(word) + " has no vertical anchor; it is 0");
  }
  if (!codes.anchor) codes.anchor = AnchorCode{x, y.value_or(0)};
}

}  // namespace

NameCodes ParseNameCodes(std::string_view fullName) {
  NameCodes codes;
  std::vector<std::string_view> words = Split(fullName, ' ');
  codes.plain = std::string(words[0]);
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::string_view word = words[i];
    // Two spaces in a row leave an empty word; skipping it also keeps word[0] below valid.
    if (word.empty()) continue;
    if (word[0] == 'B') {
      ReadButton(word, codes);
    } else if (word[0] == 'S') {
      ReadScroll(word, codes);
    } else if (word[0] == '\'') {
      // Words are cut at spaces before this, so a picture name cannot contain one: "'my pic'"
      // arrives as two words, and both are reported.
      ReadTexture(word, codes);
    } else if (auto x = ParseInt(Split(word, ',')[0])) {
      ReadAnchor(word, *x, codes);
    } else {
      codes.problems.push_back("the word " + Quote(word) + " is no name code");
    }
  }
  return codes;
}

std::optional<AnchorCode> TextAnchorCode(std::string_view fullName) {
  std::vector<std::string_view> words = Split(fullName, ' ');
  if (words.size() < 2) return std::nullopt;
  // The first integer stays x and each later one overwrites y: "Title -1,0,1" gives (-1, 1).
  std::optional<int> x, y;
  for (std::string_view field : Split(words[1], ',')) {
    auto value = ParseInt(field);
    if (!value) continue;
    if (!x) {
      x = value;
    } else {
      y = value;
    }
  }
  if (!x) return std::nullopt;
  return AnchorCode{*x, y.value_or(0)};
}

// For "play", "@2x~ipad" and "French" the order is Localization/French/play@2x~ipad,
// Localization/French/play@2x, ui/pictures/play@2x~ipad, ui/pictures/play@2x.
std::vector<std::string> PicturePaths(std::string_view name, std::string_view suffix, std::string_view language) {
  std::vector<std::string> suffixes{std::string(suffix)};
  if (suffix == "@2x~ipad") suffixes.emplace_back("@2x");
  std::vector<std::string> paths;
  if (language != "English") {
    for (const std::string& s : suffixes) {
      paths.push_back("Localization/" + std::string(language) + "/" + std::string(name) + s);
    }
  }
  for (const std::string& s : suffixes) paths.push_back(std::string(kOldUiPictures) + std::string(name) + s);
  return paths;
}

}  // namespace kv
