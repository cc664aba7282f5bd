#include "career/ranks.h"

#include <algorithm>

namespace kv {

std::string GetRankName(int level) {
  int index = std::clamp(level, 0, static_cast<int>(kRankNames.size()) - 1);
  std::string name(kRankNames[index]);
  // The names are ASCII; no locale decides their capitals.
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

}  // namespace kv
