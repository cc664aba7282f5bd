// Where the game server's scripts are: the base address (a setting, or
// --server), then "/System/" and the path. The game's own scripts live in
// its folder, "/System/Kickvale/"; the shared score board directly in
// "/System/".
#pragma once

#include <string>
#include <string_view>

namespace kv {

struct ServerAddress {
  // "https://host:port", no trailing slash; empty when no server is set
  // (every call then fails at once).
  std::string base;

  // A script of the game's folder: Folder("GameRetrieve.php").
  std::string Folder(std::string_view script) const { return System("Kickvale/") + std::string(script); }
  // A path below "/System/": System("Soards.php").
  std::string System(std::string_view path) const { return base + "/System/" + std::string(path); }
};

}  // namespace kv
