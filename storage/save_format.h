// The save file: two lines of UTF-8 text, each ended by a newline.
//
//   line 1  the verification number V, a decimal 32-bit signed integer
//   line 2  key, `, value, `, key, `, value, ...   (` is the grave accent)
//
// Keys are scrambled (a rotation of the printable codes 32..125 by the
// key's length plus a fixed shift; a result that would be the grave accent
// is written as code 30). Values are written as they are, except that a
// value holding a newline is written as "0" and every grave accent in one as
// kGraveEscape. V = A*S + (B*P + C)*(T + D) + E in 32-bit two's-complement
// arithmetic, where S is the sum of the store key's codes and of the first
// code of every written value, P the number of pairs and T the length of
// line 2; codes and lengths count UTF-16 units. A file whose length, number
// of pairs or first characters of values were changed fails the check.
//
// The constants below ARE the file format. Every save file on every device
// was written with them: changing any of them makes every existing save
// unreadable. They are not secrets (anyone with the app has them); they only
// make a casual hand edit fail. Never change them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace kv {

// The store's contents: one text value per key. An empty value means the
// key is absent; the store never keeps one.
using SaveTable = std::map<std::string, std::string, std::less<>>;

// File format constants: fixed forever (see above).
inline constexpr std::string_view kStoreKey = "Kv4mR8tZq2Lw";  // 12 letters and digits
inline constexpr int kKeyShift = 37;
inline constexpr std::uint32_t kVerifyA = 7;
inline constexpr std::uint32_t kVerifyB = 13;
inline constexpr std::uint32_t kVerifyC = 3;
inline constexpr std::uint32_t kVerifyD = 11;
inline constexpr std::uint32_t kVerifyE = 29;
inline constexpr char kChunkSeparator = '`';
inline constexpr std::string_view kGraveEscape = "-_-_X_-_-";
inline constexpr char kScrambledGrave = 30;

std::string ScrambleKey(std::string_view key);
std::string UnscrambleKey(std::string_view scrambled);
// The value as line 2 holds it: "0" for a value with a newline, grave
// accents escaped.
std::string WrittenValue(std::string_view value);
std::int32_t VerificationNumber(std::uint32_t keySum, std::uint32_t pairs, std::uint32_t lineLength);

// The text of a save file for `table`, as its two lines (without their
// newlines).
struct SaveFileLines {
  std::string first;
  std::string second;
};
SaveFileLines BuildSaveFile(const SaveTable& table);

enum class SaveFileStatus {
  Good,
  DamagedFirstLine,    // line 1 is not a number (an empty file too)
  FailedVerification,  // line 2 does not match V
  Unreadable,          // no second line, or a pair without a value
};

struct ParsedSaveFile {
  SaveFileStatus status = SaveFileStatus::Unreadable;
  SaveTable table;  // only when Good
};

// Reads the text of a save file. Never reads outside `text`, whatever it
// holds.
ParsedSaveFile ParseSaveFile(std::string_view text);

// Lengths and codes as the format counts them: UTF-16 units of UTF-8 text,
// each byte of a broken sequence counting as one unit (U+FFFD).
std::uint32_t Utf16Length(std::string_view utf8);
// The first UTF-16 unit of the text; 0 for an empty text.
std::uint32_t FirstUtf16Unit(std::string_view utf8);

}  // namespace kv
