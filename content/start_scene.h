// The scene the program shows at start until the match scene exists: a lit
// field with a goal, a few shapes, a flag in the wind, a ball circling with
// a trail and a particle fountain, under a sky, with the camera swaying. It
// moves on game time alone, so a picture at a given time is always the same.
//
// It is built in both modes, window and headless: its particles draw only
// on the cosmetic stream, so a headless run makes the same game draws as a
// windowed one.
#pragma once

namespace kv {

class Engine;
class Node;

// Builds the scene under one root node, "StartScene", and returns it.
Node& BuildStartScene(Engine& engine);

}  // namespace kv
