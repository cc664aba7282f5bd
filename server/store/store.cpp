// Opening a store by its kind.
#include "server/store/store.h"

#include "server/store/sql_store.h"

namespace kv::server {

std::unique_ptr<Store> OpenStore(std::string_view kind, const std::filesystem::path& dataDir,
                                 std::string_view conninfo, std::string* error) {
  return OpenSqlStore(kind, dataDir, conninfo, SqlStoreOptions{}, error);
}

}  // namespace kv::server
