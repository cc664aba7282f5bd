#include "match/menu_seams.h"

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/log.h"
#include "career/menu_screens.h"
#include "match/frame_screens.h"
#include "match/game.h"

namespace kv::menu_seams {

namespace {

void NotBuilt(Game& game, std::string_view operation) {
  game.GetEngine().GetLog().Info(std::string(operation) + ": not built yet");
}

}  // namespace

void Login(Game& game) { NotBuilt(game, "Login"); }
// The frames' screens and the features behind them (match/frame_screens.h).
void ShowStore(Game& game) { StoreScreen::ShowStore(game); }
void ShowEquipment(Game& game) { game.Links().screens.ShowEquipment(game.EquipmentKind); }
void ShowFeature(Game& game) { game.Links().screens.ShowFeature(); }
void FindMatch(Game& game, int mode) { game.GetNode().Send("FindMatch", mode); }
void ShowLeaderboards(Game& game) { game.Links().screens.ShowLeaderboards(); }

}  // namespace kv::menu_seams
