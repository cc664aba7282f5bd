/*
 * Draws three key characters and a seed into MenuState, repeating the seed draw until it is not 0;
 * while RetainingRandomSeed is set, both the key and the seed stay as they were.
 */
#include "match/match_seed.h"

#include "engine/random.h"
#include "match/menu_state.h"

namespace kv {

std::string RandomCharacter(RandomStream& random) {
  int i = random.Range(0, static_cast<int>(kKeyCharacters.size()));
  return std::string(1, kKeyCharacters[static_cast<std::size_t>(i)]);
}

void GenerateRandom(MenuState& state, RandomStream& random) {
  if (state.RetainingRandomSeed) return;
  state.MyKey = RandomCharacter(random) + RandomCharacter(random) + RandomCharacter(random);
  do {
    state.RandomSeed = random.Range(-MenuState::kRandomLimit, MenuState::kRandomLimit);
  } while (state.RandomSeed == 0);
}

}  // namespace kv
