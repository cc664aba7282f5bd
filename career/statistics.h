// The career counters that form the leaderboards, kept in the save store
// under their ids, and the report that raises them. The mirrors (the game
// server's boards and the platform's game services) are reached through
// `mirror`; the match's mirror is its ScoreReports (career/score_reports.h).
#pragma once

#include <array>
#include <functional>
#include <string_view>

namespace kv {

class Saver;

// The boards in order; board number = position + 1.
inline constexpr std::array<std::string_view, 7> kLeaderboardIds = {
    "totalWins", "gamesPlayed", "level", "seasonChampionships", "goals", "kicks", "friends"};

// The board number of an id (1..7), 0 for an id that is no board.
int LeaderboardNumber(std::string_view id);

struct ScoreMirror {
  // The server-board post and the game-services report of the new value.
  std::function<void(std::string_view id, int board, int value)> post;
};

// Counting mode adds `score` to the stored value; high-score mode keeps
// the higher one and does nothing when the stored value is at least
// `score`. An id that is no board changes nothing. The store is saved by
// the caller's next save. Returns whether the value changed.
bool ReportScore(Saver& saver, std::string_view id, int score, bool highScoreMode, const ScoreMirror& mirror);

// Menus.Score: one more.
inline bool Score(Saver& saver, std::string_view id, const ScoreMirror& mirror) {
  return ReportScore(saver, id, 1, false, mirror);
}

}  // namespace kv
