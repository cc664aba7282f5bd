/*
 * Reduces text to the characters a given kind of input allows and, for names, also sets the case
 * of the letters. Filters that change anything decode the UTF-8 text to code points, work on those
 * and encode the result, so a multi-byte letter is kept or dropped whole. The simpler ones hand a
 * character test to KeepOnly, while the name filters start from NameCharacters and differ in what
 * they do with case and spaces. Nothing is stored between calls.
 */
#include "menus/name_filters.h"

#include "menus/utf8.h"

namespace kv {

namespace {

bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

template <class Keep>
std::u32string KeepOnly(std::u32string_view text, Keep keep) {
  std::u32string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (keep(c)) out.push_back(c);
  }
  return out;
}

template <class Keep>
std::string KeepOnly(const std::string& text, Keep keep) {
  // The decoded string is a temporary that lives until the end of this full expression, so the
  // view into it stays valid while KeepOnly copies from it.
  return EncodeUtf8(KeepOnly(std::u32string_view(DecodeUtf8(text)), keep));
}

bool IsNameCharacter(char32_t c) { return IsWordCharacter(c) || c == U'.' || c == U'_' || c == U' '; }

// Word characters, "_", "." and spaces; no two spaces in a row; one leading
// space gone. The part of the name filters that does not touch case.
std::u32string NameCharacters(const std::string& text) {
  // Unwanted characters go first, so that spaces they stood between count as neighbours: "a - b"
  // becomes "a", two spaces, "b", and then "a b".
  std::u32string kept = KeepOnly(std::u32string_view(DecodeUtf8(text)), IsNameCharacter);
  std::u32string out;
  out.reserve(kept.size());
  for (char32_t c : kept) {
    if (c == U' ' && !out.empty() && out.back() == U' ') continue;
    out.push_back(c);
  }
  // Runs are already down to one space, so a single erase clears the front. A space at the end
  // stays.
  if (!out.empty() && out.front() == U' ') out.erase(0, 1);
  return out;
}

}  // namespace

bool IsWordCharacter(char32_t c) {
  if (IsAsciiLetter(c) || IsAsciiDigit(c) || c == U'_') return true;
  if (c < 0x80) return false;
  struct Range {
    char32_t from, to;
  };
  // Letters, digits and combining marks of the scripts, by block; the
  // punctuation and symbols inside the early blocks are left out.
  static constexpr Range kRanges[] = {
      {0x00AA, 0x00AA}, {0x00B5, 0x00B5}, {0x00BA, 0x00BA}, {0x00C0, 0x00D6}, {0x00D8, 0x00F6},
      {0x00F8, 0x02AF}, {0x0300, 0x036F}, {0x0370, 0x0373}, {0x0376, 0x037D}, {0x0386, 0x0386},
      {0x0388, 0x03FF}, {0x0400, 0x0481}, {0x0483, 0x052F}, {0x0531, 0x0556}, {0x0561, 0x0587},
      {0x0591, 0x05BD}, {0x05C1, 0x05C2}, {0x05D0, 0x05EA}, {0x0610, 0x061A}, {0x0620, 0x0669},
      {0x066E, 0x06D3}, {0x06D5, 0x06DC}, {0x06DF, 0x06FC}, {0x0900, 0x0963}, {0x0966, 0x096F},
      {0x0971, 0x0DFF}, {0x0E01, 0x0E3A}, {0x0E40, 0x0E4E}, {0x0E50, 0x0E59}, {0x10A0, 0x10FF},
      {0x1100, 0x11FF}, {0x1E00, 0x1FBC}, {0x1FC2, 0x1FCC}, {0x1FD0, 0x1FDB}, {0x1FE0, 0x1FEC},
      {0x1FF2, 0x1FFC}, {0x3041, 0x3096}, {0x3099, 0x309A}, {0x309D, 0x309F}, {0x30A1, 0x30FA},
      {0x30FC, 0x30FF}, {0x3105, 0x312F}, {0x3131, 0x318E}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
      {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFF10, 0xFF19}, {0xFF21, 0xFF3A}, {0xFF3F, 0xFF3F},
      {0xFF41, 0xFF5A}, {0xFF66, 0xFF9F}, {0x20000, 0x2FFFF},
  };
  // The search stops at the first range that begins above c, so the table must stay sorted and
  // free of overlaps. For 0x00D7, the range ending at 0x00D6 is passed, the next begins at 0x00D8,
  // and the answer is false.
  for (const Range& r : kRanges) {
    if (c < r.from) return false;
    if (c <= r.to) return true;
  }
  return false;
}

// ASCII letters only: "Añb 7" gives "Ab".
std::string KeyboardLet(const std::string& text) { return KeepOnly(text, IsAsciiLetter); }

std::string KeyboardLetNum(const std::string& text) {
  return KeepOnly(text, [](char32_t c) { return IsAsciiLetter(c) || IsAsciiDigit(c); });
}

std::string KeyboardLetNumSpace(const std::string& text) {
  return KeepOnly(text, [](char32_t c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == U' '; });
}

// Unlike the two filters above, this keeps letters of other scripts, "." and "_", but no spaces:
// "Añb 7." gives "Añb7.".
std::string KeyboardLetNumUnd(const std::string& text) {
  return KeepOnly(text, [](char32_t c) { return IsWordCharacter(c) || c == U'.' || c == U'_'; });
}

std::string KeyboardEmail(const std::string& text) { return text; }
std::string KeyboardAnything(const std::string& text) { return text; }

// Only a space starts a new word, a dot does not: "rED fox.CUB" gives "Red Fox.cub".
std::string KeyboardName(const std::string& text) {
  std::u32string name = NameCharacters(text);
  bool wordStart = true;
  for (char32_t& c : name) {
    c = wordStart ? ui::UpperCase(c) : ui::LowerCase(c);
    wordStart = c == U' ';
  }
  return EncodeUtf8(name);
}

// With the spaces gone the text counts as one word, so just its first character is raised: "red
// fox" gives "Redfox".
std::string KeyboardNameNoSpaces(const std::string& text) {
  std::u32string name = KeepOnly(std::u32string_view(NameCharacters(text)), [](char32_t c) { return c != U' '; });
  for (std::size_t i = 0; i < name.size(); ++i) name[i] = i == 0 ? ui::UpperCase(name[i]) : ui::LowerCase(name[i]);
  return EncodeUtf8(name);
}

std::string KeyboardNameNoCapRules(const std::string& text) { return EncodeUtf8(NameCharacters(text)); }

}  // namespace kv
