// Fuzzes the readers of the server's board answers: the regions' weekly
// board, the featured player and a score board's best. None may crash or
// hang, and what each hands the screens must hold to its guards.
//
// Input: the whole is read as each of the three answers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "career/leaderboard_screen.h"
#include "career/shown_text.h"
#include "online/board.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

void CheckRows(const std::vector<kv::RegionWins>& entries) {
  Check(entries.size() <= kv::kRegionCount);
  auto rows = kv::BoardRows(entries);
  bool seen[kv::kRegionCount] = {};
  for (const kv::RegionWins& row : rows) {
    Check(row.region >= 0 && row.region < kv::kRegionCount && !seen[row.region] && row.wins >= 0);
    seen[row.region] = true;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto board = kv::ParseBoardAnswer(text)) {
    Check(kv::IsRollingSecret(board->secret));
    if (board->thisWeek) CheckRows(*board->thisWeek);
    if (board->lastWeek) CheckRows(*board->lastWeek);
  }
  if (auto featured = kv::ParseFeaturedAnswer(text)) {
    Check(!featured->name.empty() && featured->level >= 1 && featured->level <= 999);
    std::string shown = kv::ShowAsText(featured->name, kv::kMaxFeaturedNameChars);
    Check(shown.find('<') == std::string::npos && shown.find('\n') == std::string::npos);
  }
  auto tops = kv::ParseTopScores(text);
  Check(tops.size() <= static_cast<std::size_t>(kv::leaderboards::kTopEntries));
  for (const kv::TopScore& top : tops) Check(!top.name.empty() && top.score >= 0);
  return 0;
}
