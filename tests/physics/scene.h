// Pieces of a goal scene shared by the physics tests and their helper.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"

namespace kv::physics_test {

inline constexpr float kBallRadius = 0.15f;
inline constexpr float kUprightX = 2.294f;
inline constexpr float kCrossbarY = 2.6f;

// A ball like the game's: a sphere with a RigidBody.
Node& AddBall(Scene& scene, Vec3 at, std::string name = "Ball", BodySettings settings = {});
// A thin post tagged "Post": a capsule of `radius` along `axis`.
Node& AddPost(Scene& scene, Vec3 at, float radius, float length, Axis axis);
// Runs `steps` frames of exactly one fixed step each.
void StepFixed(Engine& engine, int steps);

// A scripted stretch of a match: two balls kicked at the goal under a
// turning wind, one hitting an upright, the net pushed by a trigger. One
// line per frame with the bit patterns of both balls' positions and of a
// net vertex, so two runs compare exactly.
std::vector<std::string> RunScriptedFlight();

}  // namespace kv::physics_test
