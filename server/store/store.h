// Everything the game server keeps between requests, behind one interface
// with two implementations: SQLite (one file in the data directory, the
// embedded default) and PostgreSQL (several server processes on one
// database). The scripts and the admin command see only this header.
//
//   devices      a device's friend code, rolling secret, ban and claim time
//   friends      who entered whose friend code
//   grants       currency the operator granted, each delivered once
//   tunes        the operator's values of the game's tuning variables
//   records      the pool of reported matches opponents are drawn from
//   wins         wins reported per device, region and week
//   scores       one score per device, game and board; post rate limits
//   stats        counts for the admin command
//
// Conventions of every call:
// - Safe to call from several threads and several processes at once (on
//   SQLite, processes on one machine; on PostgreSQL, on any). What one call writes is durable when it
//   returns true (SQLite: WAL with synchronous=FULL; PostgreSQL: a commit).
// - No exceptions. A call that fails returns false or an empty optional and
//   puts the reason in `*error` (when not null); a call that succeeds clears
//   `*error`. A lookup that finds nothing also returns an empty optional but
//   leaves `*error` empty: check `error->empty()` to tell "none" from a
//   failure.
// - Times are whole seconds since 1970 (UTC), always passed in by the
//   caller: the server's clock is the caller's, so tests can set it.
// - Texts are stored and read back byte for byte (names, records, tuning
//   values); every statement is prepared and its values bound, never
//   pasted into SQL. Size limits are the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv::server {

// The ban notice a device is shown once, at its next check-in: the status
// codes 69 (banned) and 70 (ban lifted).
enum class BanNotice { kNone = 0, kBanned = 69, kUnbanned = 70 };

// Friend codes: six characters of kFriendCodeAlphabet, unique among
// devices. Rolling secrets: kSecretLength characters of lower-case letters
// and digits (safe inside every answer's separators ":", "~", ",").
inline constexpr std::string_view kFriendCodeAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
inline constexpr std::size_t kFriendCodeLength = 6;
inline constexpr std::size_t kSecretLength = 16;

struct Device {
  std::string id;
  // Issued at the first check-in; empty for a device the operator banned
  // before it ever checked in (a grant alone makes no device: it waits).
  std::string friendCode;
  std::string secret;          // the current rolling secret ("" before the first check-in)
  std::string previousSecret;  // the one before it ("" when none)
  bool banned = false;
  BanNotice pendingNotice = BanNotice::kNone;  // not yet shown to the device
  std::int64_t lastClaimTime = 0;              // 0: never granted a claim
  std::int64_t createdTime = 0;
  std::int64_t lastCheckInTime = 0;  // 0: never checked in
};

struct CheckIn {
  Device device;         // as it is after the check-in
  bool created = false;  // this was the device's first check-in
  // The ban notice taken by this check-in (kNone when none waited). Taken
  // means cleared in the store: the next check-in gets kNone.
  BanNotice notice = BanNotice::kNone;
};

enum class FriendResult {
  kLinked,          // a new link: the asker entered the owner's code
  kNoSuchCode,      // no device has that code
  kAlreadyFriends,  // a link between the two exists, in either direction
  kOwnCode,         // the asker's own code
  kBanned,          // the asker or the code's owner is banned
};

// Currency kinds of a grant: the index of the game's delivery slots.
inline constexpr int kGold = 0;
inline constexpr int kSecondCurrency = 1;
inline constexpr int kMaxCurrency = 9;

struct Grant {
  std::int64_t id = 0;
  std::string deviceId;
  int currency = kGold;  // 0..kMaxCurrency
  std::int64_t amount = 0;
  std::int64_t createdTime = 0;
  std::int64_t deliveredTime = 0;  // 0 while pending
};

// One reported match in the pool of opponents.
struct Record {
  std::int64_t id = 0;  // issued by the store (AddRecord ignores it)
  std::string deviceId;
  std::string name;  // the player's name as the player wrote it (decoded)
  int level = 0;
  int mode = 0;
  int seed = 0;
  std::string prefix;     // the match header
  std::string action;     // the action log
  std::int64_t time = 0;  // when it was reported
};

// What a pairing asks of a record drawn from the pool.
struct RecordWish {
  int minLevel = 0;
  int maxLevel = 0;
  std::vector<int> balls;
};
inline constexpr std::size_t kMostWishedBalls = 4;

struct RegionWins {
  int region = 0;
  std::int64_t wins = 0;
};

struct DeviceWins {
  std::string deviceId;
  std::int64_t wins = 0;
};

// How a posted score meets the one already on the board.
enum class ScoreRule {
  kKeepHighest,  // stays unless the new one is higher ("level")
  kKeepLatest,   // always replaced (the counters)
};

struct ScoreEntry {
  std::string deviceId;
  std::string name;
  std::int64_t score = 0;
  std::int64_t time = 0;  // when it was last changed
};

struct StoreStats {
  std::int64_t devices = 0;  // every device the store knows, checked in or not
  std::int64_t bannedDevices = 0;
  std::int64_t records = 0;
  std::int64_t pendingGrants = 0;
  std::int64_t deliveredGrants = 0;
  std::int64_t friendLinks = 0;
  std::int64_t tunes = 0;
  std::int64_t scores = 0;
  std::int64_t wins = 0;  // all wins of all weeks
  int schemaVersion = 0;
};

class Store {
 public:
  virtual ~Store() = default;
  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // "sqlite" or "postgres".
  virtual std::string_view Kind() const = 0;

  // ---- devices ----

  // The device, or none when the store has never heard of it.
  virtual std::optional<Device> FindDevice(std::string_view deviceId, std::string* error) = 0;
  // The device whose friend code this is (exact, upper case), or none.
  virtual std::optional<Device> FindDeviceByCode(std::string_view friendCode,
                                                 std::string* error) = 0;
  // A check-in at `now`, in one step: creates the device when new; issues a
  // unique friend code and a rolling secret when it has none yet (also for
  // a device that was only banned or granted to before); records the time;
  // takes the pending ban notice.
  virtual std::optional<CheckIn> CheckInDevice(std::string_view deviceId, std::int64_t now,
                                               std::string* error) = 0;
  // When `presented` is the device's current or previous secret: makes the
  // current one the previous, issues a new one and returns it. None (with
  // no error) for a wrong secret or an unknown device; nothing changes then.
  virtual std::optional<std::string> RenewSecret(std::string_view deviceId,
                                                 std::string_view presented,
                                                 std::string* error) = 0;
  // Renews without a presented secret (a call that proves itself otherwise).
  // None (with no error) for an unknown device or one without a secret yet.
  virtual std::optional<std::string> RotateSecret(std::string_view deviceId,
                                                  std::string* error) = 0;
  // Bans or lifts the ban at `now`; creates the device when unknown (its
  // code comes at its first check-in). A change leaves the notice for the
  // device's next check-in (the latest change's); setting the state it
  // already has changes nothing.
  virtual bool SetBanned(std::string_view deviceId, bool banned, std::int64_t now,
                         std::string* error) = 0;
  // Grants a claim when the device's last granted claim is at least
  // `interval` seconds before `now` (or there was none): records `now` and
  // returns true; else false. One step, so two claims at once grant one.
  // False (with no error) for an unknown device.
  virtual std::optional<bool> TryClaim(std::string_view deviceId, std::int64_t now,
                                       std::int64_t interval, std::string* error) = 0;

  // ---- friends ----

  // The asker enters a friend code. Checks and link in one step.
  virtual std::optional<FriendResult> AddFriend(std::string_view askerId,
                                                std::string_view friendCode, std::int64_t now,
                                                std::string* error) = 0;
  // How many devices entered this device's code.
  virtual std::optional<std::int64_t> CountEnteredCode(std::string_view deviceId,
                                                       std::string* error) = 0;
  // A link between the two exists, in either direction.
  virtual std::optional<bool> AreFriends(std::string_view a, std::string_view b,
                                         std::string* error) = 0;

  // ---- grants ----

  // A grant for a device, seen or not (it waits for the device's first
  // check-in). Returns its id. `currency` 0..kMaxCurrency, `amount` > 0.
  virtual std::optional<std::int64_t> AddGrant(std::string_view deviceId, int currency,
                                               std::int64_t amount, std::int64_t now,
                                               std::string* error) = 0;
  // Takes the oldest pending grant of the device (of that currency when
  // given) and marks it delivered at `now`, in one step: each grant is taken
  // by exactly one call, across threads and processes. None (with no
  // error) when nothing waits.
  virtual std::optional<Grant> TakeGrant(std::string_view deviceId, std::optional<int> currency,
                                         std::int64_t now, std::string* error) = 0;
  // The device's pending grants, oldest first, without taking them.
  virtual std::optional<std::vector<Grant>> PendingGrants(std::string_view deviceId,
                                                          std::string* error) = 0;

  // ---- tunes ----

  // Sets the operator's value of a tuning variable (replacing any before).
  virtual bool SetTune(std::string_view name, std::string_view value, std::string* error) = 0;
  // Removes it, so the variable goes back to its default.
  virtual bool ClearTune(std::string_view name, std::string* error) = 0;
  // Every value set, by name.
  virtual std::optional<std::vector<std::pair<std::string, std::string>>> Tunes(
      std::string* error) = 0;

  // ---- records ----

  // Puts a record in the pool; returns its id (ids only grow).
  virtual std::optional<std::int64_t> AddRecord(const Record& record, std::string* error) = 0;
  // A record picked at random among those not of `notDeviceId` and not of a
  // banned device; none when there is no such record.
  virtual std::optional<Record> RandomRecord(std::string_view notDeviceId, std::string* error) = 0;
  // As RandomRecord, among the records whose level lies in [minLevel,
  // maxLevel] and, when `balls` is not empty, whose header's first field
  // (the ball) is one of them (at most kMostWishedBalls are read).
  virtual std::optional<Record> RandomRecordNear(std::string_view notDeviceId, const RecordWish& wish,
                                                 std::string* error) = 0;
  // Up to `limit` further records of the device that made record `recordId`,
  // newest first, never `recordId` itself and none of a banned device.
  // Empty when that record is unknown.
  virtual std::optional<std::vector<Record>> MoreRecordsOfPlayer(std::int64_t recordId, int limit,
                                                                 std::string* error) = 0;
  // The record of that id, or none.
  virtual std::optional<Record> FindRecord(std::int64_t recordId, std::string* error) = 0;
  // The device's newest record (its latest name and level), or none.
  virtual std::optional<Record> LatestRecordOfDevice(std::string_view deviceId,
                                                     std::string* error) = 0;
  virtual std::optional<std::int64_t> CountRecords(std::string* error) = 0;
  virtual std::optional<std::int64_t> CountRecordsOfDevice(std::string_view deviceId,
                                                           std::string* error) = 0;

  // ---- wins ----

  // One more win reported by the device for `region` in the week starting
  // at `weekStart` (the caller's week start, e.g. Sunday 00:00 UTC).
  virtual bool AddWin(std::string_view deviceId, int region, std::int64_t weekStart,
                      std::string* error) = 0;
  // The week's wins per region, most first (ties: lower region first);
  // regions without wins are left out.
  virtual std::optional<std::vector<RegionWins>> WeekStandings(std::int64_t weekStart,
                                                               std::string* error) = 0;
  // The device that reported the most wins that week (all regions
  // together; ties: the lower device id), banned devices left out; none
  // when nobody reported a win.
  virtual std::optional<DeviceWins> TopDeviceOfWeek(std::int64_t weekStart, std::string* error) = 0;
  // The device's wins that week, and over all weeks.
  virtual std::optional<std::int64_t> WinsOfDevice(std::string_view deviceId,
                                                   std::int64_t weekStart, std::string* error) = 0;
  virtual std::optional<std::int64_t> TotalWinsOfDevice(std::string_view deviceId,
                                                        std::string* error) = 0;

  // ---- scores ----

  // Posts the device's score on a board by `rule`; the name is stored with
  // the score (so it changes when the score does). Returns whether the
  // board took the post (kKeepLatest: always).
  virtual std::optional<bool> PostScore(std::string_view deviceId, std::string_view name,
                                        std::string_view game, int board, std::int64_t score,
                                        ScoreRule rule, std::int64_t now, std::string* error) = 0;
  // The best `count` scores of a board, best first (ties: the earlier
  // changed first), banned devices left out.
  virtual std::optional<std::vector<ScoreEntry>> TopScores(std::string_view game, int board,
                                                           int count, std::string* error) = 0;
  // The device's score on a board, or none.
  virtual std::optional<ScoreEntry> ScoreOf(std::string_view deviceId, std::string_view game,
                                            int board, std::string* error) = 0;
  // Rate limit bookkeeping, a fixed window per device and bucket: counts
  // one use at `now` and answers whether it is within `maxPerWindow` uses
  // of the current window of `windowSeconds` (a window starts at the first
  // use after the previous one ended). One step across processes.
  virtual std::optional<bool> TakeRate(std::string_view deviceId, std::string_view bucket,
                                       std::int64_t now, std::int64_t windowSeconds,
                                       int maxPerWindow, std::string* error) = 0;

  // ---- admin ----

  virtual std::optional<StoreStats> Stats(std::string* error) = 0;
  // The version of the schema the store is on (migrated at open).
  virtual std::optional<int> SchemaVersion(std::string* error) = 0;
};

// Opens a store, creating or migrating its schema.
// kind "sqlite": the database file kickvale.sqlite3 in `dataDir` (created
//   when missing); `conninfo` unused.
// kind "postgres": the database of the libpq `conninfo`; `dataDir` unused.
// Null, with the reason in `*error`, when it cannot be opened or migrated
// (or the kind is unknown).
std::unique_ptr<Store> OpenStore(std::string_view kind, const std::filesystem::path& dataDir,
                                 std::string_view conninfo, std::string* error);

// The file name of the SQLite database inside the data directory.
inline constexpr std::string_view kSqliteFileName = "kickvale.sqlite3";

}  // namespace kv::server
