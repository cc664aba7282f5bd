// The match's event lines on standard output (JSON, one per line), for
// tests and demos. With events on, every game event is a line: setup, wind,
// kick, result, score, fire, boost, overtime. The match line, one per finished
// match, is written whether events are on or not:
//   {"event":"match","mode":-2,"seed":417,"you":9,"opp":0,"kicks":14,
//    "makes":9,"oppKicks":0,"overtimes":0,"duration":40.6}
// With events on, each settled match also gives a settlement line:
//   {"event":"settlement","won":true,"yourScore":9,"oppScore":6,
//    "scoreXP":30,"winBonus":50,"streakBonus":10,"xp":90,"gold":26,
//    "level":2,"currency":26}
// With events on, each season match also gives a season line, and the
// end of a season a seasonEnd line:
//   {"event":"season","week":3,"opponent":6,"won":true,"difficulty":0.075}
//   {"event":"seasonEnd","history":"5:-16:16:16:1"}
// Numbers are the shortest text that reads back as the same float.
#pragma once

#include <string_view>

#include "career/settlement.h"
#include "engine/math.h"

namespace kv {

class EventStream;

class MatchEvents {
 public:
  explicit MatchEvents(EventStream& stream) : stream_(stream) {}

  void SetEnabled(bool on) { enabled_ = on; }
  bool Enabled() const { return enabled_; }

  void Setup(int mode, int seed);
  void Wind(int rotation, int strength, float wait);
  void Kick(std::string_view side, float x, float y, float meter, float power);
  void Result(std::string_view side, bool good, Vec3 ball);
  void Score(std::string_view side, int points, int total);
  void Fire(std::string_view side, bool on);
  // A boost taking effect: the kind it takes effect as.
  void Boost(std::string_view side, int kind);
  void Overtime(float duration);
  // The match line: the summary's mode, seed, scores, the player's kicks
  // and makes, the opponent's kicks, overtimes and duration.
  void Match(const MatchSummary& summary);
  // The settlement line, with events on: the figures, the experience and
  // the gold paid (doubled), the level and the gold held after it.
  void Settlement(const MatchSummary& summary, const Settled& settled);
  // After each season match (settled or given up): the week it was, the
  // opponent's team, the result and the opponent's strength.
  void Season(int week, int opponent, bool won, float difficulty);
  // A season has ended (missed playoffs, knocked out, or the final won):
  // its history record, "team:[-]lastWeek:makes:misses:best".
  void SeasonEnd(std::string_view history);

 private:
  EventStream& stream_;
  bool enabled_ = false;
};

}  // namespace kv
