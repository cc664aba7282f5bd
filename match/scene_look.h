// The match scene's look: a night game in a football stadium, all drawn in
// code (content/: the field, the goal and its net, the stadium, the balls
// and tees, the effects). It dresses the nodes the match moves (field,
// goal, balls, tees, shadows, flags, fires, rain) and adds what only shows
// (paint, stands, lights, fireworks, the kick and hit bursts), and a
// behaviour that shows each frame what the match controller keeps in
// Game::Look (ball textures, the flag shader's wind, the shadows' opacity,
// the trails, the rain and the wet field, the bursts and fireworks), and
// lets the HUD's decorations fade with the read-outs they belong to.
// The match's rules never read any of it, and the physics settings are
// not here (sim/ball_physics.h).
#pragma once

namespace kv {

class Engine;
class Game;

void AddSceneLook(Engine& engine, Game& game);

}  // namespace kv
