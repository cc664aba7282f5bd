// The regions' weekly board and the featured player as the game reads them
// from the server: the answers of "GetWins.php" and "FeaturedPlayer.php",
// the four rows of the board, the regions' names and the week's heading.
// Everything here is pure; the screens that show it are in
// online/online_screens.h.
//
// Both answers come from outside, so each is read strictly and within
// limits (kMaxBoardAnswerBytes, see the reader of each):
// - a standings entry that is not "region,wins" with a region 0..3 and
//   wins 0..2^31-1, or that names a region already read, is left out;
//   past the fourth region read nothing more is taken: the board has four
//   rows, one per region, so a longer list cannot push a row off it;
// - a last week shorter than its four rows leaves the rows without an
//   entry empty (no name, no wins, no flag);
// - the featured name passes the profanity filter and is shown as text
//   only (career/shown_text.h).
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class Loc;

// Regions: 0 WEST, 1 NORTH, 2 EAST, 3 SOUTH, the seasons' division order;
// their names are these text keys.
inline constexpr int kRegionCount = 4;
inline constexpr std::array<std::string_view, kRegionCount> kRegionKeys = {"West", "North", "East", "South"};

// The answers are a few dozen bytes; anything near this is not the server's.
inline constexpr std::size_t kMaxBoardAnswerBytes = 4096;
// The rolling secret: letters and digits, at most this long.
inline constexpr std::size_t kMaxSecretBytes = 64;
// A featured name is cut to this many code points before it is shown.
inline constexpr std::size_t kMaxFeaturedNameChars = 24;

struct RegionWins {
  int region = 0;
  int wins = 0;
  bool operator==(const RegionWins&) const = default;
};

// A standings field: entries "region,wins" joined by ";", in the order to
// be shown (see the guards above).
std::vector<RegionWins> ParseStandings(std::string_view field);

// The board's four rows: the entries in order, then the lowest regions not
// yet on it with 0 wins.
std::array<RegionWins, kRegionCount> BoardRows(const std::vector<RegionWins>& entries);

bool IsRollingSecret(std::string_view text);

struct BoardAnswer {
  std::string secret;
  // Absent when the answer's field was missing or empty (the rows are then
  // left as they are).
  std::optional<std::vector<RegionWins>> thisWeek, lastWeek;
};

// NEW_SECRET~THIS_WEEK~LAST_WEEK. Null, with the reason, for an answer
// too long or whose secret is not one.
std::optional<BoardAnswer> ParseBoardAnswer(std::string_view body, std::string* error = nullptr);

struct FeaturedAnswer {
  std::string name;  // as sent (unfiltered, uncut)
  int level = 1;
  // The five statistics, each a whole number of at most 10 digits.
  std::array<std::string, 5> stats;
};

// NAME~LEVEL~S1~S2~S3~S4~S5. Null, with the reason, for an answer too long,
// with fewer fields, an empty name, a level that is not 1..999 or a
// statistic that is not a whole number.
std::optional<FeaturedAnswer> ParseFeaturedAnswer(std::string_view body, std::string* error = nullptr);

// "JAN 5, 2025": the Sunday on or before `today`, abbreviated month, day
// without a leading zero, four-digit year, upper case.
std::string SundayHeading(std::chrono::year_month_day today);
// The day of the device's clock in the machine's local time zone.
std::chrono::year_month_day LocalDay(std::chrono::sys_seconds now);

// A region as the board and the region choice name it: "THE EAST" in
// English, the text of its key upper-cased in other languages. A region
// outside 0..3 has no name ("").
std::string RegionLabel(int region, const Loc& loc, bool english);

}  // namespace kv
