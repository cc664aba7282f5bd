/*
 * Makes and removes the throwaway databases the store tests run on. StoreTest::SetUp asks
 * TestStoreHome::Create for a home of the test's kind and opens a store on it. For SQLite a
 * temporary directory is enough; for PostgreSQL, Create also runs CREATE DATABASE over an admin
 * connection and derives a conninfo for the new database. TearDown closes the store first, then
 * the home's destructor drops the database and deletes the directory.
 */
#include "tests/server/store/store_fixture.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <random>

#include "server/store/sql_database.h"

namespace kv::server::testing {
namespace {

// An unset variable and an empty one both give "".
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The conninfo with its database replaced by `database` (URIs and keyword
// strings alike, through libpq's own parser).
std::string WithDatabase(const std::string& conninfo, const std::string& database,
                         std::string* error) {
  char* message = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &message);
  if (!options) {
    *error = std::string(kPostgresVariable) + ": " + (message ? message : "cannot be read");
    PQfreemem(message);
    return {};
  }
  std::string text;
  auto append = [&](std::string_view key, std::string_view value) {
    // libpq's keyword form takes quoted values, with a backslash before each quote and backslash:
    // a value it's becomes 'it\'s'.
    text.append(key).append("='");
    for (char c : value) {
      if (c == '\'' || c == '\\') text += '\\';
      text += c;
    }
    text.append("' ");
  };
  for (PQconninfoOption* option = options; option->keyword; ++option) {
    // Options without a value are left out, so libpq fills in its own defaults. The old dbname is
    // dropped so that the one appended below stands alone.
    if (std::string_view(option->keyword) == "dbname" || !option->val) continue;
    append(option->keyword, option->val);
  }
  append("dbname", database);
  PQconninfoFree(options);
  return text;
}

bool RunAdmin(const std::string& conninfo, const std::string& statement, std::string* error) {
  PGconn* connection = PQconnectdb(conninfo.c_str());
  // PQconnectdb returns an object even when connecting fails. Its message must be copied before
  // PQfinish frees it.
  if (PQstatus(connection) != CONNECTION_OK) {
    *error = PQerrorMessage(connection);
    PQfinish(connection);
    return false;
  }
  PGresult* result = PQexec(connection, statement.c_str());
  // This status means a statement that returns no rows, so RunAdmin would report a SELECT as
  // failed.
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  if (!ok) *error = statement + ": " + PQresultErrorMessage(result);
  PQclear(result);
  PQfinish(connection);
  return ok;
}

// A database name no other test (in this process or another) uses; letters,
// digits and "_" only, so it can stand in CREATE DATABASE, which takes no
// bound values.
std::string UniqueDatabaseName() {
  static std::atomic<int> counter{0};
  std::random_device random;
  // The process id keeps processes apart and the counter keeps homes of one process apart. The
  // random part avoids a database left behind under a reused process id.
  return "kv_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
         std::to_string(random() % 1000000);
}

}  // namespace

std::unique_ptr<TestStoreHome> TestStoreHome::Create(std::string_view kind, std::string* error,
                                                     bool* unavailable) {
  *unavailable = false;
  // The constructor is private, so make_unique cannot call it. From here on an early return runs
  // the destructor, which removes whatever was made so far.
  std::unique_ptr<TestStoreHome> home(new TestStoreHome);
  home->kind_ = std::string(kind);
  std::string pattern = (std::filesystem::temp_directory_path() / "kickvale-store-XXXXXX").string();
  // mkdtemp writes the final name over the X's, so `pattern` holds the real path afterwards.
  if (!mkdtemp(pattern.data())) {
    *error = "cannot make a temporary directory";
    return nullptr;
  }
  home->dataDir_ = pattern;
  if (kind == "sqlite") return home;
  if (kind != "postgres") {
    *error = "unknown store kind " + std::string(kind);
    return nullptr;
  }
  home->adminConninfo_ = Env(kPostgresVariable.data());
  if (home->adminConninfo_.empty()) {
    *unavailable = true;
    *error = std::string(kPostgresVariable) + " is not set (scripts/test.sh sets it)";
    return nullptr;
  }
  home->databaseName_ = UniqueDatabaseName();
  home->conninfo_ = WithDatabase(home->adminConninfo_, home->databaseName_, error);
  // template0: a copy of template1 fails while anyone is connected to it.
  if (home->conninfo_.empty() ||
      !RunAdmin(home->adminConninfo_,
                "CREATE DATABASE " + home->databaseName_ + " TEMPLATE template0", error)) {
    // Nothing was created under this name, so the destructor must not try to drop it.
    home->databaseName_.clear();
    return nullptr;
  }
  return home;
}

TestStoreHome::~TestStoreHome() {
  if (!databaseName_.empty()) {
    std::string error;
    // FORCE: a store the test leaked still holds connections.
    if (!RunAdmin(adminConninfo_, "DROP DATABASE IF EXISTS " + databaseName_ + " WITH (FORCE)",
                  &error)) {
      ADD_FAILURE() << "dropping the test database: " << error;
    }
  }
  std::error_code ignored;
  // The overload with an error code does not throw, which a destructor must not do.
  std::filesystem::remove_all(dataDir_, ignored);
}

std::unique_ptr<Store> TestStoreHome::Open(std::string* error, SqlStoreOptions options) const {
  return OpenSqlStore(kind_, dataDir_, conninfo_, std::move(options), error);
}

bool TestStoreHome::Execute(std::string_view script, std::string* error) const {
  auto database = kind_ == "sqlite"
                      ? sql::OpenSqliteDatabase((dataDir_ / kSqliteFileName).string(), error)
                      : sql::OpenPostgresDatabase(conninfo_, error);
  if (!database) return false;
  // Declared after `database`, so the connection is given back before the database object goes
  // away.
  auto lease = database->Borrow(error);
  return lease && (*lease)->RunScript(script, error);
}

std::string StoreKindName(const ::testing::TestParamInfo<std::string>& info) {
  return info.param == "sqlite" ? "SQLite" : "PostgreSQL";
}

void StoreTest::SetUp() {
  std::string error;
  bool unavailable = false;
  home = TestStoreHome::Create(GetParam(), &error, &unavailable);
  if (!home) {
    // GTEST_SKIP returns from SetUp, so the failure below is reached when CI is "true" or when the
    // home failed for another reason.
    if (unavailable && Env("CI") != "true") GTEST_SKIP() << error;
    FAIL() << error;
  }
  store = home->Open(&error);
  ASSERT_TRUE(store) << error;
}

void StoreTest::TearDown() {
  // The store must let go of its connections and files before the home removes them.
  store.reset();
  home.reset();
}

}  // namespace kv::server::testing
