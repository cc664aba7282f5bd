// The match's particle effects, set up in code: the flames of a kicker on
// a streak, the fireworks of a good kick, the puff of a kick off the tee,
// the burst where a kick is judged, and the rain (falling streaks, drops
// bouncing off the grass, rings in the puddles).
//
// Each function sets up a system on a node the caller made; the match
// decides when each plays and where it is.
#pragma once

#include "engine/render/particle_system.h"

namespace kv {

void SetUpFlames(ParticleSystem& p);
// A burst of sparks, played once per call to Play.
void SetUpFirework(ParticleSystem& p);
void SetUpKickPuff(ParticleSystem& p);
// Its start colour says whether the kick was good.
void SetUpHitBurst(ParticleSystem& p);
// The rain falls from a box `area` wide and deep, `height` over the node.
void SetUpRainDrops(ParticleSystem& p, float area, float height);
void SetUpRainBounce(ParticleSystem& p, float area);
void SetUpRainPool(ParticleSystem& p, float area);

}  // namespace kv
