#include "match/play_entry.h"

#include "engine/engine.h"
#include "match/menu_state.h"
#include "menus/menus.h"

namespace kv {

void PlayEntry::OnUpdate() {
  const MenuState& menus = game_.State();
  if (menus.GameMode != 0) {
    inMatch_ = true;
    return;
  }
  // Back in the menus, with the load that brought us here finished.
  if (!inMatch_ || menus.LoadingGame || game_.Links().menus.Running("LoadGame") > 0) return;
  inMatch_ = false;
  ++played_;
  if (request_.matches && played_ >= *request_.matches) {
    GetEngine().Quit();
    return;
  }
  game_.PlayNext();
}

}  // namespace kv
