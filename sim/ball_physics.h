// The match's physics settings, in one place: gravity, the balls' body,
// and the solid parts of the field and the goal as body descriptions. The
// scene builds its ball and its colliders from these (match/match_scene.cpp),
// and whatever predicts a flight (sim/flight.h: the bot's aim, the balance
// report, a server's check) builds a world of its own from the same values,
// so its numbers are the match's. Why each value is what it is:
// docs/architecture.md, "The match".
#pragma once

#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/physics_world.h"
#include "sim/result.h"

namespace kv {

struct BallPhysics {
  // With it a full meter clears the bar from up to about 57 yards, so the
  // longest kicks of a match are within reach but not by much; stronger
  // gravity puts 50 yards out of reach of any kick.
  static constexpr Vec3 kGravity{0, -9.81f, 0};

  // The fixed step every flight is a sum of (docs/architecture.md,
  // "Physics").
  static constexpr float kStep = 0.02f;

  // The ball: a sphere that rests on its tee at y = -0.69.
  static constexpr float kRadius = 0.15f;
  static constexpr float kTeeY = -0.69f;
  // Tuned with the balance report (bench/balance, docs/balance.md): the
  // mass sets how far the wind bends a kick, and with it how much the
  // wind-reading of a kicker counts. At 12 a median kicker beats the
  // season's first opponent about nine times in ten and its final one
  // about half the time. The simulated kicker's lean into the wind, which
  // cancels the push of a ball of mass 16, then falls a quarter short: in
  // the strongest side wind it lands 0.4 units off at 15 yards and 1.4 at
  // 30, inside the error it draws anyway.
  static constexpr float kMass = 12;
  // None: the launch rule alone sets the reach. Drag would lengthen the
  // flights (fewer kicks in a match) only by taking the long kicks out of
  // reach, and the simulated kicker's lean is a law that fits a drag-free
  // flight, whose wind push grows with the square of the distance.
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
  // post holds the crossbar up from behind. The judging's own numbers, so
  // what is judged good is what passes between the posts.
  static constexpr float kUprightX = GoalRule::kUprightX;
  static constexpr float kCrossbarY = GoalRule::kCrossbarY;
  static constexpr float kGoalZ = 47.5f;
  static constexpr float kPostRadius = 0.08f;
  static constexpr float kUprightHeight = 7;
  static constexpr float kBasePostZ = 48.6f;
  static constexpr float kPostBounciness = 0.8f;

  static BodySettings BallBody();
  static Shape BallShape();
  // A ball at `at` in flight (gravity on), as a world of its own takes it.
  static BodyDesc FlyingBall(Vec3 at);
};

// One solid part of the field or the goal: the scene's node of that name
// (under the node `parent`, made empty at the origin, when it is not
// empty), with the tag "Post" on the goal's posts, and its body.
struct SolidPart {
  std::string_view name;
  std::string_view parent;
  std::string_view tag;
  BodyDesc body;
};

// The field, then the goal's uprights, crossbar, gooseneck and base post:
// every static body a kicked ball meets, in the order the scene makes them.
const std::vector<SolidPart>& FieldAndGoal();

}  // namespace kv
