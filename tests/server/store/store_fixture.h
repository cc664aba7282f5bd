// A fresh store for a test, on either kind: a new SQLite file in a temporary
// directory, or a new PostgreSQL database on the server named by the
// environment variable KICKVALE_TEST_POSTGRES (a libpq conninfo; the test
// command starts a throwaway cluster and sets it). Each home is removed
// (the directory deleted, the database dropped) when the test ends.
//
// Without KICKVALE_TEST_POSTGRES the PostgreSQL cases are skipped, unless
// CI=true, where they fail: CI cannot pass without them.
//
// Use it as a parameterised fixture:
//
//   class MyTest : public kv::server::testing::StoreTest {};
//   TEST_P(MyTest, Works) { ... store->CheckInDevice(...) ... }
//   INSTANTIATE_TEST_SUITE_P(Stores, MyTest, kv::server::testing::AllStoreKinds(),
//                            kv::server::testing::StoreKindName);
//
// Link kickvale_server_store_testing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "server/store/sql_store.h"
#include "server/store/store.h"

namespace kv::server::testing {

inline constexpr std::string_view kPostgresVariable = "KICKVALE_TEST_POSTGRES";

// Where one test's data lives.
class TestStoreHome {
 public:
  // A new, empty home of that kind. Null with the reason when it cannot be
  // made; `*unavailable` is set when the reason is only that PostgreSQL is
  // not configured here (a skip rather than a failure).
  static std::unique_ptr<TestStoreHome> Create(std::string_view kind, std::string* error,
                                               bool* unavailable);
  ~TestStoreHome();
  TestStoreHome(const TestStoreHome&) = delete;
  TestStoreHome& operator=(const TestStoreHome&) = delete;

  const std::string& Kind() const { return kind_; }
  // The data directory (SQLite; also made for PostgreSQL, for the
  // server's other files) and the conninfo (PostgreSQL; "" for SQLite):
  // what a test passes to OpenStore or to a server it starts.
  const std::filesystem::path& DataDir() const { return dataDir_; }
  const std::string& Conninfo() const { return conninfo_; }

  // Another store on the same data, as a second server process would see it.
  std::unique_ptr<Store> Open(std::string* error, SqlStoreOptions options = {}) const;
  // Runs SQL on the home's database directly, outside any store (to stage
  // a database in a state a store would not write).
  bool Execute(std::string_view script, std::string* error) const;

 private:
  TestStoreHome() = default;
  std::string kind_;
  std::filesystem::path dataDir_;
  std::string conninfo_;
  std::string adminConninfo_;  // PostgreSQL: where the database is dropped from
  std::string databaseName_;
};

// "sqlite" and "postgres", for INSTANTIATE_TEST_SUITE_P.
inline auto AllStoreKinds() {
  return ::testing::Values(std::string("sqlite"), std::string("postgres"));
}
std::string StoreKindName(const ::testing::TestParamInfo<std::string>& info);

// The fixture: `home` and `store` ready in the test body.
class StoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<TestStoreHome> home;
  std::unique_ptr<Store> store;
};

}  // namespace kv::server::testing
