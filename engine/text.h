// Locale-free number text: "." is the decimal point whatever the machine's
// locale says, and parsing reads the whole text or fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv {

std::optional<int> ParseInt(std::string_view text);
std::optional<long long> ParseLong(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

std::string FormatInt(long long value);
// The shortest text that reads back as the same float.
std::string FormatFloat(float value);
std::string FormatDouble(double value);

}  // namespace kv
