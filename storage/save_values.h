// How the store disguises typed values as text: numbers are not kept as
// they are, so a value is not found by searching the file for it.
//
//   int    a*v + b as decimal text              read: (n - b) / a
//   float  (v + c) * d as the shortest text     read: n / d - c
//   bool   an int of the range below, drawn at random: odd is true
//
// Like the file format's constants, these are part of every save file
// already written: never change them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

class RandomStream;

// Number disguise constants: fixed forever.
inline constexpr std::int64_t kIntScale = 3;     // a
inline constexpr std::int64_t kIntOffset = 471;  // b
inline constexpr float kFloatOffset = 0.75f;     // c
inline constexpr float kFloatScale = 4.0f;       // d
inline constexpr int kBoolLowest = 103;          // three-digit numbers
inline constexpr int kBoolHighest = 997;

// The text stored for a value, and the value read back from a text; empty
// when the text is not one the store writes for that type.
std::string DisguiseInt(int value);
std::optional<int> RevealInt(std::string_view text);
std::string DisguiseFloat(float value);
std::optional<float> RevealFloat(std::string_view text);
std::string DisguiseBool(bool value, RandomStream& chance);
std::optional<bool> RevealBool(std::string_view text);

}  // namespace kv
