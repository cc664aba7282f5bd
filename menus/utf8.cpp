/*
 * Converts between UTF-8 bytes and code points without losing input. Decoding takes one sequence
 * at a time and, where the bytes do not form one, turns a single byte into a stray value and tries
 * again at the next. Encoding undoes both cases; the case functions decode, map each code point
 * and encode again.
 */
#include "menus/utf8.h"

#include "engine/ui/unicode.h"

namespace kv {

namespace {

// Stray bytes (0x80 to 0xFF) decode to 0xDC80..0xDCFF: low surrogates, which
// valid UTF-8 never encodes.
constexpr char32_t kStrayBase = 0xDC00;

bool IsStray(char32_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

void Append(std::string& out, char32_t c) {
  if (IsStray(c)) {
    // The stray 0xDCC3 becomes the byte 0xC3 again.
    out.push_back(static_cast<char>(c - kStrayBase));
    return;
  }
  ui::AppendUtf8(out, c);
}

}  // namespace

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
    // The size test keeps the loop from reading past the end of a cut-off sequence.
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      // For C3 A9, c starts as 3 and (3 << 6) | 0x29 gives 0xE9.
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are
    // not UTF-8; taking them would break the exact round trip.
    valid = valid && c >= smallest && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    if (!valid) {
      out.push_back(kStrayBase + lead);
      // Only one byte is consumed, so a valid character right after a broken sequence is still
      // decoded.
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
