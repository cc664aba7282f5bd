/*
 * Converts numbers to and from text through two templates over from_chars and to_chars. The
 * floating-point parsers add a check for finite values.
 */
#include "engine/text.h"

#include <charconv>
#include <cmath>

namespace kv {

namespace {

template <class T>
std::optional<T> Parse(std::string_view text) {
  // from_chars takes no leading "+", which number texts may carry.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both checks are needed: a number too large for T sets ec, while "12abc" parses as 12 without
  // error but ends before the text does.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

template <class T>
std::string Format(T value) {
  // Ample room: a long long takes at most 20 characters, a shortest-form double 24.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace

std::optional<int> ParseInt(std::string_view text) { return Parse<int>(text); }
std::optional<long long> ParseLong(std::string_view text) { return Parse<long long>(text); }

std::optional<float> ParseFloat(std::string_view text) {
  auto v = Parse<float>(text);
  // from_chars accepts "inf" and "nan" as valid numbers; callers get none instead.
  if (v && !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::optional<double> ParseDouble(std::string_view text) {
  auto v = Parse<double>(text);
  if (v && !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::string FormatInt(long long value) { return Format(value); }
std::string FormatFloat(float value) { return Format(value); }
std::string FormatDouble(double value) { return Format(value); }

}  // namespace kv
