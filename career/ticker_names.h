// The names of the header strip's and the rank-up notice's elements, which
// the career's code fills (career/career_header.h); their UI is
// assets/ui/ticker.json and assets/ui/ranked_up.json.
#pragma once

#include <string_view>

namespace kv::ticker {

inline constexpr std::string_view kTickerMenu = "TickerMenu";
inline constexpr std::string_view kTickerName = "TickerName";
inline constexpr std::string_view kTickerPlayer = "TickerPlayer";
inline constexpr std::string_view kTickerCurrencyText = "TickerCurrencyText";
inline constexpr std::string_view kTickerCurrencyImage = "TickerCurrencyImage";
inline constexpr std::string_view kTickerRankValue = "TickerRankValue";
inline constexpr std::string_view kTickerBadge = "TickerBadge";
inline constexpr std::string_view kTickerRankFill = "TickerRankFill";

inline constexpr std::string_view kRankedUpMenu = "RankedUpMenu";
inline constexpr std::string_view kRankedUpBadge = "RankedUpBadge";
inline constexpr std::string_view kRankedUpName = "RankedUpName";
inline constexpr std::string_view kRankedUpRank = "RankedUpRank";
// Hides the notice (the button is heard by the notice itself: no screen
// group starts with "RankedUp").
inline constexpr std::string_view kRankedUpClose = "RankedUpClose";

}  // namespace kv::ticker
