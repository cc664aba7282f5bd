#include "match/menu_seams.h"

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/log.h"
#include "match/game.h"

namespace kv::menu_seams {

namespace {

void NotBuilt(Game& game, std::string_view operation) {
  game.GetEngine().GetLog().Info(std::string(operation) + ": not built yet");
}

}  // namespace

void Login(Game& game) { NotBuilt(game, "Login"); }
void ShowStore(Game& game) { NotBuilt(game, "ShowStore"); }
void ShowEquipment(Game& game) { NotBuilt(game, "ShowEquipment"); }
void ShowFeature(Game& game) { NotBuilt(game, "ShowFeature"); }
void FindMatch(Game& game, int) { NotBuilt(game, "FindMatch"); }
void ShowLeaderboards(Game& game) { NotBuilt(game, "ShowLeaderboards"); }

}  // namespace kv::menu_seams
