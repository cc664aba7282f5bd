// The profile's figures worked out from the saved statistics: the estimated
// world rank, the win ratio and the kicking accuracy, as the profile shows
// them. Pure functions of their inputs, so the profile screen and its tests
// share them.
#pragma once

#include <string>

namespace kv {

// The estimated place in the world from the wins, in single precision and
// truncated: a steep curve of the wins and the name's length (in
// characters) up to 9 wins, a straight line from 30,000 down for 10 to 299
// (at least 1), and from 70 down for 300 and more (1 to 99,999). 0 wins
// with an 8-character name is 4,773,928; 299 wins 172; 683 and more 1.
// A figure past the int range (a save that was tampered with) is the
// largest int.
int EstimatedWorldRank(int wins, int nameLength);

// A whole number with a comma between each group of three digits
// ("4,773,928", "-1,000").
std::string WithThousands(long long value);

// Wins over losses with two decimals; the losses are capped at 9,999,999
// and taken as 1 when 1 or less, so no record divides by zero.
std::string WinRatioText(int wins, int losses);

// Goals over kicks as a whole percentage, rounded half to even, with "%";
// the kicks are capped at 99,999,999 and taken as 1 when 1 or less.
std::string AccuracyText(int goals, int kicks);

}  // namespace kv
