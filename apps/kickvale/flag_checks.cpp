#include "apps/kickvale/flag_checks.h"

#include "engine/text.h"

namespace kv::flag_checks {

namespace {

// What a user typed, shown back short: a flag's value may be anything.
std::string Shown(const std::string& text) {
  constexpr std::size_t kMax = 40;
  if (text.empty()) return "the empty text";
  return text.size() > kMax ? text.substr(0, kMax) + "..." : text;
}

}  // namespace

CLI::Validator NumberIn(double lowest, double highest) {
  std::string range = FormatDouble(lowest) + " to " + FormatDouble(highest);
  return CLI::Validator(
      [lowest, highest, range](std::string& text) {
        // ParseDouble refuses NaN and the infinities.
        std::optional<double> v = ParseDouble(text);
        if (v && *v >= lowest && *v <= highest) return std::string();
        return Shown(text) + " is not a number from " + range;
      },
      "NUMBER in " + range);
}

CLI::Validator WholeNumberIn(long long lowest, long long highest) {
  std::string range = FormatInt(lowest) + " to " + FormatInt(highest);
  return CLI::Validator(
      [lowest, highest, range](std::string& text) {
        // ParseLong refuses fractions, exponents and what a long long cannot hold.
        std::optional<long long> v = ParseLong(text);
        if (v && *v >= lowest && *v <= highest) return std::string();
        return Shown(text) + " is not a whole number from " + range;
      },
      "INTEGER in " + range);
}

CLI::Validator NotEmpty(const std::string& what) {
  return CLI::Validator(
      [what](std::string& text) { return text.empty() ? "expected " + what + ", not the empty text" : std::string(); },
      "");
}

}  // namespace kv::flag_checks
