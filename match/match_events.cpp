/*
 * Turns what happens in a match into flat JSON objects and hands them to the event stream, one
 * object per call. The "event" key names the kind, and the other keys carry the arguments as
 * given. The methods share only the enabled_ flag, tested before an object is built; Match alone
 * emits without asking it. Floats pass through Number first, so that they are written in their
 * short form.
 */
#include "match/match_events.h"

#include <nlohmann/json.hpp>

#include "engine/events.h"
#include "engine/text.h"

namespace kv {

namespace {

// The float's shortest text as a JSON number (a float would otherwise be
// written with the digits of the double it widens to).
nlohmann::json Number(float v) {
  // JSON has no form for NaN or infinity, and the parse below throws on text that is not JSON, so
  // such values become 0.
  if (!std::isfinite(v)) return 0;
  // For example, 0.1f widened to a double would be written as 0.10000000149011612; parsing the
  // text "0.1" gives the double that is written as 0.1.
  return nlohmann::json::parse(FormatFloat(v));
}

}  // namespace

void MatchEvents::Setup(int mode, int seed) {
  // nlohmann reads a braced list of pairs as an object when the first item of each pair is a
  // string, so a key must come first in each pair.
  if (enabled_) stream_.Emit({{"event", "setup"}, {"mode", mode}, {"seed", seed}});
}

void MatchEvents::Wind(int rotation, int strength, float wait) {
  if (enabled_) {
    stream_.Emit({{"event", "wind"}, {"rotation", rotation}, {"strength", strength}, {"wait", Number(wait)}});
  }
}

void MatchEvents::Kick(std::string_view side, float x, float y, float meter, float power) {
  if (!enabled_) return;
  stream_.Emit({{"event", "kick"},
                {"side", side},
                {"x", Number(x)},
                {"y", Number(y)},
                {"meter", Number(meter)},
                {"power", Number(power)}});
}

void MatchEvents::Result(std::string_view side, bool good, Vec3 ball) {
  if (!enabled_) return;
  stream_.Emit({{"event", "result"},
                {"side", side},
                {"good", good},
                {"x", Number(ball.x)},
                {"y", Number(ball.y)},
                {"z", Number(ball.z)}});
}

void MatchEvents::Score(std::string_view side, int points, int total) {
  if (enabled_) stream_.Emit({{"event", "score"}, {"side", side}, {"points", points}, {"total", total}});
}

void MatchEvents::Fire(std::string_view side, bool on) {
  if (enabled_) stream_.Emit({{"event", "fire"}, {"side", side}, {"on", on}});
}

void MatchEvents::Boost(std::string_view side, int kind) {
  if (enabled_) stream_.Emit({{"event", "boost"}, {"side", side}, {"kind", kind}});
}

void MatchEvents::Overtime(float duration) {
  if (enabled_) stream_.Emit({{"event", "overtime"}, {"duration", Number(duration)}});
}

void MatchEvents::Match(const MatchSummary& s) {
  stream_.Emit({{"event", "match"},
                {"mode", s.mode},
                {"seed", s.seed},
                {"you", s.you},
                {"opp", s.opp},
                {"kicks", s.kicks},
                {"makes", s.makes},
                {"oppKicks", s.oppKicks},
                {"overtimes", s.overtimes},
                {"duration", Number(s.duration)}});
}

// Nothing is worked out here: the scores come from the match summary, the bonuses and payments
// from the figures, and the level and currency from the settled result.
void MatchEvents::Settlement(const MatchSummary& s, const Settled& settled) {
  if (!enabled_) return;
  const SettlementFigures& f = settled.figures;
  stream_.Emit({{"event", "settlement"},
                {"won", settled.won},
                {"yourScore", s.you},
                {"oppScore", s.opp},
                {"scoreXP", f.scoreXP},
                {"winBonus", f.winBonus},
                {"streakBonus", f.streakBonus},
                {"xp", f.xp},
                {"gold", f.gold},
                {"level", settled.level},
                {"currency", settled.currency}});
}

void MatchEvents::Season(int week, int opponent, bool won, float difficulty) {
  if (!enabled_) return;
  stream_.Emit({{"event", "season"},
                {"week", week},
                {"opponent", opponent},
                {"won", won},
                {"difficulty", Number(difficulty)}});
}

void MatchEvents::SeasonEnd(std::string_view history) {
  if (enabled_) stream_.Emit({{"event", "seasonEnd"}, {"history", std::string(history)}});
}

}  // namespace kv
