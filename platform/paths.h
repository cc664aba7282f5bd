// Where the game keeps its files on a desktop.
#pragma once

#include <filesystem>

namespace kv {

// The per-user data folder: $XDG_DATA_HOME/kickvale, else
// ~/.local/share/kickvale.
std::filesystem::path DefaultDataDirectory();

// The per-user cache folder: $XDG_CACHE_HOME/kickvale, else
// ~/.cache/kickvale (what is there can always be made again).
std::filesystem::path DefaultCacheDirectory();

// The read-only resources: $KICKVALE_ASSETS when set, else the assets
// folder the program was built with.
std::filesystem::path DefaultAssetsDirectory();

}  // namespace kv
