/*
 * Converts ints, floats and bools to disguised text and back, with bools taking the int path.
 * Reading gives nothing when the text does not parse or an int is out of range.
 */
#include "storage/save_values.h"

#include <limits>

#include "engine/random.h"
#include "engine/text.h"

namespace kv {

// 5 is stored as 3*5 + 471 = 486.
std::string DisguiseInt(int value) {
  // In 64 bits a*v + b never overflows, so every int comes back as it was.
  return FormatInt(kIntScale * value + kIntOffset);
}

std::optional<int> RevealInt(std::string_view text) {
  std::optional<long long> n = ParseLong(text);
  // The lower bound keeps the subtraction below from overflowing.
  if (!n || *n < std::numeric_limits<long long>::min() + kIntOffset) return std::nullopt;
  // Division drops the remainder, so 487 also reads as 5.
  long long v = (*n - kIntOffset) / kIntScale;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(v);
}

// 1.5 is stored as (1.5 + 0.75) * 4 = 9.
std::string DisguiseFloat(float value) { return FormatFloat((value + kFloatOffset) * kFloatScale); }

std::optional<float> RevealFloat(std::string_view text) {
  std::optional<float> n = ParseFloat(text);
  if (!n) return std::nullopt;
  return *n / kFloatScale - kFloatOffset;
}

std::string DisguiseBool(bool value, RandomStream& chance) {
  int n = chance.Range(kBoolLowest, kBoolHighest + 1);
  // Both ends are odd, so stepping down from 997 and up elsewhere stays in range.
  if ((n % 2 != 0) != value) n += n < kBoolHighest ? 1 : -1;
  return DisguiseInt(n);
}

std::optional<bool> RevealBool(std::string_view text) {
  std::optional<int> n = RevealInt(text);
  if (!n) return std::nullopt;
  // A negative odd number leaves -1, so the test is against 0.
  return *n % 2 != 0;
}

}  // namespace kv
