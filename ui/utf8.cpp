/*
 * Converts between UTF-8 bytes and code points, and changes the case of Latin, Greek and Cyrillic
 * letters. Bytes that aren't valid UTF-8 decode to reserved values that encode back to the same
 * bytes, so decoding and encoding returns any input unchanged. The case functions work between
 * those two steps, one code point for one.
 */
#include "ui/utf8.h"

namespace kv {

namespace {

// Stray bytes (0x80 to 0xFF) decode to 0xDC80..0xDCFF: low surrogates, which
// valid UTF-8 never encodes.
constexpr char32_t kStrayBase = 0xDC00;

// Starts at 0xDC80 because bytes below 0x80 are always plain characters, never stray.
bool IsStray(char32_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

void Append(std::string& out, char32_t c) {
  if (IsStray(c)) {
    out.push_back(static_cast<char>(c - kStrayBase));
    return;
  }
  // Must follow the stray test, whose range lies inside the surrogates. Other values that UTF-8
  // can't hold become the replacement character.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // U+8E22 becomes E8 B8 A2: the top 4 bits, then 6 and 6.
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

// In Latin Extended-A most letters come in pairs, capital first; in two
// runs the small letter comes first.
bool ExtendedACapitalIsEven(char32_t c) {
  // U+0100 is a capital and U+0101 its small letter. U+0138 and U+0149 are in neither run, as they
  // have no partner here.
  return (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
}
bool ExtendedACapitalIsOdd(char32_t c) {
  return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
}

}  // namespace

// Never fails: each byte ends up in a character or as a stray. There are never more code points
// than bytes, so the reserve is enough.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t c = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2, c = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, c = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, c = lead & 0x07, smallest = 0x10000;
    }
    // A length of 0 means the byte can't start a sequence. The end is checked before the loop
    // reads on, so a sequence cut off by the end of the text is invalid.
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are
    // not UTF-8; taking them would break the exact round trip.
    valid = valid && c >= smallest && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    if (!valid) {
      // Only the lead is used up; the next byte is tried afresh. E8 followed by 'a' gives 0xDCE8
      // and then 'a'.
      out.push_back(kStrayBase + lead);
      ++i;
      continue;
    }
    out.push_back(c);
    i += length;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t c : codePoints) Append(out, c);
  return out;
}

// Characters without a capital here come back unchanged, and so do strays. The single exceptions
// must come before the paired runs: dotless i lies inside the even run and would otherwise become
// U+0130.
char32_t UpperCase(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c < 0xB5) return c;
  // 0xF7 is the division sign, which sits among the small letters.
  if ((c >= 0xE0 && c <= 0xFE) && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c == 0x131) return 'I';  // dotless i
  if (c == 0x17F) return 'S';  // long s
  if (ExtendedACapitalIsEven(c)) return c & ~char32_t{1};
  if (ExtendedACapitalIsOdd(c)) return (c & 1) ? c : c - 1;
  // Greek
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 0x20;
  if (c == 0x3AC) return 0x386;
  // The accented Greek letters have offsets of their own: 0x3AD - 0x25 = 0x388.
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  // Cyrillic
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

// Not an exact inverse of UpperCase: final sigma goes up to 0x3A3, which comes down as the
// ordinary sigma 0x3C3.
char32_t LowerCase(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c < 0xC0) return c;
  if (c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c == 0x178) return 0xFF;
  if (c == 0x130) return 'i';  // dotted capital I
  if (ExtendedACapitalIsEven(c)) return c | 1;
  // Odd is the capital here, so 0x139 becomes 0x13A and 0x13A stays.
  if (ExtendedACapitalIsOdd(c)) return (c & 1) ? c + 1 : c;
  // Greek
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  // Cyrillic
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

// The byte length can change, as dotless i takes two bytes and 'I' one.
std::string ToUpper(std::string_view text) {
  std::u32string c = DecodeUtf8(text);
  for (char32_t& x : c) x = UpperCase(x);
  return EncodeUtf8(c);
}

std::string ToLower(std::string_view text) {
  std::u32string c = DecodeUtf8(text);
  for (char32_t& x : c) x = LowerCase(x);
  return EncodeUtf8(c);
}

}  // namespace kv
