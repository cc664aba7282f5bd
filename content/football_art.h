// A football and its kicking tee, drawn in code. The ball is a prolate
// spheroid, long along its z axis, with its stripes and leather from the
// ball's own texture (the equipment's) and laces and a seam standing on
// its -y side. Its collider is the match's business, not this.
#pragma once

#include "engine/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace kv {

struct FootballArt {
  MeshRef ball;
  MeshRef laces;
  MaterialRef lacesMaterial;
};

// A ball `halfLength` from tip to middle, `radius` round its belly.
FootballArt MakeFootballArt(float halfLength, float radius);

// A kicking tee standing on the ground with its cup `cupHeight` above it,
// in the space of a node turned by `turn` (the tee's node may stand upside
// down; the mesh is turned so the tee still stands on the ground).
MeshRef MakeKickingTee(float cupHeight, Quat turn);

// The ball's blob shadow: a soft dark ellipse lying on the ground, `width`
// across and half as deep, drawn a hair over the ground so it never
// flickers into it.
MeshRef MakeBlobShadow(float width);
MaterialRef MakeBlobShadowMaterial();

}  // namespace kv
