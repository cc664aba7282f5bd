/*
 * Turns one player's match into the plain text of a record and reads another player's back. On the
 * writing side, MatchRecord adds each kick or boost to a growing log, timed from the entry before
 * it, so StartClock has to run before the first one; clearing the log does not reset that time. On
 * the reading side, SplitRecord cuts the text at its separators and the parsers check each field,
 * reporting a failure through an empty result or an error text. MatchPrefixOpponent then turns a
 * parsed header into the values a match applies to its opponent.
 */
#include "sim/record.h"

#include <charconv>
#include <cmath>

#include "engine/random.h"
#include "engine/text.h"

namespace kv {

namespace {

// The engine's float rounding: half to even, in single precision.
float Round(float v) { return std::nearbyint(v); }

// `value` in fixed notation with `decimals` decimals; zero is never "-0".
std::string Fixed(double value, int decimals) {
  if (value == 0) value = 0;  // drops the sign of -0
  // The largest float has 39 digits before the point, so 64 characters hold it with the one
  // decimal the callers ask for at most.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// The value's shortest decimal text (what the float reads as) rounded to
// `decimals` places, half away from zero: 0.125 gives 0.13 and 0.015 gives
// 0.02, where rounding the float's binary value would give 0.12 and 0.01.
std::string RoundHalfAway(float value, std::size_t decimals) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
  std::string text = ec == std::errc() ? std::string(buf, end) : std::string("0");
  std::size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
  // Pads or cuts the fraction to one digit more than is kept, and that last digit alone decides
  // the rounding. For 12.345 at two decimals it is "345": the 5 rounds "1234" up to "1235", read
  // as 12.35.
  fraction.resize(decimals + 1, '0');
  bool up = fraction[decimals] >= '5';
  std::string digits = whole + fraction.substr(0, decimals);
  if (up) {
    // Carries by hand through trailing nines. 9.996 at two decimals gives the digits "999", which
    // become "000" and then "1000", so the result is 10.00.
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(0, "1");
    } else {
      ++digits[i - 1];
    }
  }
  std::string out = digits.substr(0, digits.size() - decimals) + "." +
                    digits.substr(digits.size() - decimals);
  // A negative value that rounds to nothing loses its sign: -0.004 at two decimals is "0.00".
  if (std::signbit(value) && digits.find_first_not_of('0') != std::string::npos) {
    out.insert(0, "-");
  }
  return out;
}

// A short, printable excerpt of outside text for a log line.
std::string Excerpt(std::string_view text) {
  constexpr std::size_t kMax = 40;
  std::string out;
  // Bytes outside printable ASCII, line breaks included, become '?', so outside text cannot split
  // a log line.
  for (char c : text.substr(0, kMax)) {
    out += (c >= 0x20 && c < 0x7f) ? c : '?';
  }
  if (text.size() > kMax) out += "...";
  return out;
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::string RoundToTenths(float value) {
  if (!std::isfinite(value)) return "0";
  float whole = Round(value);
  float tenths = Round(value * 10.0f) / 10.0f;
  // Beyond a float's range at tenths every value is whole anyway.
  if (whole == tenths || !std::isfinite(tenths)) return Fixed(whole, 0);
  return Fixed(tenths, 1);
}

std::string FormatElapsed(float seconds) {
  if (!std::isfinite(seconds)) seconds = 0;
  // 2.35 gives 2.4 at tenths but 2.35 at hundredths, so it keeps two decimals; 0.004 gives 0 both
  // ways and is written with one.
  bool oneDecimal = Round(seconds * 10.0f) / 10.0f == Round(seconds * 100.0f) / 100.0f;
  std::string text = RoundHalfAway(seconds, oneDecimal ? 1 : 2);
  if (text.front() == '0') text.erase(0, 1);
  return text;
}

// The separator must not be empty, or the search would never advance. A text with n separators
// gives n + 1 parts, and one that ends in a separator gives an empty last part.
std::vector<std::string> SplitRecord(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) break;
    parts.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  parts.emplace_back(text.substr(start));
  return parts;
}

void MatchRecord::RecordKick(double now, float x, float y) {
  AppendEntry(now, RoundToTenths(x) + "," + RoundToTenths(y));
}

void MatchRecord::RecordBoost(double now, int index) {
  AppendEntry(now, std::string(kBoostWord) + "," + FormatInt(index));
}

// Kicks and boosts share one clock. With the clock started at 10, a kick at 12.5 is written "2.5"
// and a boost at 13.25 is written ".75". The separator goes before every entry but the first, so
// the log never ends in one.
void MatchRecord::AppendEntry(double now, std::string_view fields) {
  if (!action_.empty()) AppendMatchAction(kEntrySeparator);
  // The subtraction is done in double and only the short difference is narrowed, so a large game
  // time does not cost the hundredths.
  AppendMatchAction(FormatElapsed(static_cast<float>(now - lastFire_)));
  AppendMatchAction(",");
  AppendMatchAction(fields);
  lastFire_ = now;
}

// The field order here must stay the one ParseMatchPrefix reads by position.
std::string FormatMatchPrefix(const RecordHeader& header) {
  std::string sep(kHeaderSeparator);
  return FormatInt(header.ball) + sep + FormatInt(header.region) + sep +
         FormatInt(header.popularity) + sep + FormatInt(header.level) + sep +
         (header.diamond ? "1" : "0");
}

// Checks the ball only from below, because the number of balls is not known here;
// MatchPrefixOpponent and CheckReportedRecord each apply their own upper limit.
std::optional<RecordHeader> ParseMatchPrefix(const std::vector<std::string>& fields,
                                             std::string* error) {
  constexpr std::size_t kFields = 5;
  if (fields.size() < kFields) {
    SetError(error, "the header has " + FormatInt(static_cast<long long>(fields.size())) +
                        " fields of 5");
    return std::nullopt;
  }
  int values[kFields];
  for (std::size_t i = 0; i < kFields; ++i) {
    auto v = ParseInt(fields[i]);
    if (!v) {
      SetError(error, "header field " + FormatInt(static_cast<long long>(i + 1)) + " (" +
                          Excerpt(fields[i]) + ") is not an integer");
      return std::nullopt;
    }
    values[i] = *v;
  }
  // The diamond field has to be an integer like the rest, but only the exact text "1" sets the
  // flag; "2" reads as false.
  RecordHeader header{values[0], values[1], values[2], values[3], fields[4] == "1"};
  // Ball and region pick textures and flags; anything else would index
  // past them.
  if (header.ball < 0) {
    SetError(error, "the header's ball " + FormatInt(header.ball) + " is not an item");
    return std::nullopt;
  }
  if (header.region < 0 || header.region > 3) {
    SetError(error, "the header's region " + FormatInt(header.region) + " is not 0 to 3");
    return std::nullopt;
  }
  return header;
}

int HeaderRegion(const MatchPrefixInputs& inputs) {
  if (!inputs.seasonMatch) return inputs.onlineTeam;
  int t = inputs.seasonTeam;
  // Teams 0 to 3 give region 0, 4 to 7 region 1, 8 to 11 region 2, and everything from 12 up
  // region 3.
  return t < 4 ? 0 : t < 8 ? 1 : t < 12 ? 2 : 3;
}

std::string MatchPrefixGenerate(const MatchPrefixInputs& inputs) {
  return FormatMatchPrefix(
      {inputs.currentBall, HeaderRegion(inputs), inputs.popularity, inputs.level, true});
}

std::optional<OpponentHeader> MatchPrefixOpponent(const std::vector<std::string>& fields,
                                                  const MatchPrefixOpponentInputs& inputs,
                                                  RandomStream& random, std::string* error) {
  if (inputs.gameMode != 0) {
    SetError(error, "a match is running");
    return std::nullopt;
  }
  auto header = ParseMatchPrefix(fields, error);
  if (!header) return std::nullopt;
  // This check also keeps the promise that ballWindStat is called only with an index below
  // ballCount.
  if (header->ball >= inputs.ballCount) {
    SetError(error, "the header's ball " + FormatInt(header->ball) + " is not an item");
    return std::nullopt;
  }

  OpponentHeader out;
  out.ball = header->ball;
  out.diamond = header->diamond;
  out.region = header->region;
  // Two flags of the same region would look like a mirror match; a recorded
  // opponent is shown from elsewhere.
  if (inputs.isSim) {
    while (out.region == inputs.ownRegion) out.region = random.Range(0, 4);
  }
  out.popularity = header->popularity;
  out.level = header->level;
  // The flag counts as shown if it was already set or if this header sets it, since a header never
  // clears it.
  bool diamondShown = inputs.diamondShown || header->diamond;
  if (out.ball == kDiamondBall && diamondShown) {
    out.resistance = 0.3f;
  } else if (inputs.ballWindStat) {
    // A wind stat of 0.5 gives 0.65. Without a stat function the resistance keeps its default of
    // 0.5.
    out.resistance = 1.0f - 0.7f * inputs.ballWindStat(out.ball);
  }
  return out;
}

ActionLog ParseMatchAction(std::string_view log) {
  ActionLog out;
  // An empty log is a complete one with no entries; splitting it would give one empty entry, which
  // would be refused as too short.
  if (log.empty()) return out;
  if (log.size() > kMaxRecordBytes) {
    out.complete = false;
    out.error = "the log of " + FormatInt(static_cast<long long>(log.size())) + " bytes is longer than the " +
                FormatInt(static_cast<long long>(kMaxRecordBytes)) + " a record may hold";
    return out;
  }
  std::vector<std::string> entries = SplitRecord(log, kEntrySeparator);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& entry = entries[i];
    // Entries read before the bad one stay in the result, so the caller can still replay them.
    auto stop = [&](std::string why) {
      out.complete = false;
      out.error = "entry " + FormatInt(static_cast<long long>(i + 1)) + " (" + Excerpt(entry) +
                  ") " + why;
      return out;
    };
    std::vector<std::string> fields = SplitRecord(entry, ",");
    if (fields.size() < 3) return stop("has fewer than three fields");
    RecordAction action;
    auto wait = ParseFloat(fields[0]);
    if (!wait) return stop("has a time that is not a number");
    action.wait = *wait;
    if (fields[1] == kBoostWord) {
      auto index = ParseInt(fields[2]);
      if (!index || *index < 0 || *index >= kBoostKinds) return stop("names no boost");
      action.boost = true;
      action.boostIndex = *index;
    } else {
      if (!ParseFloat(fields[1]) || !ParseFloat(fields[2])) {
        return stop("has a kick that is not two numbers");
      }
      // The numbers are parsed only as a check; the text is kept as it arrived, so no second
      // rounding can change the kick.
      action.kick = fields[1] + "," + fields[2];
    }
    out.actions.push_back(std::move(action));
  }
  return out;
}

}  // namespace kv
