// The match scene's plain look: simple meshes and materials on the nodes
// the match moves (field, goal, balls, tees, shadows, flags, fires, rain),
// the camera and the light, and a behaviour that shows each frame what the
// match controller keeps in Game::Look (ball textures, the flag shader's
// wind, the shadows' opacity, the trails, the rain and the wet field). The
// match's real art replaces this file; the match's rules never read it.
#pragma once

namespace kv {

class Engine;
class Game;

void AddSceneLook(Engine& engine, Game& game);

}  // namespace kv
