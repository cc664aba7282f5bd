/*
 * Turns the server's text answers into checked values and formats the board's labels and dates.
 * Both answer parsers test the total size first, then split at '~' and check the fields; a bad
 * required field rejects the whole answer, while a bad standings entry is only skipped. Standings
 * that were read can go through BoardRows, which fills them up to one row per region. No state is
 * kept between calls.
 */
#include "online/board.h"

#include <charconv>
#include <ctime>
#include <limits>

#include "engine/text.h"
#include "menus/loc.h"
#include "menus/utf8.h"

namespace kv {

namespace {

// n separators give n + 1 pieces, empty ones included, so the result has at least one element and
// callers may read index 0 unchecked. The pieces are views into `text` and must not outlive it.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// Digits only (no sign, no spaces), within [0, most].
std::optional<long long> Whole(std::string_view text, long long most) {
  // Ten digits fit in a long long, so the conversion below cannot overflow. Leading zeros count
  // towards the ten.
  if (text.empty() || text.size() > 10) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value > most) return std::nullopt;
  return value;
}

void Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
}

}  // namespace

std::vector<RegionWins> ParseStandings(std::string_view field) {
  std::vector<RegionWins> out;
  std::array<bool, kRegionCount> seen{};
  for (std::string_view entry : SplitAt(field, ';')) {
    if (out.size() == kRegionCount) break;
    auto parts = SplitAt(entry, ',');
    if (parts.size() != 2) continue;
    auto region = Whole(parts[0], kRegionCount - 1);
    auto wins = Whole(parts[1], std::numeric_limits<int>::max());
    // The first entry for a region wins: "2,5;2,9;0,3" gives {2,5} and {0,3}. The null tests must
    // come before `seen` is indexed.
    if (!region || !wins || seen[*region]) continue;
    seen[*region] = true;
    out.push_back({static_cast<int>(*region), static_cast<int>(*wins)});
  }
  return out;
}

std::array<RegionWins, kRegionCount> BoardRows(const std::vector<RegionWins>& entries) {
  std::array<RegionWins, kRegionCount> rows{};
  std::array<bool, kRegionCount> present{};
  std::size_t filled = 0;
  for (const RegionWins& e : entries) {
    if (filled == rows.size()) break;
    // The range is tested before `present` is indexed, as the entries need not come from
    // ParseStandings.
    if (e.region < 0 || e.region >= kRegionCount || present[e.region]) continue;
    present[e.region] = true;
    rows[filled++] = e;
  }
  // With only {2,5} given, the rows become {2,5}, {0,0}, {1,0}, {3,0}.
  for (int region = 0; region < kRegionCount && filled < rows.size(); ++region) {
    if (!present[region]) rows[filled++] = {region, 0};
  }
  return rows;
}

bool IsRollingSecret(std::string_view text) {
  if (text.empty() || text.size() > kMaxSecretBytes) return false;
  for (char c : text) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!ok) return false;
  }
  return true;
}

std::optional<BoardAnswer> ParseBoardAnswer(std::string_view body, std::string* error) {
  if (body.size() > kMaxBoardAnswerBytes) {
    Fail(error, "the board's answer is over " + FormatInt(static_cast<long long>(kMaxBoardAnswerBytes)) + " bytes");
    return std::nullopt;
  }
  auto fields = SplitAt(body, '~');
  // An empty body splits into one empty field, which is refused here.
  if (!IsRollingSecret(fields[0])) {
    Fail(error, "the board's answer does not begin with a rolling secret");
    return std::nullopt;
  }
  BoardAnswer answer;
  answer.secret = std::string(fields[0]);
  // A field with text but no valid entry still sets an empty list, which differs from an absent
  // one.
  if (fields.size() > 1 && !fields[1].empty()) answer.thisWeek = ParseStandings(fields[1]);
  if (fields.size() > 2 && !fields[2].empty()) answer.lastWeek = ParseStandings(fields[2]);
  return answer;
}

std::optional<FeaturedAnswer> ParseFeaturedAnswer(std::string_view body, std::string* error) {
  if (body.size() > kMaxBoardAnswerBytes) {
    Fail(error, "the featured player's answer is over " +
                    FormatInt(static_cast<long long>(kMaxBoardAnswerBytes)) + " bytes");
    return std::nullopt;
  }
  auto fields = SplitAt(body, '~');
  // Fields after the seventh are ignored.
  if (fields.size() < 7) {
    Fail(error, "the featured player's answer has " + FormatInt(static_cast<long long>(fields.size())) +
                    " fields, not 7");
    return std::nullopt;
  }
  FeaturedAnswer answer;
  answer.name = std::string(fields[0]);
  if (answer.name.empty()) {
    Fail(error, "the featured player has no name");
    return std::nullopt;
  }
  auto level = Whole(fields[1], 999);
  if (!level || *level < 1) {
    Fail(error, "the featured player's level is not 1 to 999");
    return std::nullopt;
  }
  answer.level = static_cast<int>(*level);
  for (std::size_t i = 0; i < answer.stats.size(); ++i) {
    // The bound is the largest ten-digit number, so the length test in Whole is what limits a
    // statistic. The digits are stored as sent, leading zeros included.
    if (!Whole(fields[2 + i], 9999999999LL)) {
      Fail(error, "the featured player's statistic " + FormatInt(static_cast<long long>(i)) +
                      " is not a whole number");
      return std::nullopt;
    }
    answer.stats[i] = std::string(fields[2 + i]);
  }
  return answer;
}

std::string SundayHeading(std::chrono::year_month_day today) {
  using namespace std::chrono;
  static constexpr std::array<std::string_view, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  sys_days day{today};
  weekday w{day};
  // c_encoding counts from Sunday as 0. Wednesday, 1 January 2025 goes back 3 days to 29 December
  // 2024; subtracting on sys_days carries across months and years.
  year_month_day sunday{day - days{w.c_encoding()}};
  return std::string(kMonths[static_cast<unsigned>(sunday.month()) - 1]) + " " +
         FormatInt(static_cast<unsigned>(sunday.day())) + ", " + FormatInt(static_cast<int>(sunday.year()));
}

std::chrono::year_month_day LocalDay(std::chrono::sys_seconds now) {
  using namespace std::chrono;
  std::time_t t = static_cast<std::time_t>(now.time_since_epoch().count());
  std::tm local{};
  // If the local conversion fails, the UTC day is used instead.
  if (!localtime_r(&t, &local)) return year_month_day{floor<days>(now)};
  // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 mean January 2025.
  return year_month_day{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                        day{static_cast<unsigned>(local.tm_mday)}};
}

std::string RegionLabel(int region, const Loc& loc, bool english) {
  if (region < 0 || region >= kRegionCount) return "";
  std::string_view key = kRegionKeys[static_cast<std::size_t>(region)];
  std::string name = ToUpper(loc.L(key));
  return english ? "THE " + name : name;
}

}  // namespace kv
