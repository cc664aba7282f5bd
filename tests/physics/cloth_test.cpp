// The goal net's cloth: pushed by an external acceleration, back to rest
// and asleep once it is cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/physics/scene.h"

namespace kv {
namespace {

using physics_test::StepFixed;

float Farthest(std::span<const Vec3> now, const std::vector<Vec3>& then) {
  float d = 0;
  for (std::size_t i = 0; i < then.size(); ++i) d = std::max(d, Distance(now[i], then[i]));
  return d;
}

// Steps until the cloth sleeps; false if it never does within `limit`.
bool StepUntilAsleep(Engine& engine, const Cloth& cloth, int limit) {
  for (int i = 0; i < limit; ++i) {
    StepFixed(engine, 1);
    if (cloth.Sleeping()) return true;
  }
  return false;
}

TEST(ClothTest, ItMovesUnderAnAccelerationAndComesBackToRestWhenCleared) {
  Engine engine;
  Node& node = engine.GetScene().CreateNode("Net");
  node.SetPosition({0, 3.6f, 48.5f});
  ClothSettings s;
  s.corner00 = {-2.3f, 0, 0};
  s.corner10 = {2.3f, 0, 0};
  s.corner01 = {-2.3f, -3.4f, 1};
  s.corner11 = {2.3f, -3.4f, 1};
  for (int x = 0; x < s.resolutionX; ++x) s.pinned.push_back(x);  // the top row
  Cloth& cloth = node.Add<Cloth>(s);

  ASSERT_TRUE(StepUntilAsleep(engine, cloth, 1000));  // it settles under gravity
  ASSERT_EQ(cloth.Vertices().size(), 200u);
  EXPECT_EQ(cloth.Triangles().size(), 19u * 9u * 2u * 3u);
  EXPECT_FLOAT_EQ(cloth.Vertices()[0].x, -2.3f);
  EXPECT_FLOAT_EQ(cloth.Vertices()[0].y, 3.6f);
  std::vector<Vec3> rest(cloth.Vertices().begin(), cloth.Vertices().end());
  StepFixed(engine, 50);
  EXPECT_EQ(Farthest(cloth.Vertices(), rest), 0);  // asleep: not simulated at all

  cloth.SetExternalAcceleration({0, 10, 90});
  EXPECT_FALSE(cloth.Sleeping());
  StepFixed(engine, 8);
  float pushed = Farthest(cloth.Vertices(), rest);
  EXPECT_GT(pushed, 0.5f);
  for (int x = 0; x < s.resolutionX; ++x) EXPECT_EQ(cloth.Vertices()[x], rest[x]) << "pinned vertex " << x;

  cloth.SetExternalAcceleration({});
  ASSERT_TRUE(StepUntilAsleep(engine, cloth, 2000));
  // A cloth of links alone has no single rest shape; it settles close to
  // the one it left.
  EXPECT_LT(Farthest(cloth.Vertices(), rest), 0.05f * pushed);
}

}  // namespace
}  // namespace kv
