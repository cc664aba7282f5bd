// The Store of store.h on either SQL database (sql_database.h). Internal:
// the server opens stores through OpenStore; tests reach the options here
// to put the store's own random choices under their control.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/store/store.h"

namespace kv::server {

struct SqlStoreOptions {
  // Draws a candidate friend code; default: six random characters of
  // kFriendCodeAlphabet from the system's secure random source. A code
  // already taken is drawn again, at most kFriendCodeAttempts times.
  std::function<std::string()> newFriendCode;
  // Draws a rolling secret; default: kSecretLength random characters.
  std::function<std::string()> newSecret;
};

// Draws before a check-in gives up on finding a free friend code. With
// 36^6 codes a draw is taken with odds below one in a thousand until
// millions of devices hold one.
inline constexpr int kFriendCodeAttempts = 32;

std::unique_ptr<Store> OpenSqlStore(std::string_view kind, const std::filesystem::path& dataDir,
                                    std::string_view conninfo, SqlStoreOptions options,
                                    std::string* error);

}  // namespace kv::server
