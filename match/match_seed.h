// A match's seed and this device's key, drawn at a match's set-up.
#pragma once

#include <string>
#include <string_view>

namespace kv {

class RandomStream;
struct MenuState;

// The characters a device key is made of.
inline constexpr std::string_view kKeyCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ23456789";

std::string RandomCharacter(RandomStream& random);

// A new key and a new non-zero seed in [-1000, 1000), unless the seed is
// being retained (a live match was just arranged).
void GenerateRandom(MenuState& state, RandomStream& random);

}  // namespace kv
