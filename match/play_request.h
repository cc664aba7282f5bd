// The test and demo entry: the scene's first load is this mode instead of
// the tutorial or the menus, and each return to the menus starts the next
// match until `matches` have been played (none: for ever).
#pragma once

#include <optional>

namespace kv {

struct PlayRequest {
  int mode = -1;
  std::optional<int> matches;
};

}  // namespace kv
