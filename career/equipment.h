// The kicker's equipment: the balls, their stats, and the stats a kick
// uses from the ball equipped.
//
// There is one kind of equipment, index 0, the ball, with three stats:
// 0 power, 1 accuracy, 2 wind resistance. Eleven balls in four groups:
// 0-3 tier 1, 4-6 tier 2, 7-9 tier 3, and 10, the diamond ball, whose every
// stat reads as 1. The equipped item and its upgrade tier of each kind are
// saved as "CurrentEquipment" + kind and "CurrentTier" + kind.
#pragma once

#include <string>
#include <vector>

#include "engine/image.h"

namespace kv {

class Saver;

struct EquipmentItem {
  std::string Name;
  std::vector<float> BaseStats;
  // Element 0 is the ball's surface.
  std::vector<ImageRef> Texture;
  // The ball drawn for its button on the equipment screen, wearing the
  // look it has on show (the diamond ball its diamond form).
  ImageRef Picture;
};

struct UpgradeCategory {
  std::string Name;
  std::vector<float> UpgradeAmount;
  int UpgradeCostScale = 0;
};

struct EquipmentData {
  std::string Kind;
  std::vector<std::string> StatNames;
  std::vector<UpgradeCategory> UpgradeCategories;
  std::vector<EquipmentItem> Items;
};

inline constexpr int kBallKind = 0;
inline constexpr int kDiamondItem = 10;
inline constexpr float kTierStep = 0.31f;

// The kinds with their base stats set (Sports.Equipment), and the balls'
// looks drawn in code.
std::vector<EquipmentData> MakeEquipment();
// The diamond form of ball 10.
ImageRef DiamondBallTexture();
// A ball wearing `look` (a surface as the ball's mesh wears it: u round the
// ball, v from tip to tip), seen from its laces' side with its long axis
// across, lit from the upper left; transparent round it.
ImageRef BallPicture(ImageRef look);
inline constexpr int kBallPictureWidth = 96;
inline constexpr int kBallPictureHeight = 64;

// 1 for the diamond ball, otherwise the base stat plus 0.31 per tier.
// Indices outside the table read as 0.
float EquipmentStatsCalculate(const std::vector<EquipmentData>& equipment, int kind, int item, int tier, int stat);

// What a kick uses from the equipped ball.
struct KickerStats {
  float power = 0;
  float accuracy = 0;
  // 1 - 0.66 × the wind stat: lower is better.
  float resistance = 1;
};
KickerStats BallStats(const std::vector<EquipmentData>& equipment, int item, int tier);

// The equipped item and tier of a kind, from the save store.
int SavedItem(Saver& saver, int kind);
int SavedTier(Saver& saver, int kind);
// Writes both keys (the caller saves).
void SaveEquipment(Saver& saver, int kind, int item, int tier);

}  // namespace kv
