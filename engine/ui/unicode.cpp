/*
 * Converts between UTF-8 and code points, maps letters between cases by fixed ranges, and tells
 * which characters allow a line break without a space. Decoding, counting, cutting and
 * upper-casing a string all step through ReadCodePoint, so they agree on what one character is,
 * malformed input included. Encoding goes through AppendUtf8. Both put U+FFFD in place of values
 * that are not characters.
 */
#include "engine/ui/unicode.h"

namespace kv::ui {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Reads one code point at `i` and moves `i` past it.
char32_t ReadCodePoint(std::string_view s, std::size_t& i) {
  // Unsigned, because a plain char may be negative from 0x80 up, which would upset the comparisons
  // and shifts below.
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char lead = byte(i);
  int extra;
  char32_t cp;
  char32_t min;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
    // The smallest value that needs two bytes: C0 80 decodes to 0 and is turned down by the check
    // at the end.
    min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
    min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
    min = 0x10000;
  } else {
    // A stray continuation byte, or 0xF8 and up: one byte is still used, so the callers' loops
    // move on.
    ++i;
    return kReplacement;
  }
  std::size_t k = i + 1;
  for (int n = 0; n < extra; ++n, ++k) {
    if (k >= s.size() || (byte(k) & 0xC0) != 0x80) {
      // A cut sequence: skip what was read, keep the next byte for later.
      i = k;
      // E2 41 gives the replacement here, then 'A' on the next call.
      return kReplacement;
    }
    // Six bits per following byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (byte(k) & 0x3F);
  }
  i = k;
  // Overlong forms, surrogates and values past Unicode are not characters.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}
}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  // Each code point uses at least one byte, so this is enough room.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) out.push_back(ReadCodePoint(utf8, i));
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // For example 0xE9 becomes C3 A9.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

std::size_t CodePointCount(std::string_view utf8) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size(); ++n) ReadCodePoint(utf8, i);
  return n;
}

// Cuts the original bytes at a character boundary without encoding them again, so malformed bytes
// stay as they are. A count past the end gives the whole text.
std::string FirstCodePoints(std::string_view utf8, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < count && i < utf8.size(); ++n) ReadCodePoint(utf8, i);
  return std::string(utf8.substr(0, i));
}

char32_t UpperCase(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c < 0xB5) return c;
  if (c == 0xB5) return 0x39C;                                       // micro sign
  // 0xF7 is the division sign, which sits among the letters.
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;         // à..þ
  if (c == 0xFF) return 0x178;                                       // ÿ
  // Latin Extended-A: pairs of capital and small letter.
  if (c == 0x131) return 'I';  // dotless i
  // Small letters are odd here: 0x101 gives 0x100. Dotless i has to be caught before, or it would
  // become 0x130.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? c - 1 : c;
  // In these runs the small letters are even: 0x13A gives 0x139.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
  if (c == 0x17F) return 'S';
  // Greek.
  if (c == 0x3C2) return 0x3A3;                                      // final sigma
  // Final sigma went first because 0x3C2 - 32 is 0x3A2, which is no letter.
  if (c >= 0x3B1 && c <= 0x3CB) return c - 32;
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 37;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 63;
  // Cyrillic.
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

char32_t LowerCase(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  if (c <= 0xDE && c != 0xD7) return c + 32;                        // À..Þ
  if (c == 0x178) return 0xFF;                                       // Ÿ
  if (c == 0x130) return 'i';  // dotted capital I
  // Latin Extended-A: pairs of capital and small letter.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
  // Capitals are odd here, so 0x139 becomes 0x13A.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
  // Greek.
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 63;
  // Cyrillic.
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

// The result can outgrow the reserved size, as one malformed byte becomes the three bytes of
// U+FFFD.
std::string UpperCase(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) AppendUtf8(out, UpperCase(ReadCodePoint(utf8, i)));
  return out;
}

// The ranges take in whole blocks, so punctuation such as 0x3002 counts too.
bool BreaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) ||   // CJK radicals, kana, unified ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||   // Hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
         (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
         (c >= 0x20000 && c <= 0x3FFFF);   // ideograph extensions
}

}  // namespace kv::ui
