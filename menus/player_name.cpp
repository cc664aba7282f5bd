/*
 * Builds a starting name for a player from random draws and, as a separate step, writes a given
 * name to the save store.
 */
#include "menus/player_name.h"

#include "engine/random.h"
#include "engine/text.h"
#include "storage/saver.h"
#include "menus/loc.h"

namespace kv {

std::string GeneratePlayerName(const Loc& loc, std::string_view language, RandomStream& random) {
  if (language != "English") return loc.L("Player") + FormatInt(random.Range(10, 99));
  // Adjective, noun and number are drawn in that order; reordering the draws changes the name a
  // given random state yields.
  std::string name(kNameAdjectives[static_cast<std::size_t>(random.Range(0, static_cast<int>(kNameAdjectives.size())))]);
  name += kNameNouns[static_cast<std::size_t>(random.Range(0, static_cast<int>(kNameNouns.size())))];
  name += FormatInt(random.Range(10, 99));
  return name;
}

void SetPlayerName(Saver& saver, std::string_view name) {
  saver.Set("PlayerName", name);
  saver.Save();
}

}  // namespace kv
