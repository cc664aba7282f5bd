// The match record: what one player's match looks like to another device.
//
// A record has two plain-text parts:
//   header      ball,,,region,,,popularity,,,level,,,diamond   e.g. 3,,,1,,,12,,,7,,,1
//   action log  entries joined by ",,", each "elapsed,x,y" (a kick) or
//               "elapsed,Boost,index" (an own boost)          e.g. 2.5,-1.2,612,,.75,Boost,1
// Both travel through the game server (recorded opponents) and the live
// session's opening data, so their number texts are fixed: kick coordinates
// by RoundToTenths, elapsed seconds by FormatElapsed.
//
// A record that arrives from outside is checked before anything uses it: a
// header with a missing or non-numeric field is ignored, and an action log is
// read up to the first entry that cannot be read (the replay ends there, see
// match/replay.h).
//
// Index:
//   RoundToTenths, FormatElapsed      the two number rules
//   SplitRecord                        splitting on a run of commas
//   MatchRecord                        the player's own record, built during a match
//   RecordHeader, FormatMatchPrefix, ParseMatchPrefix
//   MatchPrefixInputs, MatchPrefixGenerate           the own header
//   MatchPrefixOpponentInputs, MatchPrefixOpponent   an opponent's header
//   RecordAction, ActionLog, ParseMatchAction        an opponent's action log
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class RandomStream;

// Separators of the record's levels.
inline constexpr std::string_view kEntrySeparator = ",,";
inline constexpr std::string_view kHeaderSeparator = ",,,";
// The word that marks a boost entry.
inline constexpr std::string_view kBoostWord = "Boost";
// The ball item that may be shown in its diamond form.
inline constexpr int kDiamondBall = 10;
// Boost kinds an entry may name.
inline constexpr int kBoostKinds = 3;
// The most a record (header, log, or a whole retrieve response) may hold.
// A 40 s match makes about 300 bytes (15 entries of up to 20 characters);
// 64 KiB holds some 3,000 entries, hours of overtime at a kick a second,
// so no record the game writes comes near it, while a file or an answer
// that would cost real memory and seconds of parsing is refused at once.
inline constexpr std::size_t kMaxRecordBytes = 64 * 1024;

// A kick coordinate: the whole number when it rounds to one at tenths
// (612.0 -> "612", 0.04 -> "0", -3.02 -> "-3"), otherwise one decimal
// (-1.24 -> "-1.2", 587.26 -> "587.3"). Rounding is half to even on floats,
// as the engine's rounding does. Non-finite values are written "0".
std::string RoundToTenths(float value);

// An elapsed time: one decimal when tenths and hundredths agree, otherwise
// two, the float's decimal digits rounded half away from zero, without a
// leading "0" (0.75 -> ".75", 2.5 -> "2.5", 2.35 -> "2.35", 12.345 -> "12.35",
// 0.004 -> ".0").
std::string FormatElapsed(float seconds);

// Splits `text` at every `separator`, left to right without overlap; the
// empty text is one empty part. "a,,,b" split on ",," is {"a", ",b"}.
std::vector<std::string> SplitRecord(std::string_view text, std::string_view separator);

// The player's own record, built during a match: the header (regenerated
// before a report) and the action log with the time of its last entry.
class MatchRecord {
 public:
  const std::string& Prefix() const { return prefix_; }
  void SetPrefix(std::string prefix) { prefix_ = std::move(prefix); }
  const std::string& Action() const { return action_; }

  // A match is loaded or the game returns to the menus: the log starts over.
  void ClearAction() { action_.clear(); }
  // The match clock starts: elapsed times count from `now`.
  void StartClock(double now) { lastFire_ = now; }
  double LastFire() const { return lastFire_; }

  // Appends text to the log as it is, nothing else.
  void AppendMatchAction(std::string_view text) { action_.append(text); }
  // A kick with the final kick vector, at game time `now`.
  void RecordKick(double now, float x, float y);
  // The player's own boost of kind `index` taking effect at `now`.
  void RecordBoost(double now, int index);

 private:
  void AppendEntry(double now, std::string_view fields);

  std::string prefix_;
  std::string action_;
  double lastFire_ = 0;
};

struct RecordHeader {
  int ball = 0;
  int region = 0;
  int popularity = 0;
  int level = 1;
  bool diamond = true;
  bool operator==(const RecordHeader&) const = default;
};

std::string FormatMatchPrefix(const RecordHeader& header);
// The header from its fields (the header split on ",,,"). Null, with the
// reason in `error`, when a field is missing or not an integer, or when the
// ball or the region is not an index (ball below 0, region outside 0..3).
// Fields beyond the fifth are ignored.
std::optional<RecordHeader> ParseMatchPrefix(const std::vector<std::string>& fields,
                                             std::string* error = nullptr);

// Seam MatchPrefixGenerate: the saved state the own header is built from.
struct MatchPrefixInputs {
  int currentBall = 0;       // save key "CurrentEquipment0"
  int onlineTeam = 0;        // save key "OnlineTeam"
  bool seasonMatch = false;  // the match is a season match
  int seasonTeam = 0;        // the player's season team index, in a season match
  int popularity = 0;        // save key "Popularity"
  int level = 1;             // the player's level
};

// The region a header carries: the online region, or in a season match the
// region of the player's season team (four teams to a region).
int HeaderRegion(const MatchPrefixInputs& inputs);
// The own header; the diamond flag is always written "1".
std::string MatchPrefixGenerate(const MatchPrefixInputs& inputs);

// Seam MatchPrefixOpponent: what applying an opponent's header reads from
// the match.
struct MatchPrefixOpponentInputs {
  int gameMode = 0;          // a header is applied only in the menus (mode 0)
  bool isSim = false;        // the opponent is a replayed record
  int ownRegion = -1;        // save key "OnlineTeam"
  bool diamondShown = false; // the opponent's diamond flag as it stands
  int ballCount = 0;         // ball items there are (equipment category 0)
  // Stat 2 (wind) of a ball item at tier 0; called with 0 <= ball < ballCount.
  std::function<float(int ball)> ballWindStat;
};

// What the match controller applies for an opponent's header, in this
// order: set the diamond flag when `diamond`; choose the opponent's ball
// (`ball`, diamond texture for item 10 with the flag); OpponentRegion,
// OpponentPopularity, OpponentLevel; SetNames; OppResistance.
struct OpponentHeader {
  int ball = 0;
  bool diamond = false;  // the flag is to be set (never cleared here)
  int region = 0;        // already redrawn when it matched the player's
  int popularity = 0;
  int level = 0;
  float resistance = 0.5f;
};

// Applies the rules for an opponent's header (split on ",,,"). Null when a
// match is running, or when the header cannot be read (the reason goes to
// `error`). A replayed opponent from the player's own region is shown with
// another region, drawn from `random`.
std::optional<OpponentHeader> MatchPrefixOpponent(const std::vector<std::string>& fields,
                                                  const MatchPrefixOpponentInputs& inputs,
                                                  RandomStream& random,
                                                  std::string* error = nullptr);

// One entry of an opponent's action log.
struct RecordAction {
  float wait = 0;  // seconds since the previous entry (the clock start for the first)
  bool boost = false;
  int boostIndex = 0;   // boost entries
  std::string kick;     // kick entries: the payload "x,y" as recorded
};

// An action log as far as it could be read.
struct ActionLog {
  std::vector<RecordAction> actions;
  // False when reading stopped at an entry that could not be read; the
  // replay then ends after the last readable entry.
  bool complete = true;
  std::string error;
};

// A log longer than kMaxRecordBytes is refused whole: no entries, with
// the reason.
ActionLog ParseMatchAction(std::string_view log);

}  // namespace kv
