/*
 * Turns a settings text into a set of keys and computes from those keys the numbers and digests a
 * request is checked with. Loading runs from the file through the JSON parser into typed readers,
 * and the first problem found ends it with a reason and no keys. The vcode functions reduce text
 * to a UTF-16 length or sum, then do their arithmetic in unsigned 32 bits and convert to signed at
 * the end. The scra functions nest one hash inside another around the fixed pieces. Nothing here
 * keeps state between calls, so equal keys and fields give equal results.
 */
#include "sim/check_values.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <limits>

#include "engine/files.h"
#include "sim/text_codec.h"

#ifndef KICKVALE_CONFIG_DIR
#define KICKVALE_CONFIG_DIR "config"
#endif

namespace kv {

namespace {

using Json = nlohmann::json;

// One code point of UTF-8 text at `i`, and how many bytes it took. A byte
// that does not start a well-formed sequence stands for U+FFFD on its own,
// as the game's texts read such bytes.
struct CodePoint {
  std::uint32_t value;
  std::size_t bytes;
};

// Precondition: i < s.size(), since the lead byte is read unchecked. For C3 A9 the lead leaves 3,
// and (3 << 6) | 0x29 gives 0xE9 in two bytes.
CodePoint NextCodePoint(std::string_view s, std::size_t i) {
  constexpr CodePoint kReplacement{0xFFFD, 1};
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) return {lead, 1};
  std::size_t length;
  std::uint32_t value;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  // C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    // The narrowed second-byte ranges refuse overlong forms (after E0 and F0), surrogates (after
    // ED) and values above U+10FFFF (after F4).
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacement;
  }
  // A refused sequence consumes only its lead byte, so the bytes after it are examined afresh: E2
  // 82 at the end of a text counts as two units, not one.
  if (i + length > s.size()) return kReplacement;
  if (byte(i + 1) < low || byte(i + 1) > high) return kReplacement;
  for (std::size_t k = 1; k < length; ++k) {
    unsigned char next = byte(i + k);
    if (next < 0x80 || next > 0xBF) return kReplacement;
    value = (value << 6) | (next & 0x3F);
  }
  return {value, length};
}

// Calls `unit` with every UTF-16 code unit of the text.
template <typename Unit>
void ForEachUtf16Unit(std::string_view text, Unit unit) {
  for (std::size_t i = 0; i < text.size();) {
    CodePoint point = NextCodePoint(text, i);
    i += point.bytes;
    // Code points beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, which splits into
    // D83D and DE00, so it adds two to a length.
    if (point.value >= 0x10000) {
      std::uint32_t v = point.value - 0x10000;
      unit(0xD800 + (v >> 10));
      unit(0xDC00 + (v & 0x3FF));
    } else {
      unit(point.value);
    }
  }
}

// The game's integers wrap around in 32 bits; so do the polynomials,
// computed unsigned (where wrapping is defined) and read back as signed.
std::uint32_t Utf16Length(std::string_view text) {
  std::uint32_t length = 0;
  ForEachUtf16Unit(text, [&](std::uint32_t) { ++length; });
  return length;
}

// Adds code units, not code points: "AB" gives 65 + 66 = 131, and a surrogate pair adds both its
// halves.
std::uint32_t Utf16Sum(std::string_view text) {
  std::uint32_t sum = 0;
  ForEachUtf16Unit(text, [&](std::uint32_t code) { sum += code; });
  return sum;
}

// Keeps the low 32 bits: -1 becomes 4294967295 and 2^32 + 5 becomes 5. Signed 32-bit arguments
// widen to 64 bits first, which doesn't change the result.
std::uint32_t Wrap(std::int64_t value) { return static_cast<std::uint32_t>(value); }

std::int32_t Signed(std::uint32_t value) { return static_cast<std::int32_t>(value); }

constexpr std::size_t kMaxCheckKeysBytes = 64 * 1024;

// Returns false so that a reader can report and leave in one expression. A null error drops the
// reason.
bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

bool ReadInt(const Json& value, std::string_view name, std::int32_t* out, std::string* error) {
  // Integers only: 3.0 or "3" is a mistake in the file, not a coefficient.
  if (!value.is_number_integer()) return Fail(error, std::string(name) + " is not an integer");
  // The parser stores non-negative integers as unsigned, so these are compared as unsigned; a
  // value above the signed 64-bit range would otherwise turn negative and seem to fit. 2147483647
  // passes, 2147483648 does not.
  bool fits = value.is_number_unsigned()
                  ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                  : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                        value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
  if (!fits) return Fail(error, std::string(name) + " is outside the 32-bit integers");
  *out = static_cast<std::int32_t>(value.get<std::int64_t>());
  return true;
}

// The length must be exactly N. On failure the elements before the bad one are already written, so
// the caller must discard the array.
template <std::size_t N>
bool ReadInts(const Json& object, const char* name, std::array<std::int32_t, N>* out, std::string* error) {
  auto found = object.find(name);
  if (found == object.end()) return Fail(error, std::string("missing ") + name);
  if (!found->is_array() || found->size() != N) {
    return Fail(error, std::string(name) + " is not a list of " + std::to_string(N) + " integers");
  }
  for (std::size_t i = 0; i < N; ++i) {
    if (!ReadInt((*found)[i], std::string(name) + "[" + std::to_string(i) + "]", &(*out)[i], error)) return false;
  }
  return true;
}

template <std::size_t N>
bool ReadTexts(const Json& object, const char* name, std::array<std::string, N>* out, std::string* error) {
  auto found = object.find(name);
  if (found == object.end()) return Fail(error, std::string("missing ") + name);
  if (!found->is_array() || found->size() != N) {
    return Fail(error, std::string(name) + " is not a list of " + std::to_string(N) + " texts");
  }
  for (std::size_t i = 0; i < N; ++i) {
    const Json& piece = (*found)[i];
    if (!piece.is_string()) return Fail(error, std::string(name) + "[" + std::to_string(i) + "] is not a text");
    (*out)[i] = piece.get<std::string>();
  }
  return true;
}

}  // namespace

std::optional<CheckKeys> ReadCheckKeys(std::string_view text, std::string* error) {
  // Checked before parsing, so an oversized text costs no parse.
  if (text.size() > kMaxCheckKeysBytes) {
    Fail(error, "the check keys are over " + std::to_string(kMaxCheckKeysBytes / 1024) + " KiB");
    return std::nullopt;
  }
  // With exceptions off, a syntax error comes back as a discarded value, which has to be tested
  // before anything else is asked of root.
  Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    Fail(error, "the check keys are not JSON");
    return std::nullopt;
  }
  if (!root.is_object()) {
    Fail(error, "the check keys are not a JSON object");
    return std::nullopt;
  }
  // A key added to CheckKeys needs its name here as well, or a file that contains it is refused as
  // unknown.
  static constexpr const char* kNames[] = {"claiming",      "friends",       "soards",
                                           "getWinsPieces", "addWinsPieces", "addWinsOffset"};
  // A misspelt name would otherwise leave its value missing and be reported
  // as that; naming the stranger is the clearer message.
  for (const auto& item : root.items()) {
    bool known = false;
    for (const char* name : kNames) known = known || item.key() == name;
    if (!known) {
      Fail(error, "unknown check key " + item.key());
      return std::nullopt;
    }
  }
  CheckKeys keys;
  // The chain stops at the first reader that fails, so error holds that reader's reason.
  if (!ReadInts(root, "claiming", &keys.claiming, error) || !ReadInts(root, "friends", &keys.friends, error) ||
      !ReadInts(root, "soards", &keys.soards, error) ||
      !ReadTexts(root, "getWinsPieces", &keys.getWinsPieces, error) ||
      !ReadTexts(root, "addWinsPieces", &keys.addWinsPieces, error)) {
    return std::nullopt;
  }
  auto offset = root.find("addWinsOffset");
  if (offset == root.end()) {
    Fail(error, "missing addWinsOffset");
    return std::nullopt;
  }
  if (!ReadInt(*offset, "addWinsOffset", &keys.addWinsOffset, error)) return std::nullopt;
  return keys;
}

std::optional<CheckKeys> LoadCheckKeys(const std::filesystem::path& path, std::string* error) {
  FileText file = ReadFileUpTo(path, kMaxCheckKeysBytes);
  // Too large is told apart first, then missing; other read failures pass on the reader's own
  // message. The 64 KiB written here must follow kMaxCheckKeysBytes.
  if (!file.text) {
    Fail(error, file.tooLarge ? "read " + path.string() + ": the check keys are over 64 KiB"
                : file.missing ? "read " + path.string() + ": no such file"
                               : file.error);
    return std::nullopt;
  }
  // The reason is collected locally so the path can be put in front of it, even when the caller
  // passed no error string.
  std::string reason;
  std::optional<CheckKeys> keys = ReadCheckKeys(*file.text, &reason);
  if (!keys) Fail(error, path.string() + ": " + reason);
  return keys;
}

std::string DevelopmentCheckKeysPath() { return std::string(KICKVALE_CONFIG_DIR) + "/development/check_keys.json"; }

// With coefficients 3 and 7, an id of 10 units gives 3 * 10 + 7 = 37.
std::int32_t ClaimingVcode(const CheckKeys& keys, std::string_view escapedDeviceId) {
  const auto& k = keys.claiming;
  return Signed(Wrap(k[0]) * Utf16Length(escapedDeviceId) + Wrap(k[1]));
}

std::int32_t FriendsVcode(const CheckKeys& keys, std::string_view deviceId, std::string_view code) {
  const auto& k = keys.friends;
  return Signed(Wrap(k[0]) * Utf16Length(deviceId) + Wrap(k[1]) * Utf16Sum(code) + Wrap(k[2]));
}

std::int32_t SoardsVcode(const CheckKeys& keys, std::string_view name, std::string_view systemName,
                         std::int32_t board, std::int64_t score) {
  const auto& k = keys.soards;
  // Wrapping each factor before multiplying gives the same low 32 bits as wrapping the full
  // product, so a score of 2^32 + 5 counts as 5.
  return Signed(Wrap(k[0]) * Utf16Length(name) + Wrap(k[1]) * Utf16Length(systemName) + Wrap(k[2]) * Wrap(board) +
                Wrap(k[3]) * Wrap(score) + Wrap(k[4]));
}

std::string GetWinsScra(const CheckKeys& keys, std::string_view deviceId) {
  const auto& p = keys.getWinsPieces;
  std::string inner = p[1];
  inner.append(deviceId).append(p[2]);
  // The inner hash enters the outer one as text, so its exact spelling matters to the result.
  return Hash(p[0] + Hash(inner) + p[3]);
}

std::string AddWinsScra(const CheckKeys& keys, std::string_view deviceId, std::int32_t region,
                        std::string_view secret) {
  const auto& p = keys.addWinsPieces;
  // The sum wraps before it is written out: region 2147483647 with offset 1 is hashed as
  // "-2147483648".
  std::int32_t shifted = Signed(Wrap(region) + Wrap(keys.addWinsOffset));
  std::string inner = p[1];
  inner.append(deviceId).append(p[2]).append(std::to_string(shifted)).append(p[3]);
  // Pieces 1 to 3 surround the device id and the shifted region inside; 0 and 4 enclose the inner
  // hash, and the secret comes last.
  std::string outer = p[0] + Hash(inner) + p[4];
  outer.append(secret);
  return Hash(outer);
}

}  // namespace kv
