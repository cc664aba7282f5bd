#include "match/menu_seams.h"

#include "career/menu_screens.h"
#include "match/frame_screens.h"
#include "match/game.h"
#include "menus/menus.h"

namespace kv::menu_seams {

// The name entry: the framework's dialog (menus/text_entry.h).
void Login(Game& game) { game.Links().menus.Login(); }
// The frames' screens and the features behind them (match/frame_screens.h).
void ShowStore(Game& game) { StoreScreen::ShowStore(game); }
void ShowEquipment(Game& game) { game.Links().screens.ShowEquipment(game.EquipmentKind); }
void ShowFeature(Game& game) { game.Links().screens.ShowFeature(); }
void FindMatch(Game& game, int mode) { game.GetNode().Send("FindMatch", mode); }
void ShowLeaderboards(Game& game) { game.Links().screens.ShowLeaderboards(); }

}  // namespace kv::menu_seams
