// The goal drawn in code: the yellow uprights and crossbar, the gooseneck
// and the padded base post behind them; the net behind and beside it (the
// back net follows its cloth); and the corner flags that show the wind.
#pragma once

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace kv {

// World positions of the goal's parts (the same numbers as its colliders).
struct GoalPlan {
  float groundY = 0;
  float uprightX = 2.294f;
  float crossbarY = 2.6f;
  float goalZ = 47.5f;
  float postRadius = 0.08f;
  float uprightHeight = 7;
  float basePostZ = 48.6f;
};

struct GoalArt {
  // In world space: the posts (yellow) and the base post's pad, one mesh.
  MeshRef frame;
  MaterialRef frameMaterial;
  // The net's material (a fine white mesh, see-through).
  MaterialRef netMaterial;
};

GoalArt MakeGoalArt(const GoalPlan& plan);

// The side nets: from the goal's uprights back to the back net's edges at
// x = ±halfWidth, between the heights `top` and `bottom` (world space).
MeshRef MakeSideNets(float halfWidth, float frontZ, float topZ, float topY, float bottomZ, float bottomY);

// Draws a cloth: keeps a mesh of the cloth's vertices (world space) on
// this node's MeshRenderer, rebuilt while the cloth moves. The node should
// sit at the scene's origin unturned.
class ClothLook : public Behaviour {
 public:
  ClothLook(NodeRef cloth, float cellsPerUnit) : cloth_(cloth), cellsPerUnit_(cellsPerUnit) {}
  void OnLateUpdate() override;

 private:
  NodeRef cloth_;
  float cellsPerUnit_;
  MeshRef mesh_;
  bool drawnAsleep_ = false;
};

struct CornerFlagArt {
  // A pole standing from `poleBottom` to `poleTop` (node space, though it
  // may as well be drawn with the scene's still things: it is round).
  MeshRef pole;
  MaterialRef poleMaterial;
  // The cloth, its pole edge (u = 0) on the node's axis at the top, flying
  // along the node's -z; `clothLocal` is where its node sits and
  // `clothTurn` how it is turned.
  MeshRef cloth;
  Vec3 clothLocal;
  Quat clothTurn;
  MaterialRef clothMaterial;
};

// `depthScale`: the flag node's z scale (the cloth is made longer by its
// inverse, so it shows `length` long).
CornerFlagArt MakeCornerFlagArt(float poleBottom, float poleTop, float length, float height, float depthScale);

}  // namespace kv
