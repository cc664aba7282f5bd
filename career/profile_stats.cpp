#include "career/profile_stats.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace kv {

namespace {

// Truncates towards zero; what does not fit an int (or is no number)
// saturates instead of being undefined.
int TruncateToInt(float value) {
  if (!(value > static_cast<float>(INT_MIN))) return value != value ? INT_MAX : INT_MIN;
  if (!(value < 2147483520.0f)) return INT_MAX;  // the largest float below 2^31
  return static_cast<int>(value);
}

}  // namespace

int EstimatedWorldRank(int wins, int nameLength) {
  float w = static_cast<float>(wins);
  if (wins <= 9) {
    float n = static_cast<float>(nameLength);
    return TruncateToInt(std::pow(24.0f - w, 4.839f) + std::pow(n, 2.84f));
  }
  if (wins <= 299) return TruncateToInt(std::max((w - 9.0f) * -102.854f + 30000.0f, 1.0f));
  return TruncateToInt(std::clamp((w - 300.0f) * -0.18f + 70.0f, 1.0f, 99999.0f));
}

std::string WithThousands(long long value) {
  std::string digits = std::to_string(value);
  std::size_t start = digits[0] == '-' ? 1 : 0;
  for (std::size_t i = digits.size(); i > start + 3; i -= 3) digits.insert(i - 3, ",");
  return digits;
}

std::string WinRatioText(int wins, int losses) {
  int divisor = losses <= 1 ? 1 : std::min(losses, 9999999);
  float ratio = static_cast<float>(wins) / static_cast<float>(divisor);
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(ratio));
  return text;
}

std::string AccuracyText(int goals, int kicks) {
  int divisor = kicks <= 1 ? 1 : std::min(kicks, 99999999);
  float percent = static_cast<float>(goals) / static_cast<float>(divisor) * 100.0f;
  // The default rounding mode rounds half to even.
  return std::to_string(std::llrint(static_cast<double>(percent))) + "%";
}

}  // namespace kv
