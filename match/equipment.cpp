// Equipping a ball: the stats a kick uses come from the equipped ball.
#include "career/equipment.h"
#include "match/game.h"
#include "storage/saver.h"

namespace kv {

void Game::SetEquipment(int kind, int item, int tier) {
  Saver& saver = links_.saver;
  SaveEquipment(saver, kind, item, tier);
  if (kind == kBallKind) {
    ChooseBall(true, item, tier);
    KickerStats stats = BallStats(Equipment, item, tier);
    PowerYou = stats.power;
    YourAccuracy = stats.accuracy;
    YourResistance = stats.resistance;
  }
  saver.Save();
}

void Game::ResetCurrent() {
  std::size_t kinds = Equipment.size();
  ItemVisible.assign(kinds, 0);
  TierVisible.assign(kinds, 0);
  for (std::size_t k = 0; k < kinds; ++k) {
    int kind = static_cast<int>(k);
    ItemVisible[k] = SavedItem(links_.saver, kind);
    TierVisible[k] = SavedTier(links_.saver, kind);
    SetEquipment(kind, ItemVisible[k], TierVisible[k]);
  }
}

}  // namespace kv
