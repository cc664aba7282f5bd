// The match clock: 40 seconds of play, 10 more for each tie at the end.
// The Game's RunTimer, the end of play, overtime, the wait and overtime
// notices and the quit popup are in clock.cpp.
#pragma once

#include <string>

namespace kv {

struct MatchClock {
  static constexpr float kDuration = 40;
  static constexpr float kOvertime = 10;
  // Under this many seconds left the match is half-way through.
  static constexpr float kHalfWay = 20;
  // A live match waits this long for an unjudged ball, then is abandoned.
  static constexpr float kAbandonAfter = 15;
  // Palette entries of the clock text: normal, and in the last 5 seconds.
  static constexpr int kNormalColor = 0;
  static constexpr int kHurryColor = 18;
};

// Whole seconds shown for what remains (the remainder keeps its sign,
// truncated towards zero).
int ClockSeconds(float remaining);
// ":40", ":09", ":00".
std::string ClockText(int seconds);
int ClockColorIndex(float remaining);

}  // namespace kv
