/*
 * Looks a counter up by its board id, raises it in the store and only then tells the mirror, so a
 * refused report touches neither.
 */
#include "career/statistics.h"

#include <climits>

#include "storage/saver.h"

namespace kv {

int LeaderboardNumber(std::string_view id) {
  for (std::size_t i = 0; i < kLeaderboardIds.size(); ++i) {
    if (kLeaderboardIds[i] == id) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool ReportScore(Saver& saver, std::string_view id, int score, bool highScoreMode, const ScoreMirror& mirror) {
  int board = LeaderboardNumber(id);
  if (board == 0) return false;
  int old = saver.GetInt(id);
  int now;
  if (highScoreMode) {
    if (old >= score) return false;
    now = score;
  } else {
    // A counter stops at the top of the int range rather than wrapping.
    long long sum = static_cast<long long>(old) + score;
    // With INT_MAX - 2 stored and 5 added, the wider sum is exact and INT_MAX is kept.
    now = sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
  }
  saver.Set(id, now);
  // An empty `post` is skipped.
  if (mirror.post) mirror.post(id, board, now);
  return true;
}

}  // namespace kv
