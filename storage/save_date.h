// Date-times as the store keeps them: the "en-US" general form,
// month/day/year and a 12-hour clock, "3/14/2024 3:09:26 PM". A date-time
// is a calendar date and a wall-clock time to the second, with no time zone.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

using DateTime = std::chrono::sys_seconds;

// 1 January 2011, 01:00:00: what a missing or unreadable date reads as.
DateTime DefaultSaveDate();

DateTime MakeDateTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0);

// "M/d/yyyy h:mm:ss AM".
std::string FormatUsDate(DateTime when);
// Reads what FormatUsDate writes; the seconds, or the whole time, may be
// left out, and without AM/PM the hour is on a 24-hour clock. Empty when
// the text is not such a date or names a day that does not exist.
std::optional<DateTime> ParseUsDate(std::string_view text);

}  // namespace kv
