// The SQLite side of sql_database.h: one database file, WAL, a write
// acknowledged only once it is on disk (synchronous=FULL), and a small pool
// of connections so requests on several threads read at once (WAL lets
// readers run beside the one writer; writers queue on the busy timeout).
//
// A commit costs a sync of the log (a few tenths of a millisecond here), and
// SQLite commits one writer at a time, so single writes from many threads
// would each wait for every sync before theirs. Write() therefore hands its
// statement to one writer thread that runs whatever statements are waiting
// in one transaction and commits them with one sync (group commit): each
// caller still gets its own statement's answer, and only after the commit.
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/store/schema.h"
#include "server/store/sql_database.h"

namespace kv::server::sql {
namespace {

// How long a statement waits for another connection's write to finish
// before it gives up with "database is locked".
constexpr int kBusyTimeoutMs = 10000;
// Connections in the pool; beyond it a request waits for one to come back.
constexpr std::size_t kMaxConnections = 8;
// Statements the writer commits together at most.
constexpr std::size_t kMaxGroup = 256;

constexpr Dialect kSqliteDialect{
    // Takes the write lock at once, so a transaction never has to upgrade
    // a read lock (which in WAL fails at once rather than waiting).
    .begin = "BEGIN IMMEDIATE",
    .forUpdate = "",
    .skipLocked = "",
};

// $1 -> ?1: the statements are written once for both databases; SQLite's
// numbered parameters take the same numbers.
std::string SqliteText(std::string_view statement) {
  std::string text(statement);
  for (char& c : text) {
    if (c == '$') c = '?';
  }
  return text;
}

class SqliteConnection final : public Connection {
 public:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  ~SqliteConnection() override {
    for (auto& [text, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  bool Run(std::string_view statement, std::span<const Value> values, Rows* rows,
           std::string* error) override {
    sqlite3_stmt* prepared = Prepare(statement, error);
    if (!prepared) return false;
    bool ok = Bind(prepared, values, error) && Step(prepared, rows, error);
    sqlite3_reset(prepared);
    sqlite3_clear_bindings(prepared);
    return ok;
  }

  // False once SQLite has rolled back the open transaction by itself (after
  // some errors: a full disk, an I/O error).
  bool InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

  bool RunScript(std::string_view script, std::string* error) override {
    char* message = nullptr;
    std::string text(script);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      *error = message ? message : sqlite3_errmsg(db_);
      sqlite3_free(message);
      return false;
    }
    return true;
  }

 private:
  sqlite3_stmt* Prepare(std::string_view statement, std::string* error) {
    std::string text = SqliteText(statement);
    auto found = statements_.find(text);
    if (found != statements_.end()) return found->second;
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()),
                           SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK) {
      *error = sqlite3_errmsg(db_);
      sqlite3_finalize(prepared);
      return nullptr;
    }
    statements_.emplace(std::move(text), prepared);
    return prepared;
  }

  bool Bind(sqlite3_stmt* prepared, std::span<const Value> values, std::string* error) {
    if (static_cast<int>(values.size()) != sqlite3_bind_parameter_count(prepared)) {
      *error = "statement takes " + std::to_string(sqlite3_bind_parameter_count(prepared)) +
               " values, given " + std::to_string(values.size());
      return false;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int index = static_cast<int>(i) + 1;
      const Value& value = values[i];
      const int result = value.isText
                             ? sqlite3_bind_text64(prepared, index, value.text.data(),
                                                   value.text.size(), SQLITE_TRANSIENT, SQLITE_UTF8)
                             : sqlite3_bind_int64(prepared, index, value.integer);
      if (result != SQLITE_OK) {
        *error = sqlite3_errmsg(db_);
        return false;
      }
    }
    return true;
  }

  bool Step(sqlite3_stmt* prepared, Rows* rows, std::string* error) {
    for (;;) {
      const int result = sqlite3_step(prepared);
      if (result == SQLITE_DONE) return true;
      if (result != SQLITE_ROW) {
        *error = sqlite3_errmsg(db_);
        return false;
      }
      if (!rows) continue;
      Row& row = rows->emplace_back();
      const int columns = sqlite3_column_count(prepared);
      row.resize(static_cast<std::size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        Cell& cell = row[static_cast<std::size_t>(c)];
        switch (sqlite3_column_type(prepared, c)) {
          case SQLITE_NULL:
            break;
          case SQLITE_INTEGER:
          case SQLITE_FLOAT:
            cell.isNull = false;
            cell.integer = sqlite3_column_int64(prepared, c);
            break;
          default: {
            cell.isNull = false;
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(prepared, c));
            const int size = sqlite3_column_bytes(prepared, c);
            if (bytes && size > 0) cell.text.assign(bytes, static_cast<std::size_t>(size));
            break;
          }
        }
      }
    }
  }

  sqlite3* db_;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

class SqliteDatabase final : public Database {
 public:
  explicit SqliteDatabase(std::string file) : file_(std::move(file)) {}
  ~SqliteDatabase() override {
    if (writer_.joinable()) {
      {
        std::lock_guard lock(writeMutex_);
        stopping_ = true;
      }
      writeReady_.notify_one();
      writer_.join();
    }
    for (Connection* connection : all_) delete connection;
  }

  // Opens the writer's own connection and starts its thread.
  bool StartWriter(std::string* error) {
    writerConnection_.reset(Connect(error));
    if (!writerConnection_) return false;
    writer_ = std::thread([this] { WriteGroups(); });
    return true;
  }

  bool Write(std::string_view statement, std::span<const Value> values, Rows* rows,
             std::string* error) override {
    WriteJob job{statement, values, rows, error};
    std::unique_lock lock(writeMutex_);
    waiting_.push_back(&job);
    writeReady_.notify_one();
    writeDone_.wait(lock, [&] { return job.done; });
    return job.ok;
  }

  std::string_view Kind() const override { return "sqlite"; }
  const Dialect& SqlDialect() const override { return kSqliteDialect; }

  std::optional<Lease> Borrow(std::string* error) override {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (!idle_.empty()) {
        Connection* connection = idle_.back();
        idle_.pop_back();
        return Lease(this, connection);
      }
      if (all_.size() + opening_ < kMaxConnections) break;
      returned_.wait(lock);
    }
    // Opening takes a moment; others may borrow and return meanwhile.
    ++opening_;
    lock.unlock();
    Connection* connection = Connect(error);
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
    return lease && MigrateSchema(**lease, false, kSqliteDialect.begin, "", error);
  }

 private:
  void GiveBack(Connection* connection) override {
    {
      std::lock_guard lock(mutex_);
      idle_.push_back(connection);
    }
    returned_.notify_one();
  }

  struct WriteJob {
    std::string_view statement;
    std::span<const Value> values;  // the caller's, who waits until done
    Rows* rows;
    std::string* error;
    bool ok = false;
    bool done = false;
  };

  // The writer thread: takes every statement waiting, runs them in order
  // in one transaction, commits, then answers them all.
  void WriteGroups() {
    for (;;) {
      std::vector<WriteJob*> group;
      {
        std::unique_lock lock(writeMutex_);
        writeReady_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;
        while (!waiting_.empty() && group.size() < kMaxGroup) {
          group.push_back(waiting_.front());
          waiting_.pop_front();
        }
      }
      CommitGroup(group);
      {
        std::lock_guard lock(writeMutex_);
        for (WriteJob* job : group) job->done = true;
      }
      writeDone_.notify_all();
    }
  }

  void CommitGroup(const std::vector<WriteJob*>& group) {
    SqliteConnection& connection = *writerConnection_;
    auto failAll = [&](const std::string& why) {
      for (WriteJob* job : group) {
        job->ok = false;
        *job->error = why;
      }
    };
    std::string error;
    if (!connection.RunScript(kSqliteDialect.begin, &error)) {
      failAll(error);
      return;
    }
    for (WriteJob* job : group) {
      // A statement that fails (a broken constraint, say) undoes only
      // itself; the others go on.
      job->ok = connection.Run(job->statement, job->values, job->rows, job->error);
      if (!job->ok && !connection.InTransaction()) {
        // SQLite gave up the whole transaction: nothing of it is kept.
        failAll("write: " + *job->error);
        return;
      }
    }
    if (!connection.RunScript("COMMIT", &error)) {
      std::string ignored;
      connection.RunScript("ROLLBACK", &ignored);
      failAll("commit: " + error);
    }
  }

  SqliteConnection* Connect(std::string* error) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file_.c_str(), &db, flags, nullptr) != SQLITE_OK) {
      *error = file_ + ": " + (db ? sqlite3_errmsg(db) : "cannot open");
      sqlite3_close(db);
      return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Turning a fresh file to WAL takes the file's lock without waiting on
    // the busy timeout, so connections opening at once (several threads or
    // processes starting on one new file) can be told "locked": they try
    // again for as long as a statement would wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
      int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
      if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || std::chrono::steady_clock::now() > deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto* connection = new SqliteConnection(db);
    Rows mode;
    // WAL: readers never wait for the writer. FULL: a commit returns only
    // once the log is on disk, so an acknowledged write survives a crash
    // or a power cut, not only a killed process.
    if (!connection->Run("PRAGMA journal_mode=WAL", {}, &mode, error) ||
        !connection->RunScript("PRAGMA synchronous=FULL", error)) {
      *error = file_ + ": " + *error;
      delete connection;
      return nullptr;
    }
    if (mode.empty() || mode[0].empty() || mode[0][0].text != "wal") {
      *error = file_ + ": the database cannot use a write-ahead log";
      delete connection;
      return nullptr;
    }
    return connection;
  }

  const std::string file_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<Connection*> all_;
  std::vector<Connection*> idle_;
  std::size_t opening_ = 0;  // connections being opened outside the lock

  std::mutex writeMutex_;
  std::condition_variable writeReady_;  // a statement waits, or stopping
  std::condition_variable writeDone_;   // a group is answered
  std::deque<WriteJob*> waiting_;
  bool stopping_ = false;
  std::unique_ptr<SqliteConnection> writerConnection_;
  std::thread writer_;
};

}  // namespace

std::unique_ptr<Database> OpenSqliteDatabase(const std::string& file, std::string* error) {
  auto database = std::make_unique<SqliteDatabase>(file);
  // The first connection checks that the file opens and takes WAL.
  if (!database->Borrow(error) || !database->StartWriter(error)) return nullptr;
  return database;
}

}  // namespace kv::server::sql
