// The rank badges: a badge for each group of five ranks, drawn in code.
//
// Groups climb in metal and ornament: leather, bronze, silver, gold,
// emerald, sapphire and, for the last four ranks up to "Master", ruby with
// a crown. Each badge is a shield with a football on it and one star more
// than the group below; from gold up a laurel wreath rings it.
//
// RankBadgeImages holds one badge per rank title (the badges of a group
// are the same picture), indexed like the rank table: the badge of a
// level is the entry at that level, clamped into the table.
#pragma once

#include <vector>

#include "engine/image.h"

namespace kv {

inline constexpr int kRanksPerBadge = 5;
inline constexpr int kRankBadgeGroups = 7;

// The group of a level's rank, 0..6 (levels outside the table clamped).
int RankBadgeGroup(int level);
// The badge of a group (clamped to 0..6), 192 pixels square.
ImageRef DrawRankBadge(int group);

class RankBadgeImages {
 public:
  // The badge of a level: the entry at `level`, clamped to the entries.
  // Each group's badge is painted the first time it is asked for.
  ImageRef Get(int level) const;
  std::size_t Count() const { return kRankCount; }

 private:
  static constexpr std::size_t kRankCount = 34;
};

}  // namespace kv
