// Opening a store by its kind.
#include "server/store/store.h"

namespace kv::server {

std::unique_ptr<Store> OpenStore(std::string_view kind, const std::filesystem::path& dataDir,
                                 std::string_view conninfo, std::string* error) {
  (void)dataDir;
  (void)conninfo;
  if (error) *error = "store kind \"" + std::string(kind) + "\" is not available in this build";
  return nullptr;
}

}  // namespace kv::server
