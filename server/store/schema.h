// The store's schema, one step per version, for each database. A store
// opening a database brings it to the last version here and records the
// version in schema_version; opening one already there changes nothing.
// A database of a later version (a newer server wrote it) is refused.
//
// Columns: texts are TEXT on SQLite and BYTEA on PostgreSQL (sql_database.h
// says why); integers are INTEGER on SQLite (64 bits) and BIGINT on
// PostgreSQL. A time that may be absent ("never") is NULL.
#pragma once

#include <span>
#include <string_view>

namespace kv::server::sql {

struct Migration {
  int version;
  std::string_view sqlite;
  std::string_view postgres;
};

std::span<const Migration> Migrations();
int LatestSchemaVersion();

}  // namespace kv::server::sql

#include <string>

namespace kv::server::sql {

class Connection;

// Brings the schema of the connection's database to LatestSchemaVersion()
// in one transaction: `begin` starts it, `lock` (when not empty) runs first
// inside it and keeps other processes out until it ends.
bool MigrateSchema(Connection& connection, bool postgres, std::string_view begin,
                   std::string_view lock, std::string* error);

}  // namespace kv::server::sql
