// The store's logic, written once on sql_database.h for both databases.
//
// Every operation that must be one step across threads and processes is a
// single statement (an UPDATE ... RETURNING, an INSERT ... ON CONFLICT) or a
// transaction that locks what it reads (BEGIN IMMEDIATE on SQLite, SELECT
// ... FOR UPDATE on PostgreSQL), so the two databases give the same answers
// under the same races.
#include "server/store/sql_store.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <random>

#include "server/store/schema.h"
#include "server/store/sql_database.h"

namespace kv::server {
namespace {

using sql::Rows;
using sql::Value;

// Random characters of `alphabet` from the kernel's secure source; every
// character equally likely (bytes beyond the last whole multiple of the
// alphabet's size are drawn again). Empty when the source fails.
std::string SecureRandomText(std::string_view alphabet, std::size_t length) {
  // With the 36 characters of kSecretAlphabet the limit is 252: byte 251 gives index 35, and bytes
  // 252 to 255 are skipped. Kept, those four would make the first four characters come up 8 times
  // in 256 instead of 7. The alphabet must have between 1 and 256 characters: none divides by
  // zero, and more than 256 makes the limit 0, so the loop would not end.
  const std::size_t limit = 256 - 256 % alphabet.size();
  std::string text;
  unsigned char bytes[64];
  while (text.size() < length) {
    const ssize_t got = getrandom(bytes, sizeof bytes, 0);
    if (got < 0) {
      // A signal can interrupt the call before it gives bytes, which is no failure of the source.
      // Any other error ends in an empty text, which the callers of the two generators test for
      // before they store anything.
      if (errno == EINTR) continue;
      return {};
    }
    for (ssize_t i = 0; i < got && text.size() < length; ++i) {
      if (bytes[i] < limit) text += alphabet[bytes[i] % alphabet.size()];
    }
  }
  return text;
}

constexpr std::string_view kSecretAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";

// These two stand in for generators the options leave unset. Both pass on the empty text of a
// failed draw, so a replacement must report failure the same way.
std::string DefaultFriendCode() { return SecureRandomText(kFriendCodeAlphabet, kFriendCodeLength); }
std::string DefaultSecret() { return SecureRandomText(kSecretAlphabet, kSecretLength); }

// The record pool's draws need no secrecy, only speed and spread.
std::int64_t RandomBetween(std::int64_t low, std::int64_t high) {
  // One engine per thread needs no lock. It is seeded once, when the thread first draws.
  thread_local std::mt19937_64 engine{std::random_device{}()};
  // Both ends are included, and low must not be above high, or the distribution's behaviour is
  // undefined.
  return std::uniform_int_distribution<std::int64_t>(low, high)(engine);
}

// The order of these columns is the order ReadDevice reads them in, so change both together. The
// text already holds FROM and the join, so callers append just a WHERE. The LEFT JOIN keeps a
// device that has no friend code yet, with '' as its code.
constexpr std::string_view kDeviceColumns =
    "d.id, COALESCE(c.code, ''), d.secret, d.previous_secret, d.banned, d.pending_notice, "
    "d.last_claim_time, d.created_time, d.last_check_in_time "
    "FROM devices d LEFT JOIN friend_codes c ON c.device_id = d.id";

// Reads by position, so the row must come from a SELECT built on kDeviceColumns.
Device ReadDevice(const sql::Row& row) {
  Device device;
  device.id = row[0].text;
  device.friendCode = row[1].text;
  device.secret = row[2].text;
  device.previousSecret = row[3].text;
  device.banned = row[4].integer != 0;
  const std::int64_t notice = row[5].integer;
  // A stored number that matches neither notice becomes kNone, so the enum never holds a value
  // outside its names.
  device.pendingNotice = notice == static_cast<int>(BanNotice::kBanned)     ? BanNotice::kBanned
                         : notice == static_cast<int>(BanNotice::kUnbanned) ? BanNotice::kUnbanned
                                                                            : BanNotice::kNone;
  device.lastClaimTime = row[6].integer;
  device.createdTime = row[7].integer;
  device.lastCheckInTime = row[8].integer;
  return device;
}

// "Not banned" for a device the store may not know (a seeded bot's records,
// a score posted before a check-in): a missing row is not a ban.
constexpr std::string_view kRecordColumns =
    "r.id, r.device_id, r.name, r.level, r.mode, r.seed, r.prefix, r.action, r.time "
    "FROM records r LEFT JOIN devices d ON d.id = r.device_id";

// Reads by position from kRecordColumns. The devices table is joined there for the ban tests in
// the WHERE clauses and adds no column of its own.
Record ReadRecord(const sql::Row& row) {
  Record record;
  record.id = row[0].integer;
  record.deviceId = row[1].text;
  record.name = row[2].text;
  record.level = static_cast<int>(row[3].integer);
  record.mode = static_cast<int>(row[4].integer);
  record.seed = static_cast<int>(row[5].integer);
  record.prefix = row[6].text;
  record.action = row[7].text;
  record.time = row[8].integer;
  return record;
}

// Unlike the two lists above, this one has no FROM, because it serves both the SELECT of
// PendingGrants and the RETURNING of TakeGrant. ReadGrant depends on its order.
constexpr std::string_view kGrantColumns =
    "id, device_id, currency, amount, created_time, delivered_time";

Grant ReadGrant(const sql::Row& row) {
  Grant grant;
  grant.id = row[0].integer;
  grant.deviceId = row[1].text;
  grant.currency = static_cast<int>(row[2].integer);
  grant.amount = row[3].integer;
  grant.createdTime = row[4].integer;
  grant.deliveredTime = row[5].integer;
  return grant;
}

// The query must select device_id, name, score and time in this order, as TopScores and ScoreOf do
// by hand.
ScoreEntry ReadScore(const sql::Row& row) {
  return ScoreEntry{row[0].text, row[1].text, row[2].integer, row[3].integer};
}

// Where an operation's message goes: the caller's text, or a local one when
// the caller passed none. Cleared at the start of every operation.
class ErrorSink {
 public:
  // When the caller passed null, text_ points into this very object, so a sink must stay where it
  // was made: a copy would point at the old one's text.
  explicit ErrorSink(std::string* error) : text_(error ? error : &local_) { text_->clear(); }
  // Lets a sink be passed straight to the helpers that take a std::string*. The pointer is never
  // null, so they may write through it without a test.
  operator std::string*() { return text_; }
  void Set(std::string text) { *text_ = std::move(text); }

 private:
  std::string local_;
  std::string* text_;
};

// Turns each store operation into SQL on the one database it owns. Plain reads go through Run or
// Count on a briefly borrowed connection, single-statement changes go through Write, and
// CheckInDevice alone holds a transaction over several statements. The class keeps no cached rows
// or counters, so all shared state lives in the database. An empty optional means failure, and in
// the lookups also "no such row".
class SqlStore final : public Store {
 public:
  SqlStore(std::unique_ptr<sql::Database> database, SqlStoreOptions options)
      : db_(std::move(database)), options_(std::move(options)) {
    // Filled in once here so that the operations can call both generators without testing whether
    // they are set.
    if (!options_.newFriendCode) options_.newFriendCode = DefaultFriendCode;
    if (!options_.newSecret) options_.newSecret = DefaultSecret;
  }

  std::string_view Kind() const override { return db_->Kind(); }

  // ---- devices ----

  std::optional<Device> FindDevice(std::string_view deviceId, std::string* error) override {
    ErrorSink sink(error);
    Rows rows;
    // A failed query and an unknown id both give nullopt. No message is set here for the unknown
    // id, so the text is what can tell a caller the two apart.
    if (!Run(std::string("SELECT ").append(kDeviceColumns).append(" WHERE d.id = $1"),
             {Value::Text(deviceId)}, &rows, sink) ||
        rows.empty()) {
      return std::nullopt;
    }
    return ReadDevice(rows[0]);
  }

  std::optional<Device> FindDeviceByCode(std::string_view friendCode, std::string* error) override {
    ErrorSink sink(error);
    Rows rows;
    // A device without a code has NULL in c.code, which equals nothing, so it can't be found this
    // way even with an empty code. The code is compared as given: any trimming or change of case
    // has to happen before the call.
    if (!Run(std::string("SELECT ").append(kDeviceColumns).append(" WHERE c.code = $1"),
             {Value::Text(friendCode)}, &rows, sink) ||
        rows.empty()) {
      return std::nullopt;
    }
    return ReadDevice(rows[0]);
  }

  // Makes the device's row if needed, locks it, gives it a friend code and a secret where it lacks
  // them, hands out a waiting ban notice and stamps the time. All of it is one transaction, so a
  // return on any failure before the commit undoes the whole check-in, and no device is left with
  // a row but no secret.
  std::optional<CheckIn> CheckInDevice(std::string_view deviceId, std::int64_t now,
                                       std::string* error) override {
    ErrorSink sink(error);
    auto lease = db_->Borrow(sink);
    if (!lease) return std::nullopt;
    sql::Connection& connection = **lease;
    // Declared after the lease, so it is destroyed first: the rollback still runs on a connection
    // this call holds.
    Transaction transaction(connection, db_->SqlDialect());
    if (!transaction.Begin(sink)) return std::nullopt;
    const Value id = Value::Text(deviceId);
    Rows rows;
    // The insert comes first because a SELECT ... FOR UPDATE can't lock a row that doesn't exist.
    // For a known device it changes nothing, so created_time keeps its first value. After the
    // second statement a check-in of the same device running at the same time has to wait for this
    // one to end.
    if (!Run(connection,
             "INSERT INTO devices (id, created_time) VALUES ($1, $2) ON CONFLICT (id) DO NOTHING",
             {id, Value::Int(now)}, nullptr, sink) ||
        !Run(connection,
             std::string("SELECT secret, pending_notice, last_check_in_time FROM devices "
                         "WHERE id = $1")
                 .append(db_->SqlDialect().forUpdate),
             {id}, &rows, sink)) {
      return std::nullopt;
    }
    if (rows.empty()) {
      sink.Set("check-in: the device's row is missing after its insert");
      return std::nullopt;
    }
    CheckIn result;
    // Judged by whether the device has checked in before, not by whether the insert made a row. A
    // device that SetBanned put in the table first therefore still counts as created at its first
    // check-in.
    result.created = rows[0][2].isNull;
    // Taken from the row as it was before the update below sets pending_notice to 0. The device
    // read back at the end no longer carries the notice, so callers must look at result.notice.
    const std::int64_t notice = rows[0][1].integer;
    result.notice = notice == static_cast<int>(BanNotice::kBanned)     ? BanNotice::kBanned
                    : notice == static_cast<int>(BanNotice::kUnbanned) ? BanNotice::kUnbanned
                                                                       : BanNotice::kNone;
    // Gets this connection so that its statements belong to the open transaction and are undone
    // with it.
    if (!IssueFriendCode(connection, deviceId, sink)) return std::nullopt;
    // A device that has a secret keeps it. The row has been locked since it was read, so of two
    // first check-ins at once the second finds the secret the first one stored and doesn't replace
    // it.
    if (rows[0][0].text.empty()) {
      const std::string secret = options_.newSecret();
      if (secret.empty()) {
        sink.Set("check-in: no random secret could be drawn");
        return std::nullopt;
      }
      if (!Run(connection, "UPDATE devices SET secret = $2 WHERE id = $1",
               {id, Value::Text(secret)}, nullptr, sink)) {
        return std::nullopt;
      }
    }
    Rows after;
    // The notice is cleared in the same commit that stamps the time, so one check-in reports it,
    // and a rollback leaves it waiting for the next. The row is read back before the commit, while
    // it is still locked, so the result shows exactly what this check-in wrote.
    if (!Run(connection,
             "UPDATE devices SET last_check_in_time = $2, pending_notice = 0 WHERE id = $1",
             {id, Value::Int(now)}, nullptr, sink) ||
        !Run(connection, std::string("SELECT ").append(kDeviceColumns).append(" WHERE d.id = $1"),
             {id}, &after, sink) ||
        !transaction.Commit(sink)) {
      return std::nullopt;
    }
    result.device = ReadDevice(after.at(0));
    return result;
  }

  std::optional<std::string> RenewSecret(std::string_view deviceId, std::string_view presented,
                                         std::string* error) override {
    ErrorSink sink(error);
    // An empty secret is what a device without one has: it proves nothing.
    if (presented.empty()) return std::nullopt;
    const std::string secret = options_.newSecret();
    if (secret.empty()) {
      sink.Set("no random secret could be drawn");
      return std::nullopt;
    }
    // Say the device holds A and two calls present A. The first stores B with A as previous, the
    // second matches A as previous and stores C with B as previous. A third call with A now fails,
    // while B or C still renews. A wrong secret, an unknown device and a failed statement all give
    // nullopt.
    Rows rows;
    // The right-hand sides read the row as it was, so the current secret
    // becomes the previous one. A second call presenting the same secret
    // at once still finds it (as the previous one) and also renews.
    if (!Write("UPDATE devices SET previous_secret = secret, secret = $3 "
               "WHERE id = $1 AND secret <> '' AND "
               "(secret = $2 OR (previous_secret = $2 AND previous_secret <> '')) RETURNING secret",
               {Value::Text(deviceId), Value::Text(presented), Value::Text(secret)}, &rows, sink) ||
        rows.empty()) {
      return std::nullopt;
    }
    return rows[0][0].text;
  }

  // Asks for no old secret, unlike RenewSecret, so the caller must already have decided that the
  // change is allowed. The replaced secret moves to previous_secret and can still be used to renew
  // until the next change pushes it out.
  std::optional<std::string> RotateSecret(std::string_view deviceId, std::string* error) override {
    ErrorSink sink(error);
    const std::string secret = options_.newSecret();
    if (secret.empty()) {
      sink.Set("no random secret could be drawn");
      return std::nullopt;
    }
    Rows rows;
    // A device whose secret is still empty gets nullopt here, as an unknown one does: the first
    // secret comes from CheckInDevice.
    if (!Write("UPDATE devices SET previous_secret = secret, secret = $2 "
               "WHERE id = $1 AND secret <> '' RETURNING secret",
               {Value::Text(deviceId), Value::Text(secret)}, &rows, sink) ||
        rows.empty()) {
      return std::nullopt;
    }
    return rows[0][0].text;
  }

  bool SetBanned(std::string_view deviceId, bool banned, std::int64_t now,
                 std::string* error) override {
    ErrorSink sink(error);
    // A ban may name a device that has no row yet, and then makes one. The WHERE leaves a device
    // that is already banned untouched, so a repeated ban doesn't raise again a notice that a
    // check-in has delivered. The result says whether the statement ran, not whether anything
    // changed. The readers compare the stored notice with BanNotice's values, so the numbers in
    // the SQL and that enum must be changed together.
    if (banned) {
      return Write(
          "INSERT INTO devices (id, created_time, banned, pending_notice) VALUES ($1, $2, 1, 69) "
          "ON CONFLICT (id) DO UPDATE SET banned = 1, pending_notice = 69 "
          "WHERE devices.banned = 0",
          {Value::Text(deviceId), Value::Int(now)}, nullptr, sink);
    }
    // Lifting a ban makes no row for an unknown device and leaves one that isn't banned alone. If
    // the ban's own notice was still waiting it is overwritten, so the device hears just the
    // latest change.
    return Write("UPDATE devices SET banned = 0, pending_notice = 70 WHERE id = $1 AND banned = 1",
                 {Value::Text(deviceId)}, nullptr, sink);
  }

  std::optional<bool> TryClaim(std::string_view deviceId, std::int64_t now, std::int64_t interval,
                               std::string* error) override {
    ErrorSink sink(error);
    // With an interval of 3600 and a last claim at 1000, a claim at 4599 is refused and one at
    // 4600 is granted and becomes the new last claim. Test and update are one statement, so of two
    // claims at once the second meets the first one's time and is refused, given an interval above
    // 0. An unknown device gets false, since no row matches.
    Rows rows;
    // A clock set back before the last claim refuses until it passes it.
    if (!Write(
            "UPDATE devices SET last_claim_time = $2 WHERE id = $1 AND "
            "(last_claim_time IS NULL OR (last_claim_time <= $2 AND $2 - last_claim_time >= $3)) "
            "RETURNING id",
            {Value::Text(deviceId), Value::Int(now), Value::Int(interval)}, &rows, sink)) {
      return std::nullopt;
    }
    return !rows.empty();
  }

  // ---- friends ----

  std::optional<FriendResult> AddFriend(std::string_view askerId, std::string_view friendCode,
                                        std::int64_t now, std::string* error) override {
    ErrorSink sink(error);
    // The checks run from the code to the people: an unknown code, then the asker's own code, then
    // a ban on either side, then an existing link. The first that applies is the answer, so a
    // banned asker who enters an unknown code hears kNoSuchCode.
    Rows owner;
    if (!Run("SELECT device_id FROM friend_codes WHERE code = $1", {Value::Text(friendCode)},
             &owner, sink)) {
      return std::nullopt;
    }
    if (owner.empty()) return FriendResult::kNoSuchCode;
    // Copied out of the rows because low and high below may be views of it and must stay valid
    // until the insert is done.
    const std::string ownerId = owner[0][0].text;
    if (ownerId == askerId) return FriendResult::kOwnCode;
    // A device without a row can't match, so an asker who has not checked in yet counts as not
    // banned.
    Rows banned;
    if (!Run("SELECT 1 FROM devices WHERE (id = $1 OR id = $2) AND banned <> 0",
             {Value::Text(askerId), Value::Text(ownerId)}, &banned, sink)) {
      return std::nullopt;
    }
    if (!banned.empty()) return FriendResult::kBanned;
    // A link is stored once, with the smaller id first, whoever asked. If "d7" enters the code of
    // "d2", the row has low d2, high d7, from d7 and to d2. If d2 later enters d7's code the pair
    // is the same, so the insert meets the existing row, returns nothing and the answer is
    // kAlreadyFriends. AreFriends has to order ids by the same byte comparison.
    const bool askerLow = std::string_view(askerId) < std::string_view(ownerId);
    const std::string_view low = askerLow ? askerId : std::string_view(ownerId);
    const std::string_view high = askerLow ? std::string_view(ownerId) : askerId;
    Rows linked;
    if (!Write("INSERT INTO friends (low_id, high_id, from_id, to_id, time) "
               "VALUES ($1, $2, $3, $4, $5) ON CONFLICT DO NOTHING RETURNING time",
               {Value::Text(low), Value::Text(high), Value::Text(askerId), Value::Text(ownerId),
                Value::Int(now)},
               &linked, sink)) {
      return std::nullopt;
    }
    return linked.empty() ? FriendResult::kAlreadyFriends : FriendResult::kLinked;
  }

  std::optional<std::int64_t> CountEnteredCode(std::string_view deviceId,
                                               std::string* error) override {
    // to_id is the owner of the entered code, so this counts the links others made with this
    // device's code and leaves out those it made itself.
    return Count("SELECT COUNT(*) FROM friends WHERE to_id = $1", {Value::Text(deviceId)}, error);
  }

  std::optional<bool> AreFriends(std::string_view a, std::string_view b,
                                 std::string* error) override {
    ErrorSink sink(error);
    // Puts the pair in the order AddFriend stores it in, so the answer doesn't depend on which id
    // comes first. The same id twice finds nothing, because AddFriend turns down a device's own
    // code.
    const bool aLow = a < b;
    Rows rows;
    if (!Run("SELECT 1 FROM friends WHERE low_id = $1 AND high_id = $2",
             {Value::Text(aLow ? a : b), Value::Text(aLow ? b : a)}, &rows, sink)) {
      return std::nullopt;
    }
    return !rows.empty();
  }

  // ---- grants ----

  std::optional<std::int64_t> AddGrant(std::string_view deviceId, int currency, std::int64_t amount,
                                       std::int64_t now, std::string* error) override {
    ErrorSink sink(error);
    // Both ends of the range are allowed. The two checks come before the database is touched, so a
    // refused grant leaves no trace but the message.
    if (currency < 0 || currency > kMaxCurrency) {
      sink.Set("grant: currency " + std::to_string(currency) + " is not 0.." +
               std::to_string(kMaxCurrency));
      return std::nullopt;
    }
    // Zero is refused along with negative amounts, so a grant can add to a balance but not take
    // from it.
    if (amount <= 0) {
      sink.Set("grant: the amount must be above 0");
      return std::nullopt;
    }
    Rows rows;
    if (!Write("INSERT INTO grants (device_id, currency, amount, created_time) "
               "VALUES ($1, $2, $3, $4) RETURNING id",
               {Value::Text(deviceId), Value::Int(currency), Value::Int(amount), Value::Int(now)},
               &rows, sink)) {
      return std::nullopt;
    }
    // An insert without ON CONFLICT either fails or returns its one row, so the first row is there
    // after a successful Write.
    return rows.at(0)[0].integer;
  }

  std::optional<Grant> TakeGrant(std::string_view deviceId, std::optional<int> currency,
                                 std::int64_t now, std::string* error) override {
    ErrorSink sink(error);
    // The inner SELECT picks the oldest pending grant, skipping one that
    // another taker holds (PostgreSQL); the outer update checks "pending"
    // again on the row as it is when it gets it, so a grant two takers
    // picked at once goes to one of them only.
    const std::string pick =
        std::string("SELECT id FROM grants WHERE device_id = $1 AND delivered = 0") +
        (currency ? " AND currency = $3" : "") + " ORDER BY id LIMIT 1" +
        std::string(db_->SqlDialect().skipLocked);
    const std::string statement =
        "UPDATE grants SET delivered = 1, delivered_time = $2 WHERE delivered = 0 AND id = (" +
        pick + ") RETURNING " + std::string(kGrantColumns);
    Rows rows;
    // The statement mentions $3 only when a currency was asked for, and the number of values has
    // to match the parameters, hence two calls with lists of different length.
    const bool ok =
        currency ? Write(statement, {Value::Text(deviceId), Value::Int(now), Value::Int(*currency)},
                         &rows, sink)
                 : Write(statement, {Value::Text(deviceId), Value::Int(now)}, &rows, sink);
    // No row means that nothing fitting was pending or that another taker got the picked grant
    // first. A grant returned here is already marked delivered and won't be offered again, so the
    // caller must act on it.
    if (!ok || rows.empty()) return std::nullopt;
    return ReadGrant(rows[0]);
  }

  std::optional<std::vector<Grant>> PendingGrants(std::string_view deviceId,
                                                  std::string* error) override {
    ErrorSink sink(error);
    Rows rows;
    // Looks without taking: the grants stay pending. They come oldest first, the order in which
    // TakeGrant hands them out. Having none gives an empty list, while nullopt means the query
    // failed.
    if (!Run(std::string("SELECT ")
                 .append(kGrantColumns)
                 .append(" FROM grants WHERE device_id = $1 AND delivered = 0 ORDER BY id"),
             {Value::Text(deviceId)}, &rows, sink)) {
      return std::nullopt;
    }
    std::vector<Grant> grants;
    for (const auto& row : rows) grants.push_back(ReadGrant(row));
    return grants;
  }

  // ---- tunes ----

  bool SetTune(std::string_view name, std::string_view value, std::string* error) override {
    ErrorSink sink(error);
    // excluded is the row the insert tried to add, so an existing name takes the new value and a
    // new name gets a row.
    return Write(
        "INSERT INTO tunes (name, value) VALUES ($1, $2) "
        "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
        {Value::Text(name), Value::Text(value)}, nullptr, sink);
  }

  bool ClearTune(std::string_view name, std::string* error) override {
    ErrorSink sink(error);
    // Deleting a name that isn't there is also a success, so clearing twice does no harm.
    return Write("DELETE FROM tunes WHERE name = $1", {Value::Text(name)}, nullptr, sink);
  }

  std::optional<std::vector<std::pair<std::string, std::string>>> Tunes(
      std::string* error) override {
    ErrorSink sink(error);
    Rows rows;
    if (!Run("SELECT name, value FROM tunes ORDER BY name", {}, &rows, sink)) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> tunes;
    // The rows are local and not used again, so their texts are moved out instead of copied.
    for (auto& row : rows) tunes.emplace_back(std::move(row[0].text), std::move(row[1].text));
    return tunes;
  }

  // ---- records ----

  // A random point in the ids, then the first fitting record from there
  // on, wrapping round to the start: two index walks instead of sorting
  // the pool. A record after a long run of the asker's own (or banned
  // ones, or ones the wish leaves out) is picked more often than others;
  // the pool is mixed enough for that not to matter.
  std::optional<Record> DrawRecord(std::string_view notDeviceId, const RecordWish* wish, std::string* error) {
    ErrorSink sink(error);
    Rows last;
    // MAX over an empty table still gives one row, holding NULL, so the NULL test is what catches
    // an empty pool. It sets no message, since having no record to offer is not an error.
    if (!Run("SELECT MAX(id) FROM records", {}, &last, sink) || last.empty() || last[0][0].isNull) {
      return std::nullopt;
    }
    // The start may fall in a gap between ids. With records 1, 2 and 5, a start of 3, 4 or 5 leads
    // to record 5.
    const std::int64_t start = RandomBetween(1, last[0][0].integer);
    // The order here fixes the parameter numbers: $1 is the start, $2 the asker, $3 and $4 the
    // level range, and the ball patterns follow from $5.
    std::vector<Value> values{Value::Int(start), Value::Text(notDeviceId)};
    // The patterns outlive the values that refer to them.
    std::vector<std::string> patterns;
    // COALESCE counts a record whose device has no row as not banned, since the LEFT JOIN gives
    // NULL there.
    std::string where = " AND r.device_id <> $2 AND COALESCE(d.banned, 0) = 0";
    if (wish) {
      where += " AND r.level BETWEEN $3 AND $4";
      values.push_back(Value::Int(wish->minLevel));
      values.push_back(Value::Int(wish->maxLevel));
      // The ball is the header's first field: "3,,,..." begins with "3,".
      const std::size_t balls = std::min(wish->balls.size(), kMostWishedBalls);
      // The patterns are all made before the next loop takes views of them. Done in one loop, a
      // growing vector could move its strings and leave earlier views pointing at freed memory.
      // The comma in a pattern keeps 3 from matching a prefix that begins with "31,".
      for (std::size_t i = 0; i < balls; ++i) patterns.push_back(std::to_string(wish->balls[i]) + ",%");
      // For balls 3 and 7 there are four values so far, so this adds " AND (r.prefix LIKE $5 OR
      // r.prefix LIKE $6)". Without the brackets the OR would split the whole condition and let in
      // the asker's own or banned records. An empty list adds nothing, so any ball fits, and balls
      // past kMostWishedBalls are ignored.
      for (std::size_t i = 0; i < balls; ++i) {
        where += i == 0 ? " AND (" : " OR ";
        where += "r.prefix LIKE $" + std::to_string(values.size() + 1);
        values.push_back(Value::Text(patterns[i]));
      }
      if (balls > 0) where += ")";
    }
    const std::string pick = std::string("SELECT ")
                                 .append(kRecordColumns)
                                 .append(" WHERE r.id >= $1")
                                 .append(where)
                                 .append(" ORDER BY r.id LIMIT 1");
    // Covers the ids below the start, so the two queries together look at the whole pool once.
    // Both use the same parameters in the same places and can share one list of values.
    const std::string wrap = std::string("SELECT ")
                                 .append(kRecordColumns)
                                 .append(" WHERE r.id < $1")
                                 .append(where)
                                 .append(" ORDER BY r.id LIMIT 1");
    Rows rows;
    if (!RunValues(pick, values, &rows, sink)) return std::nullopt;
    // The second query runs only when the first worked and found nothing. If it finds nothing
    // either, no record in the pool fits.
    if (rows.empty() && !RunValues(wrap, values, &rows, sink)) return std::nullopt;
    if (rows.empty()) return std::nullopt;
    return ReadRecord(rows[0]);
  }


  std::optional<std::int64_t> AddRecord(const Record& record, std::string* error) override {
    ErrorSink sink(error);
    Rows rows;
    // The id in the passed record is not used: the database gives the new one, which is returned.
    if (!Write("INSERT INTO records (device_id, name, level, mode, seed, prefix, action, time) "
               "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING id",
               {Value::Text(record.deviceId), Value::Text(record.name), Value::Int(record.level),
                Value::Int(record.mode), Value::Int(record.seed), Value::Text(record.prefix),
                Value::Text(record.action), Value::Int(record.time)},
               &rows, sink)) {
      return std::nullopt;
    }
    return rows.at(0)[0].integer;
  }

  std::optional<Record> RandomRecord(std::string_view notDeviceId, std::string* error) override {
    return DrawRecord(notDeviceId, nullptr, error);
  }

  std::optional<Record> RandomRecordNear(std::string_view notDeviceId, const RecordWish& wish,
                                         std::string* error) override {
    // The wish is strict: if no record fits it the result is nullopt, and a caller who wants any
    // record instead has to ask RandomRecord.
    return DrawRecord(notDeviceId, &wish, error);
  }

  std::optional<std::vector<Record>> MoreRecordsOfPlayer(std::int64_t recordId, int limit,
                                                         std::string* error) override {
    ErrorSink sink(error);
    std::vector<Record> records;
    // Answered without a query, because the databases differ on a negative LIMIT: SQLite reads it
    // as no limit and PostgreSQL raises an error.
    if (limit <= 0) return records;
    Rows rows;
    // An unknown recordId makes the inner SELECT NULL, which equals no device, so the result is an
    // empty list and not an error. The given record is left out and the rest come newest id first.
    if (!Run(
            std::string("SELECT ")
                .append(kRecordColumns)
                .append(" WHERE r.device_id = (SELECT device_id FROM records WHERE id = $1) "
                        "AND r.id <> $1 AND COALESCE(d.banned, 0) = 0 ORDER BY r.id DESC LIMIT $2"),
            {Value::Int(recordId), Value::Int(limit)}, &rows, sink)) {
      return std::nullopt;
    }
    for (const auto& row : rows) records.push_back(ReadRecord(row));
    return records;
  }

  std::optional<Record> FindRecord(std::int64_t recordId, std::string* error) override {
    ErrorSink sink(error);
    Rows rows;
    // Has no ban test, unlike the random draws, so a banned device's record can still be fetched
    // by its id.
    if (!Run(std::string("SELECT ").append(kRecordColumns).append(" WHERE r.id = $1"),
             {Value::Int(recordId)}, &rows, sink) ||
        rows.empty()) {
      return std::nullopt;
    }
    return ReadRecord(rows[0]);
  }

  std::optional<Record> LatestRecordOfDevice(std::string_view deviceId,
                                             std::string* error) override {
    ErrorSink sink(error);
    Rows rows;
    // Latest means the highest id, not the greatest time, so a record stored later wins even if
    // its own time is earlier. A ban makes no difference here.
    if (!Run(std::string("SELECT ")
                 .append(kRecordColumns)
                 .append(" WHERE r.device_id = $1 ORDER BY r.id DESC LIMIT 1"),
             {Value::Text(deviceId)}, &rows, sink) ||
        rows.empty()) {
      return std::nullopt;
    }
    return ReadRecord(rows[0]);
  }

  std::optional<std::int64_t> CountRecords(std::string* error) override {
    return Count("SELECT COUNT(*) FROM records", {}, error);
  }

  std::optional<std::int64_t> CountRecordsOfDevice(std::string_view deviceId,
                                                   std::string* error) override {
    return Count("SELECT COUNT(*) FROM records WHERE device_id = $1", {Value::Text(deviceId)},
                 error);
  }

  // ---- wins ----

  bool AddWin(std::string_view deviceId, int region, std::int64_t weekStart,
              std::string* error) override {
    ErrorSink sink(error);
    // The addition happens inside the statement on the stored count, so two wins arriving at once
    // are both counted. The first win of a device in a region and week makes the row with 1. The
    // readers compare week_start for equality, so callers must pass the identical start for a
    // whole week.
    return Write(
        "INSERT INTO weekly_wins (device_id, region, week_start, wins) "
        "VALUES ($1, $2, $3, 1) ON CONFLICT (device_id, region, week_start) "
        "DO UPDATE SET wins = weekly_wins.wins + 1",
        {Value::Text(deviceId), Value::Int(region), Value::Int(weekStart)}, nullptr, sink);
  }

  std::optional<std::vector<RegionWins>> WeekStandings(std::int64_t weekStart,
                                                       std::string* error) override {
    ErrorSink sink(error);
    Rows rows;
    // PostgreSQL's SUM can yield NUMERIC, and the cast makes it the integer the code below reads.
    // Equal totals are ordered by region number, so the standings don't change between calls. Wins
    // of banned devices count for their region here, unlike in TopDeviceOfWeek.
    if (!Run("SELECT region, CAST(SUM(wins) AS BIGINT) AS total FROM weekly_wins "
             "WHERE week_start = $1 GROUP BY region ORDER BY total DESC, region ASC",
             {Value::Int(weekStart)}, &rows, sink)) {
      return std::nullopt;
    }
    std::vector<RegionWins> standings;
    for (const auto& row : rows) {
      if (row[1].integer > 0) {
        standings.push_back(RegionWins{static_cast<int>(row[0].integer), row[1].integer});
      }
    }
    return standings;
  }

  std::optional<DeviceWins> TopDeviceOfWeek(std::int64_t weekStart, std::string* error) override {
    ErrorSink sink(error);
    Rows rows;
    // Adds up a device's wins over all regions: 3 in one and 2 in another make 5 and beat 4 in a
    // single region. Banned devices drop out before the sums, and a tie goes to the smaller id. A
    // week without wins gives nullopt with no message set here.
    if (!Run("SELECT w.device_id, CAST(SUM(w.wins) AS BIGINT) AS total FROM weekly_wins w "
             "LEFT JOIN devices d ON d.id = w.device_id "
             "WHERE w.week_start = $1 AND COALESCE(d.banned, 0) = 0 "
             "GROUP BY w.device_id ORDER BY total DESC, w.device_id ASC LIMIT 1",
             {Value::Int(weekStart)}, &rows, sink) ||
        rows.empty()) {
      return std::nullopt;
    }
    return DeviceWins{rows[0][0].text, rows[0][1].integer};
  }

  std::optional<std::int64_t> WinsOfDevice(std::string_view deviceId, std::int64_t weekStart,
                                           std::string* error) override {
    // SUM over no rows is NULL, so COALESCE turns a device without wins that week into 0. That
    // leaves nullopt to mean failure.
    return Count(
        "SELECT CAST(COALESCE(SUM(wins), 0) AS BIGINT) FROM weekly_wins "
        "WHERE device_id = $1 AND week_start = $2",
        {Value::Text(deviceId), Value::Int(weekStart)}, error);
  }

  std::optional<std::int64_t> TotalWinsOfDevice(std::string_view deviceId,
                                                std::string* error) override {
    return Count(
        "SELECT CAST(COALESCE(SUM(wins), 0) AS BIGINT) FROM weekly_wins "
        "WHERE device_id = $1",
        {Value::Text(deviceId)}, error);
  }

  // ---- scores ----

  std::optional<bool> PostScore(std::string_view deviceId, std::string_view name,
                                std::string_view game, int board, std::int64_t score,
                                ScoreRule rule, std::int64_t now, std::string* error) override {
    // Under kKeepHighest with 500 stored, posting 500 changes nothing and returns false, even if
    // the name differs, while 501 replaces name, score and time. An equal score thus keeps its
    // earlier time, which TopScores ranks first. Under the other rule the latest post replaces the
    // stored one, even a higher one, and the answer is true.
    ErrorSink sink(error);
    // RETURNING gives a row only when the insert or the update happened.
    const std::string_view statement =
        rule == ScoreRule::kKeepHighest
            ? "INSERT INTO scores (device_id, game, board, name, score, time) "
              "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (device_id, game, board) "
              "DO UPDATE SET name = excluded.name, score = excluded.score, time = excluded.time "
              "WHERE excluded.score > scores.score RETURNING score"
            : "INSERT INTO scores (device_id, game, board, name, score, time) "
              "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (device_id, game, board) "
              "DO UPDATE SET name = excluded.name, score = excluded.score, time = excluded.time "
              "RETURNING score";
    Rows rows;
    if (!Write(statement,
               {Value::Text(deviceId), Value::Text(game), Value::Int(board), Value::Text(name),
                Value::Int(score), Value::Int(now)},
               &rows, sink)) {
      return std::nullopt;
    }
    return !rows.empty();
  }

  std::optional<std::vector<ScoreEntry>> TopScores(std::string_view game, int board, int count,
                                                   std::string* error) override {
    ErrorSink sink(error);
    std::vector<ScoreEntry> entries;
    // Keeps zero and negative counts from reaching LIMIT, as in MoreRecordsOfPlayer.
    if (count <= 0) return entries;
    Rows rows;
    // Equal scores go to the earlier time and then to the smaller id, so the order is fixed.
    // Scores of devices without a row are listed, those of banned devices are not.
    if (!Run("SELECT s.device_id, s.name, s.score, s.time FROM scores s "
             "LEFT JOIN devices d ON d.id = s.device_id "
             "WHERE s.game = $1 AND s.board = $2 AND COALESCE(d.banned, 0) = 0 "
             "ORDER BY s.score DESC, s.time ASC, s.device_id ASC LIMIT $3",
             {Value::Text(game), Value::Int(board), Value::Int(count)}, &rows, sink)) {
      return std::nullopt;
    }
    for (const auto& row : rows) entries.push_back(ReadScore(row));
    return entries;
  }

  std::optional<ScoreEntry> ScoreOf(std::string_view deviceId, std::string_view game, int board,
                                    std::string* error) override {
    ErrorSink sink(error);
    Rows rows;
    // Reads one entry whether or not the device is banned, so a banned player's score can be found
    // here while TopScores hides it.
    if (!Run("SELECT device_id, name, score, time FROM scores "
             "WHERE device_id = $1 AND game = $2 AND board = $3",
             {Value::Text(deviceId), Value::Text(game), Value::Int(board)}, &rows, sink) ||
        rows.empty()) {
      return std::nullopt;
    }
    return ReadScore(rows[0]);
  }

  std::optional<bool> TakeRate(std::string_view deviceId, std::string_view bucket, std::int64_t now,
                               std::int64_t windowSeconds, int maxPerWindow,
                               std::string* error) override {
    ErrorSink sink(error);
    // A window ends `windowSeconds` after it began, or at once when the
    // clock went back before its start.
    Rows rows;
    // Both CASE expressions read the row as it was, so they agree on whether a new window starts.
    // With a window of 60 seconds, at most 2 uses and a first use at 100, the use at 130 is the
    // second and passes, one at 159 is the third and is refused, and one at 160 starts a new
    // window with 1. Refused uses are counted too but don't move the start, so asking again and
    // again doesn't prolong the wait.
    if (!Write("INSERT INTO rates (device_id, bucket, window_start, uses) VALUES ($1, $2, $3, 1) "
               "ON CONFLICT (device_id, bucket) DO UPDATE SET "
               "uses = CASE WHEN excluded.window_start < rates.window_start OR "
               "excluded.window_start - rates.window_start >= $4 THEN 1 ELSE rates.uses + 1 END, "
               "window_start = CASE WHEN excluded.window_start < rates.window_start OR "
               "excluded.window_start - rates.window_start >= $4 "
               "THEN excluded.window_start ELSE rates.window_start END "
               "RETURNING uses",
               {Value::Text(deviceId), Value::Text(bucket), Value::Int(now),
                Value::Int(windowSeconds)},
               &rows, sink)) {
      return std::nullopt;
    }
    // Insert and update both return a row, as the update has no WHERE. The count includes the
    // present use, so a maximum of 0 refuses everything.
    return rows.at(0)[0].integer <= maxPerWindow;
  }

  // ---- admin ----

  std::optional<StoreStats> Stats(std::string* error) override {
    ErrorSink sink(error);
    Rows rows;
    // One statement reads all the figures, so they belong to the same moment instead of drifting
    // apart between queries.
    if (!Run("SELECT "
             "(SELECT COUNT(*) FROM devices), "
             "(SELECT COUNT(*) FROM devices WHERE banned <> 0), "
             "(SELECT COUNT(*) FROM records), "
             "(SELECT COUNT(*) FROM grants WHERE delivered = 0), "
             "(SELECT COUNT(*) FROM grants WHERE delivered <> 0), "
             "(SELECT COUNT(*) FROM friends), "
             "(SELECT COUNT(*) FROM tunes), "
             "(SELECT COUNT(*) FROM scores), "
             "(SELECT CAST(COALESCE(SUM(wins), 0) AS BIGINT) FROM weekly_wins), "
             "(SELECT MAX(version) FROM schema_version)",
             {}, &rows, sink)) {
      return std::nullopt;
    }
    const sql::Row& row = rows.at(0);
    StoreStats stats;
    // The fields are filled by position, so a new figure must be added at the same place in the
    // SELECT and in this list.
    stats.devices = row[0].integer;
    stats.bannedDevices = row[1].integer;
    stats.records = row[2].integer;
    stats.pendingGrants = row[3].integer;
    stats.deliveredGrants = row[4].integer;
    stats.friendLinks = row[5].integer;
    stats.tunes = row[6].integer;
    stats.scores = row[7].integer;
    stats.wins = row[8].integer;
    stats.schemaVersion = static_cast<int>(row[9].integer);
    return stats;
  }

  std::optional<int> SchemaVersion(std::string* error) override {
    auto version = Count("SELECT MAX(version) FROM schema_version", {}, error);
    if (!version) return std::nullopt;
    return static_cast<int>(*version);
  }

 private:
  // A transaction on a leased connection; rolled back unless committed.
  class Transaction {
   public:
    // Keeps references to both, so the connection's lease and the dialect must outlive the
    // transaction.
    Transaction(sql::Connection& connection, const sql::Dialect& dialect)
        : connection_(connection), dialect_(dialect) {}
    ~Transaction() {
      if (open_) {
        // The rollback's own message goes into a throwaway text, so that the caller still sees the
        // error that led to it.
        std::string ignored;
        connection_.RunScript("ROLLBACK", &ignored);
      }
    }
    bool Begin(std::string* error) {
      // open_ is set only when the begin worked, so a failed begin is not followed by a rollback.
      open_ = connection_.RunScript(dialect_.begin, error);
      return open_;
    }
    bool Commit(std::string* error) {
      open_ = false;
      return connection_.RunScript("COMMIT", error);
    }

   private:
    sql::Connection& connection_;
    const sql::Dialect& dialect_;
    bool open_ = false;
  };

  // For statements inside a transaction, which must stay on the connection that began it. rows may
  // be null when no result is wanted. The span points into the caller's list, which lives until
  // the call returns.
  bool Run(sql::Connection& connection, std::string_view statement,
           std::initializer_list<Value> values, Rows* rows, std::string* error) {
    return connection.Run(statement, std::span<const Value>(values.begin(), values.size()), rows,
                          error);
  }

  bool Run(std::string_view statement, std::initializer_list<Value> values, Rows* rows,
           std::string* error) {
    // The connection is borrowed for this one statement and given back on return. Inside a
    // transaction use the overload above, since a connection borrowed here would not be part of
    // it.
    auto lease = db_->Borrow(error);
    return lease && Run(**lease, statement, values, rows, error);
  }
  // The same for a list of values whose length is known only at run time, as in DrawRecord.
  bool RunValues(std::string_view statement, std::span<const Value> values, Rows* rows, std::string* error) {
    auto lease = db_->Borrow(error);
    return lease && (**lease).Run(statement, values, rows, error);
  }

  // A statement that writes: committed (perhaps together with other
  // threads' writes, sql_database.h) before it returns.
  bool Write(std::string_view statement, std::initializer_list<Value> values, Rows* rows,
             std::string* error) {
    return db_->Write(statement, std::span<const Value>(values.begin(), values.size()), rows,
                      error);
  }

  std::optional<std::int64_t> Count(std::string_view statement, std::initializer_list<Value> values,
                                    std::string* error) {
    // Clears the message itself, which is why the methods that just return Count pass their error
    // pointer on without a sink of their own.
    ErrorSink sink(error);
    Rows rows;
    if (!Run(statement, values, &rows, sink)) return std::nullopt;
    // Guards the indexing below: a statement that gives no row ends in a message instead of a read
    // past the end.
    if (rows.empty() || rows[0].empty()) {
      sink.Set("a count gave no row");
      return std::nullopt;
    }
    return rows[0][0].integer;
  }

  // Gives the device a friend code unless it has one. The codes' table has
  // both columns unique: an insert that meets a taken code (or finds that
  // another process just gave this device one) inserts nothing and raises
  // no error, so the transaction goes on and draws again.
  bool IssueFriendCode(sql::Connection& connection, std::string_view deviceId, std::string* error) {
    const Value id = Value::Text(deviceId);
    // The SELECT at the top of a pass does two jobs: it spares a device that already has a code,
    // and it shows whether the insert of the pass before took effect. The insert itself doesn't
    // tell, since meeting a taken code is not an error.
    for (int attempt = 0; attempt < kFriendCodeAttempts; ++attempt) {
      Rows have;
      if (!Run(connection, "SELECT code FROM friend_codes WHERE device_id = $1", {id}, &have,
               error)) {
        return false;
      }
      if (!have.empty()) return true;
      const std::string code = options_.newFriendCode();
      // An empty code means that the generator failed. It has to stop here, or '' would be stored
      // as a real code.
      if (code.empty()) {
        *error = "check-in: no random friend code could be drawn";
        return false;
      }
      if (!Run(connection,
               "INSERT INTO friend_codes (code, device_id) VALUES ($1, $2) "
               "ON CONFLICT DO NOTHING",
               {Value::Text(code), id}, nullptr, error)) {
        return false;
      }
    }
    *error =
        "check-in: no free friend code after " + std::to_string(kFriendCodeAttempts) + " draws";
    return false;
  }

  std::unique_ptr<sql::Database> db_;
  SqlStoreOptions options_;
};

}  // namespace

std::unique_ptr<Store> OpenSqlStore(std::string_view kind, const std::filesystem::path& dataDir,
                                    std::string_view conninfo, SqlStoreOptions options,
                                    std::string* error) {
  std::string local;
  // The same fallback as in ErrorSink: from here on there is a text to write to even if the caller
  // passed none.
  std::string* message = error ? error : &local;
  message->clear();
  std::unique_ptr<sql::Database> database;
  if (kind == "sqlite") {
    std::error_code failed;
    // A directory that already exists is not an error. The overload with an error code reports
    // failures through it, so they become a message and not an exception. dataDir matters for
    // SQLite alone, as conninfo does for PostgreSQL.
    std::filesystem::create_directories(dataDir, failed);
    if (failed) {
      *message = dataDir.string() + ": " + failed.message();
      return nullptr;
    }
    database = sql::OpenSqliteDatabase((dataDir / kSqliteFileName).string(), message);
  } else if (kind == "postgres") {
    database = sql::OpenPostgresDatabase(conninfo, message);
  } else {
    *message = "unknown store \"" + std::string(kind) + "\" (sqlite or postgres)";
    return nullptr;
  }
  // The migration runs before the store exists, so no operation can meet tables that are missing
  // or out of date. If it fails, the database object is destroyed on return and the caller gets
  // null with the message.
  if (!database || !database->Migrate(message)) return nullptr;
  return std::make_unique<SqlStore>(std::move(database), std::move(options));
}

}  // namespace kv::server
