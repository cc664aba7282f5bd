/*
 * Turns the store's table into the save file's two lines and back. BuildSaveFile scrambles keys,
 * escapes values and computes the verification number; ParseSaveFile splits the line, computes the
 * number again and keeps the table only if it matches. Both take the sum from values as written,
 * before any unescaping, and count through Decode, so the two directions must change together.
 */
#include "storage/save_format.h"

#include <cctype>
#include <string>

#include "engine/text.h"

namespace kv {

namespace {

constexpr int kFirstScrambled = 32;
constexpr int kLastScrambled = 125;
constexpr int kScrambledCodes = kLastScrambled - kFirstScrambled + 1;  // 94

struct CodePoint {
  std::uint32_t value;
  std::size_t bytes;
};

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// One code point of UTF-8 at the start of `s` (not empty). A broken
// sequence gives U+FFFD for its first byte alone, so every byte is read
// exactly once and nothing past the end is touched.
CodePoint Decode(std::string_view s) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = at(0);
  if (c < 0x80) return {c, 1};
  std::size_t n = 0;
  std::uint32_t cp = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // Bytes 0x80 to 0xC1 cannot start a valid sequence and fall through to the replacement code.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, cp = c & 0x0F;
    if (c == 0xE0) low = 0xA0;   // no overlong forms
    if (c == 0xED) high = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, cp = c & 0x07;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return {0xFFFD, 1};
  }
  // The size test comes first, so the second byte is read only if it exists.
  if (s.size() < n || at(1) < low || at(1) > high) return {0xFFFD, 1};
  for (std::size_t i = 1; i < n; ++i) {
    if (!Continuation(at(i))) return {0xFFFD, 1};
    // Each further byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
    cp = (cp << 6) | (at(i) & 0x3F);
  }
  return {cp, n};
}

// A negative `by` undoes a positive one. Bytes outside 32..125 pass unchanged, which leaves
// multi-byte characters whole and the key's length as it was.
std::string Rotate(std::string_view key, int by) {
  std::string out(key);
  for (char& ch : out) {
    int c = static_cast<unsigned char>(ch);
    if (c < kFirstScrambled || c > kLastScrambled) continue;
    int r = (c - kFirstScrambled + by) % kScrambledCodes;
    // The remainder keeps the sign of a negative number. Undoing a turn of 39 on '*' (42) gives 10
    // - 39 = -29, then 65, which is 'a'.
    if (r < 0) r += kScrambledCodes;
    ch = static_cast<char>(kFirstScrambled + r);
  }
  return out;
}

// The search resumes behind each hit in the source, so inserted text is not searched again. `from`
// must not be empty, or the loop would never advance.
std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t hit; (hit = text.find(from, start)) != std::string_view::npos; start = hit + from.size()) {
    out.append(text.substr(start, hit - start));
    out.append(to);
  }
  out.append(text.substr(start));
  return out;
}

std::uint32_t StoreKeySum() {
  std::uint32_t sum = 0;
  for (char c : kStoreKey) sum += static_cast<unsigned char>(c);
  return sum;
}

std::string_view TrimSpace(std::string_view s) {
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::uint32_t Utf16Length(std::string_view utf8) {
  std::uint32_t units = 0;
  while (!utf8.empty()) {
    CodePoint cp = Decode(utf8);
    units += cp.value > 0xFFFF ? 2 : 1;
    utf8.remove_prefix(cp.bytes);
  }
  return units;
}

std::uint32_t FirstUtf16Unit(std::string_view utf8) {
  if (utf8.empty()) return 0;
  std::uint32_t cp = Decode(utf8).value;
  // Above U+FFFF this is the high surrogate: U+1F600 gives 0xD83D.
  return cp > 0xFFFF ? 0xD800 + ((cp - 0x10000) >> 10) : cp;
}

// For "ab" the turn is 2 + 37 = 39, giving "*+". The key ":" turns by 38 onto the grave accent,
// 96, and is written as code 30 so that it cannot split the line.
std::string ScrambleKey(std::string_view key) {
  std::string out = Rotate(key, static_cast<int>(Utf16Length(key) % kScrambledCodes) + kKeyShift);
  for (char& c : out) {
    if (c == kChunkSeparator) c = kScrambledGrave;
  }
  return out;
}

std::string UnscrambleKey(std::string_view scrambled) {
  std::string key(scrambled);
  for (char& c : key) {
    // Must come before the rotation, which skips code 30. The swap is byte for byte, so the length
    // still gives the turn used for writing.
    if (c == kScrambledGrave) c = kChunkSeparator;
  }
  return Rotate(key, -(static_cast<int>(Utf16Length(key) % kScrambledCodes) + kKeyShift));
}

std::string WrittenValue(std::string_view value) {
  if (value.find('\n') != std::string_view::npos) return "0";
  return Replace(value, std::string_view(&kChunkSeparator, 1), kGraveEscape);
}

std::int32_t VerificationNumber(std::uint32_t keySum, std::uint32_t pairs, std::uint32_t lineLength) {
  // Unsigned arithmetic wraps as 32-bit two's complement does; the result
  // is read back as signed.
  std::uint32_t v = kVerifyA * keySum + (kVerifyB * pairs + kVerifyC) * (lineLength + kVerifyD) + kVerifyE;
  return static_cast<std::int32_t>(v);
}

SaveFileLines BuildSaveFile(const SaveTable& table) {
  std::uint32_t sum = StoreKeySum();
  std::uint32_t pairs = 0;
  std::string line;
  for (const auto& [key, value] : table) {
    // Writing it would also make the file unreadable, since ParseSaveFile refuses an empty value.
    if (value.empty()) continue;  // absent: never written
    if (pairs > 0) line += kChunkSeparator;
    line += ScrambleKey(key);
    line += kChunkSeparator;
    std::string written = WrittenValue(value);
    // A value that starts with a grave accent counts as '-', the first character of its escape.
    sum += FirstUtf16Unit(written);
    line += written;
    ++pairs;
  }
  std::int32_t v = VerificationNumber(sum, pairs, Utf16Length(line));
  return {FormatInt(v), std::move(line)};
}

ParsedSaveFile ParseSaveFile(std::string_view text) {
  ParsedSaveFile result;
  std::size_t firstEnd = text.find('\n');
  std::optional<int> expected = ParseInt(TrimSpace(text.substr(0, firstEnd)));
  if (!expected) {
    result.status = SaveFileStatus::DamagedFirstLine;
    return result;
  }
  // An empty second line with its newline passes: that is how an empty table is saved.
  if (firstEnd == std::string_view::npos || firstEnd + 1 == text.size()) {
    result.status = SaveFileStatus::Unreadable;  // no second line
    return result;
  }
  std::string_view rest = text.substr(firstEnd + 1);
  std::string_view line = rest.substr(0, rest.find('\n'));

  std::uint32_t sum = StoreKeySum();
  std::uint32_t chunks = 0;
  std::string_view key;
  std::size_t start = 0;
  while (true) {
    std::size_t end = line.find(kChunkSeparator, start);
    std::string_view chunk = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Even chunks are keys, odd ones values; the key waits here for its value.
    if (chunks % 2 == 0) {
      key = chunk;
    } else {
      if (chunk.empty()) {
        result.status = SaveFileStatus::Unreadable;
        result.table.clear();
        return result;
      }
      sum += FirstUtf16Unit(chunk);
      // If a key occurs twice the later value stays, though both pairs count in the check.
      result.table[UnscrambleKey(key)] = Replace(chunk, kGraveEscape, std::string_view(&kChunkSeparator, 1));
    }
    ++chunks;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // An odd last chunk (a key without a value) is not a pair.
  if (VerificationNumber(sum, chunks / 2, Utf16Length(line)) != *expected) {
    result.status = SaveFileStatus::FailedVerification;
    result.table.clear();
    return result;
  }
  result.status = SaveFileStatus::Good;
  return result;
}

}  // namespace kv
