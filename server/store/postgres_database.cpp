// The PostgreSQL side of sql_database.h, on libpq: a small pool of
// connections, each statement prepared once per connection and run with
// its values bound (texts as BYTEA in binary form, integers as BIGINT),
// results read in binary form. Several server processes share one
// database; the schema's migration takes an advisory lock so processes
// starting at once do not race.
#include <libpq-fe.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/store/schema.h"
#include "server/store/sql_database.h"

namespace kv::server::sql {
namespace {

// Type ids of the built-in types used here (pg_type.h is a server header).
constexpr Oid kBoolOid = 16;
constexpr Oid kByteaOid = 17;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt2Oid = 21;
constexpr Oid kInt4Oid = 23;
constexpr Oid kTextOid = 25;
constexpr Oid kVarcharOid = 1043;

constexpr std::size_t kMaxConnections = 8;

// The key of the advisory lock that makes migrations take turns ("kvsc").
constexpr std::int64_t kMigrationLockKey = 0x6b767363;

constexpr Dialect kPostgresDialect{
    .begin = "BEGIN",
    .forUpdate = " FOR UPDATE",
    .skipLocked = " FOR UPDATE SKIP LOCKED",
};

std::int64_t BigEndian(const char* bytes, int size) {
  std::uint64_t value = 0;
  for (int i = 0; i < size; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  // Sign-extend a narrower integer.
  if (size < 8 && size > 0 && (static_cast<unsigned char>(bytes[0]) & 0x80)) {
    value |= ~std::uint64_t{0} << (8 * size);
  }
  return static_cast<std::int64_t>(value);
}

std::string Trimmed(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

class PostgresConnection final : public Connection {
 public:
  explicit PostgresConnection(PGconn* connection) : connection_(connection) {
    // Notices ("relation already exists, skipping") are not errors.
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
  }
  ~PostgresConnection() override { PQfinish(connection_); }

  // After a lost connection (the database restarted): connects again; the
  // statements prepared before are gone with the old session.
  bool Healthy() {
    if (PQstatus(connection_) == CONNECTION_OK) return true;
    PQreset(connection_);
    prepared_.clear();
    return PQstatus(connection_) == CONNECTION_OK;
  }
  std::string Message() const { return Trimmed(PQerrorMessage(connection_)); }

  bool Run(std::string_view statement, std::span<const Value> values, Rows* rows,
           std::string* error) override {
    const std::string* name = Prepare(statement, values, error);
    if (!name) return false;
    std::vector<std::string> numbers(values.size());
    std::vector<const char*> pointers(values.size());
    std::vector<int> lengths(values.size());
    std::vector<int> formats(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (values[i].isText) {
        // A null pointer would bind SQL NULL; an empty text is a text.
        pointers[i] = values[i].text.empty() ? "" : values[i].text.data();
        lengths[i] = static_cast<int>(values[i].text.size());
        formats[i] = 1;
      } else {
        numbers[i] = std::to_string(values[i].integer);
        pointers[i] = numbers[i].c_str();
        formats[i] = 0;
      }
    }
    PGresult* result =
        PQexecPrepared(connection_, name->c_str(), static_cast<int>(values.size()), pointers.data(),
                       lengths.data(), formats.data(), /*resultFormat=*/1);
    const bool ok = Read(result, rows, error);
    PQclear(result);
    return ok;
  }

  bool RunScript(std::string_view script, std::string* error) override {
    PGresult* result = PQexec(connection_, std::string(script).c_str());
    const ExecStatusType status = PQresultStatus(result);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok) *error = Trimmed(result ? PQresultErrorMessage(result) : PQerrorMessage(connection_));
    PQclear(result);
    return ok;
  }

 private:
  const std::string* Prepare(std::string_view statement, std::span<const Value> values,
                             std::string* error) {
    std::string text(statement);
    auto found = prepared_.find(text);
    if (found != prepared_.end()) return &found->second;
    std::vector<Oid> types;
    for (const Value& value : values) types.push_back(value.isText ? kByteaOid : kInt8Oid);
    std::string name = "kv" + std::to_string(prepared_.size() + 1);
    PGresult* result = PQprepare(connection_, name.c_str(), text.c_str(),
                                 static_cast<int>(types.size()), types.data());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ok) *error = Trimmed(result ? PQresultErrorMessage(result) : PQerrorMessage(connection_));
    PQclear(result);
    if (!ok) return nullptr;
    return &prepared_.emplace(std::move(text), std::move(name)).first->second;
  }

  bool Read(PGresult* result, Rows* rows, std::string* error) {
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      *error = Trimmed(result ? PQresultErrorMessage(result) : PQerrorMessage(connection_));
      return false;
    }
    if (!rows || status != PGRES_TUPLES_OK) return true;
    const int columns = PQnfields(result);
    for (int r = 0; r < PQntuples(result); ++r) {
      Row& row = rows->emplace_back(static_cast<std::size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        if (PQgetisnull(result, r, c)) continue;
        Cell& cell = row[static_cast<std::size_t>(c)];
        cell.isNull = false;
        const char* bytes = PQgetvalue(result, r, c);
        const int size = PQgetlength(result, r, c);
        switch (PQftype(result, c)) {
          case kInt8Oid:
          case kInt4Oid:
          case kInt2Oid:
          case kBoolOid:
            cell.integer = BigEndian(bytes, size);
            break;
          case kByteaOid:
          case kTextOid:
          case kVarcharOid:
            cell.text.assign(bytes, static_cast<std::size_t>(size));
            break;
          default:
            *error =
                std::string("column ") + PQfname(result, c) + " has a type the store cannot read";
            return false;
        }
      }
    }
    return true;
  }

  PGconn* connection_;
  std::unordered_map<std::string, std::string> prepared_;  // text -> name
};

class PostgresDatabase final : public Database {
 public:
  explicit PostgresDatabase(std::string conninfo) : conninfo_(std::move(conninfo)) {}
  ~PostgresDatabase() override {
    for (PostgresConnection* connection : all_) delete connection;
  }

  std::string_view Kind() const override { return "postgres"; }
  const Dialect& SqlDialect() const override { return kPostgresDialect; }

  std::optional<Lease> Borrow(std::string* error) override {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (!idle_.empty()) {
        PostgresConnection* connection = idle_.back();
        idle_.pop_back();
        lock.unlock();
        if (!connection->Healthy()) {
          *error = "database: " + connection->Message();
          GiveBack(connection);
          return std::nullopt;
        }
        return Lease(this, connection);
      }
      if (all_.size() + opening_ < kMaxConnections) break;
      returned_.wait(lock);
    }
    ++opening_;
    lock.unlock();
    PostgresConnection* connection = Connect(error);
    lock.lock();
    --opening_;
    if (!connection) {
      returned_.notify_one();
      return std::nullopt;
    }
    all_.push_back(connection);
    return Lease(this, connection);
  }

  bool Migrate(std::string* error) override {
    auto lease = Borrow(error);
    if (!lease) return false;
    // The transaction's own advisory lock: held until it commits or rolls
    // back, and let go by the database if this process dies meanwhile.
    const std::string lock =
        "SELECT pg_advisory_xact_lock(" + std::to_string(kMigrationLockKey) + ")";
    return MigrateSchema(**lease, true, kPostgresDialect.begin, lock, error);
  }

 private:
  void GiveBack(Connection* connection) override {
    {
      std::lock_guard lock(mutex_);
      idle_.push_back(static_cast<PostgresConnection*>(connection));
    }
    returned_.notify_one();
  }

  PostgresConnection* Connect(std::string* error) {
    PGconn* connection = PQconnectdb(conninfo_.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
      *error = "database: " + Trimmed(PQerrorMessage(connection));
      PQfinish(connection);
      return nullptr;
    }
    return new PostgresConnection(connection);
  }

  const std::string conninfo_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<PostgresConnection*> all_;
  std::vector<PostgresConnection*> idle_;
  std::size_t opening_ = 0;
};

}  // namespace

std::unique_ptr<Database> OpenPostgresDatabase(std::string_view conninfo, std::string* error) {
  auto database = std::make_unique<PostgresDatabase>(std::string(conninfo));
  if (!database->Borrow(error)) return nullptr;
  return database;
}

}  // namespace kv::server::sql
