/*
 * Each function takes the first environment variable that is set and not empty, then a fallback;
 * paths are only put together, and no directory is made or checked.
 */
#include "platform/paths.h"

#include <cstdlib>

#ifndef KICKVALE_ASSETS_DIR
// Used when the build defines no path; being relative, it depends on the working directory.
#define KICKVALE_ASSETS_DIR "assets"
#endif

namespace kv {

std::filesystem::path DefaultDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "kickvale";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "kickvale";
  }
  // With neither variable set, the result follows the working directory at the time of the call.
  return std::filesystem::current_path() / "kickvale-data";
}

std::filesystem::path DefaultCacheDirectory() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "kickvale";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / "kickvale";
  return std::filesystem::current_path() / "kickvale-cache";
}

std::filesystem::path DefaultAssetsDirectory() {
  if (const char* env = std::getenv("KICKVALE_ASSETS"); env && *env) return env;
  return KICKVALE_ASSETS_DIR;
}

}  // namespace kv
