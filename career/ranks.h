// The rank titles: one of 34 names, picked by level.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kv {

// Index = level; levels past the end are the last rank, levels of 0 and
// below (an opponent's level may be 0) the first.
inline constexpr std::array<std::string_view, 34> kRankNames = {
    "Trifler",    "Beginner",  "Rabble",     "Greenhorn",    "Dabbler",    "Layperson",
    "Initiate",   "Recruit",   "Draftee",    "Novice",       "Dilettante", "Rookie",
    "Amateur",    "Disciple",  "Professional", "Veteran",    "Specialist", "Ace",
    "Captain",    "Expert",    "Artist",     "Magician",     "Lord",       "Aficionado",
    "Old-Hand",   "Guru",      "Maven",      "General",      "Connoisseur", "Genius",
    "Maestro",    "Champion",  "Virtuoso",   "Master",
};

// The rank title of a level, upper-cased as it is shown ("OLD-HAND").
std::string GetRankName(int level);

}  // namespace kv
