// The names a player has before choosing one: an English two-word handle
// with a number (SwiftOtter42), or in other languages the word for
// "Player" with a number (Joueur42).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kv {

class Loc;
class RandomStream;
class Saver;

inline constexpr std::array<std::string_view, 45> kNameAdjectives = {
    "Good",  "Bad",   "New",   "Old",   "Short", "Long",  "Great", "Small", "Big",
    "Tall",  "Fancy", "Odd",   "Shy",   "Brave", "Calm",  "Eager", "Kind",  "Nice",
    "Mean",  "Proud", "Silly", "Happy", "Jolly", "Angry", "Broad", "Round", "Wide",
    "Tiny",  "Loud",  "Noisy", "Quiet", "Raspy", "Quick", "Rapid", "Swift", "Fresh",
    "Icy",   "Sweet", "Cold",  "Cool",  "Warm",  "Cosmo", "Fall",  "Ionic", "Thin",
};

inline constexpr std::array<std::string_view, 55> kNameNouns = {
    "Hive",  "Fawn",  "Shoe",  "Lily",  "Web",   "Pie",   "Deer",  "Rhino", "Llama", "Lamb",  "Chip",
    "Ox",    "Yeti",  "Wings", "Banjo", "Orca",  "Hawk",  "Soap",  "Tiger", "Monk",  "Cell",  "Mage",
    "Bison", "Shark", "Flyer", "Band",  "Quill", "Spoon", "Sage",  "Cat",   "Dog",   "Bear",  "Fish",
    "Bird",  "Eagle", "Pig",   "Steer", "Bull",  "Hog",   "Cloud", "Lion",  "Fox",   "Snake", "Panda",
    "Hippo", "Cobra", "Koala", "Wolf",  "Otter", "Tater", "Stick", "Stone", "Tree",  "Frog",  "Toad",
};

// A new name in `language`, drawn from `random`.
std::string GeneratePlayerName(const Loc& loc, std::string_view language, RandomStream& random);

// Stores the name under "PlayerName" and saves the store; the caller keeps
// it as the player's name in memory.
void SetPlayerName(Saver& saver, std::string_view name);

}  // namespace kv
