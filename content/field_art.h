// The football field drawn in code: mown grass in five-yard bands, the end
// zone in its colour, and the white paint (sidelines and end lines, yard
// lines, hash marks, the yard numbers with their arrows, the end zone's
// lettering).
//
// Everything lies in the field node's own space with the grass at y = 0;
// x runs across the field and z along it towards the end zone the kickers
// face. The grass is one mesh (its bands are vertex colours over a tiling
// grain), the paint another (quads over one atlas), so the whole field is
// two draws.
#pragma once

#include "engine/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace kv {

struct FieldPlan {
  float unitsPerYard = 0.7865f;
  // The goal line of the end zone the kickers face; yard lines count back
  // from it (the 10 is ten yards before it).
  float goalLineZ = 38.33f;
  // Half the field's width (53 1/3 yards).
  float halfWidthYards = 26.667f;
  // The hash marks' distance from the middle (they line up with the goal's
  // uprights, as on a professional field).
  float hashX = 2.3f;
  // How far the grass goes past the sidelines and the end lines.
  float apron = 14;
  // The yards the field runs back from the goal line before the grass
  // stops (past any camera).
  float backYards = 135;
  // How far back from the goal line the hash marks and numbers are
  // painted (the yard lines run the whole field).
  int markedYards = 70;
  Color endZone{0.08f, 0.16f, 0.42f, 1};
  const char* endZoneWord = "KICKVALE";
};

struct FieldArt {
  MeshRef grass;
  MaterialRef dry, wet;
  MeshRef paint;
  MaterialRef paintMaterial;
  // The end line behind the end zone, where the posts stand.
  float endLineZ = 0;
};

FieldArt MakeFieldArt(const FieldPlan& plan);

}  // namespace kv
