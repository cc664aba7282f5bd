/*
 * Refuses to open a PostgreSQL database: null, with the reason in `*error`.
 */
#include "server/store/sql_database.h"

namespace kv::server::sql {

std::unique_ptr<Database> OpenPostgresDatabase(std::string_view, std::string* error) {
  *error = "the PostgreSQL store is not in this build yet";
  return nullptr;
}

}  // namespace kv::server::sql
