// The match scene's physics settings, in one place: gravity, the balls'
// body, and the solid parts of the field and the goal. The scene is built
// from these (match/match_scene.cpp), and whatever predicts a flight (the
// bot's aim) builds a world of its own from the same values, so its
// numbers are the match's. Why each value is what it is:
// docs/architecture.md, "The match".
#pragma once

#include "engine/math.h"
#include "engine/physics.h"

namespace kv {

class Node;
class Scene;

struct BallPhysics {
  static constexpr Vec3 kGravity{0, -9.81f, 0};

  // The ball: a sphere that rests on its tee at y = -0.69.
  static constexpr float kRadius = 0.15f;
  // Chosen so that the simulated kicker's lean into the wind (which grows
  // with the distance to the power 2.04) cancels the wind's push: with it,
  // a leaning kick in the strongest wind crosses the goal line within 0.1
  // units of a calm one from 15, 22.5 and 30 yards. The strongest wind then
  // bends an unleaning kick of a fresh ball by 2 units at 15 yards and 7.5
  // at 30: as much as the goal is wide, and more further back.
  static constexpr float kMass = 16;
  static constexpr float kDrag = 0;
  static constexpr float kAngularDrag = 0.05f;
  static constexpr float kBounciness = 0.55f;
  static constexpr float kFriction = 0.5f;

  // The field's top: the shadows lie on it, the tees stand on it.
  static constexpr float kGroundY = -0.8577317f;
  static constexpr float kGroundBounciness = 0.4f;
  static constexpr float kFieldSize = 400;
  static constexpr float kFieldDepth = 2;

  // The goal: uprights at |x| = 2.294 rising from the crossbar at y = 2.6,
  // on the line z = 47.5 (a kick is judged as it passes z = 47); the base
  // post holds the crossbar up from behind.
  static constexpr float kUprightX = 2.294f;
  static constexpr float kCrossbarY = 2.6f;
  static constexpr float kGoalZ = 47.5f;
  static constexpr float kPostRadius = 0.08f;
  static constexpr float kUprightHeight = 7;
  static constexpr float kBasePostZ = 48.6f;
  static constexpr float kPostBounciness = 0.8f;

  static BodySettings BallBody();
  static Shape BallShape();
};

// Adds the field and the goal's posts (tagged "Post") under `parent`
// (null: at the scene's root). Returns the goal's node.
Node& AddGoalColliders(Scene& scene, Node* parent);

}  // namespace kv
