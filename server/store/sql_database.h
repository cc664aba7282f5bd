// The little the store needs of a SQL database, so the store's logic is
// written once (sql_store.cpp) and runs on SQLite and on PostgreSQL alike.
//
// A statement's text uses $1, $2, ... for its values; the values are always
// bound (SQLite: sqlite3_bind_*, PostgreSQL: a prepared statement), never
// pasted into the text. Texts travel as bytes: SQLite keeps them as TEXT
// with its byte-wise collation, PostgreSQL as BYTEA, so both compare and
// order them byte by byte and keep any byte a client sent.
//
// Internal to the store library; the scripts see store.h only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv::server::sql {

// A value bound to a statement: an integer or a text.
struct Value {
  bool isText = false;
  std::int64_t integer = 0;
  std::string_view text;  // must outlive the call it is bound in

  static Value Int(std::int64_t v) { return Value{false, v, {}}; }
  static Value Text(std::string_view v) { return Value{true, 0, v}; }
};

// One column of a result row.
struct Cell {
  bool isNull = true;
  std::int64_t integer = 0;  // an integer column (0 otherwise)
  std::string text;          // a text column ("" otherwise)
};
using Row = std::vector<Cell>;
using Rows = std::vector<Row>;

// What differs between the two databases in the statements themselves.
struct Dialect {
  std::string_view begin;      // starts a transaction that will write
  std::string_view forUpdate;  // appended to a SELECT that locks its rows
  std::string_view skipLocked; // ... and skips the rows others have locked
};

// One connection, used by one thread at a time.
class Connection {
 public:
  virtual ~Connection() = default;
  // Runs one statement with its values; the rows it returns go to `rows`
  // (when not null). False, with the database's message in `*error`, when
  // it fails.
  virtual bool Run(std::string_view statement, std::span<const Value> values, Rows* rows,
                   std::string* error) = 0;
  // Runs statements without values (the schema, transaction control).
  virtual bool RunScript(std::string_view script, std::string* error) = 0;
};

// A pool of connections to one database.
class Database {
 public:
  virtual ~Database() = default;
  virtual std::string_view Kind() const = 0;
  virtual const Dialect& SqlDialect() const = 0;
  // Lends a connection until the lease ends; waits while all are lent.
  // Null, with the reason, when no connection can be made.
  class Lease;
  virtual std::optional<Lease> Borrow(std::string* error) = 0;
  // Creates or brings the schema up to the latest version, guarded against
  // other processes doing the same at once.
  virtual bool Migrate(std::string* error) = 0;

 protected:
  friend class Lease;
  virtual void GiveBack(Connection* connection) = 0;
};

class Database::Lease {
 public:
  Lease(Database* owner, Connection* connection) : owner_(owner), connection_(connection) {}
  Lease(Lease&& other) noexcept : owner_(other.owner_), connection_(other.connection_) {
    other.connection_ = nullptr;
  }
  Lease& operator=(Lease&&) = delete;
  Lease(const Lease&) = delete;
  ~Lease() {
    if (connection_) owner_->GiveBack(connection_);
  }
  Connection* operator->() const { return connection_; }
  Connection& operator*() const { return *connection_; }

 private:
  Database* owner_;
  Connection* connection_;
};

std::unique_ptr<Database> OpenSqliteDatabase(const std::string& file, std::string* error);
std::unique_ptr<Database> OpenPostgresDatabase(std::string_view conninfo, std::string* error);

}  // namespace kv::server::sql
