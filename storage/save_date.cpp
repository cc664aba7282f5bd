/*
 * Converts date-times to the store's text and back. ParseUsDate consumes its view from the front:
 * each helper removes what it matched, so the order of calls is the grammar, and text left at the
 * end rejects the whole. What FormatUsDate writes reads back for the years 1 to 9999.
 */
#include "storage/save_date.h"

#include <cctype>

#include <fmt/format.h>

namespace kv {

namespace {

using namespace std::chrono;

// Reads 1 to `maxDigits` digits at the front of `s`.
std::optional<int> Digits(std::string_view& s, std::size_t maxDigits, std::size_t minDigits = 1) {
  // Surplus digits stay in the view for the next step to refuse: "123/" with a maximum of 2 gives
  // 12, then Take finds '3' instead of '/'. On failure the view is unchanged.
  std::size_t n = 0;
  int value = 0;
  while (n < s.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(s[n]))) {
    value = value * 10 + (s[n] - '0');
    ++n;
  }
  if (n < minDigits) return std::nullopt;
  s.remove_prefix(n);
  return value;
}

bool Take(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

bool SkipSpaces(std::string_view& s) {
  std::size_t n = 0;
  while (n < s.size() && s[n] == ' ') ++n;
  s.remove_prefix(n);
  return n > 0;
}

}  // namespace

// The parts are not checked: 30 February 2023 carries over to 2 March. ParseUsDate tests the date
// itself for this reason.
DateTime MakeDateTime(int year, unsigned month, unsigned day, int hour, int minute, int second) {
  return sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}} + hours{hour} +
         minutes{minute} + seconds{second};
}

DateTime DefaultSaveDate() { return MakeDateTime(2011, 1, 1, 1, 0, 0); }

std::string FormatUsDate(DateTime when) {
  // Rounding down, not toward zero, keeps the time of day positive before 1970: one second before
  // it is 12/31/1969 11:59:59 PM.
  sys_days day = floor<days>(when);
  year_month_day date{day};
  hh_mm_ss<seconds> time{when - day};
  int hour = static_cast<int>(time.hours().count());
  // Hours 0 and 12 both show as 12; 15 shows as 3.
  int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  return fmt::format("{}/{}/{:04} {}:{:02}:{:02} {}", static_cast<unsigned>(date.month()),
                     static_cast<unsigned>(date.day()), static_cast<int>(date.year()), hour12,
                     time.minutes().count(), time.seconds().count(), hour < 12 ? "AM" : "PM");
}

std::optional<DateTime> ParseUsDate(std::string_view s) {
  SkipSpaces(s);
  auto month = Digits(s, 2);
  if (!month || !Take(s, '/')) return std::nullopt;
  auto day = Digits(s, 2);
  if (!day || !Take(s, '/')) return std::nullopt;
  auto yearNumber = Digits(s, 4, 4);
  if (!yearNumber) return std::nullopt;
  year_month_day date{std::chrono::year{*yearNumber}, std::chrono::month{static_cast<unsigned>(*month)},
                      std::chrono::day{static_cast<unsigned>(*day)}};
  // The calendar type accepts year 0, so that needs its own test; ok() refuses month 13 or 30
  // February.
  if (*yearNumber < 1 || !date.ok()) return std::nullopt;

  int hour = 0, minute = 0, second = 0;
  // A time counts only after a space; without one, the leftover text fails the last test. Trailing
  // spaces alone mean midnight.
  bool spaced = SkipSpaces(s);
  if (spaced && !s.empty()) {
    auto h = Digits(s, 2);
    if (!h || !Take(s, ':')) return std::nullopt;
    auto m = Digits(s, 2, 2);
    if (!m) return std::nullopt;
    std::optional<int> sec = 0;
    // No colon leaves the seconds at 0, but a colon must be followed by two digits.
    if (Take(s, ':') && !(sec = Digits(s, 2, 2))) return std::nullopt;
    hour = *h, minute = *m, second = *sec;
    SkipSpaces(s);
    auto designator = [&](char first) {
      if (s.size() < 2 || std::toupper(static_cast<unsigned char>(s[0])) != first ||
          std::toupper(static_cast<unsigned char>(s[1])) != 'M') {
        return false;
      }
      s.remove_prefix(2);
      return true;
    };
    bool am = designator('A');
    bool pm = !am && designator('P');
    if (am || pm) {
      if (hour > 12) return std::nullopt;
      // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
      hour = hour % 12 + (pm ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    SkipSpaces(s);
  }
  if (!s.empty()) return std::nullopt;
  return sys_days{date} + hours{hour} + minutes{minute} + seconds{second};
}

}  // namespace kv
