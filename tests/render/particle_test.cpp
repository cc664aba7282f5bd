// Particle systems, colour gradients and trails: the scene side, which runs
// headless.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/gradient.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

namespace kv {
namespace {

// The tests that need time to pass build their own Engine, put a particle system or trail on a
// node and tick it in steps of this length. Sixty steps make one second, so the expected counts
// follow from rate, burst, duration and lifetime. Gradients and tints are evaluated directly, with
// no ticks.
constexpr float kFrame = 1.0f / 60.0f;

// The fixed 10 s lifetime outlasts every run made with it here, so a count shows what was emitted,
// not what has died. A test about dying sets a shorter one.
ParticleSystem& AddSystem(Engine& engine, Vec3 at = {}) {
  Node& node = engine.GetScene().CreateNode("Particles");
  node.SetPosition(at);
  auto& system = node.Add<ParticleSystem>();
  system.lifetime = {10, 10};
  return system;
}

void RunFrames(Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
}

TEST(ParticleTest, EmitsAtItsRatePerSecondAndANegativeRateEmitsNothing) {
  struct Case {
    float rate;
    std::size_t afterOneSecond;
  };
  for (Case c : {Case{50, 50}, Case{12.5f, 12}, Case{0, 0}, Case{-30, 0}}) {
    Engine engine;
    ParticleSystem& system = AddSystem(engine);
    system.emissionRate = c.rate;
    RunFrames(engine, 60);
    // The tolerance of one allows for the half particle that 12.5 per second leaves over, and for
    // rounding in the summed frame times.
    EXPECT_NEAR(static_cast<double>(system.Particles().size()), static_cast<double>(c.afterOneSecond), 1)
        << "rate " << c.rate;
  }
}

TEST(ParticleTest, BurstsOncePerCycleAndStopsAtTheEndUnlessLooping) {
  Engine engine;
  ParticleSystem& system = AddSystem(engine);
  system.emissionRate = 0;
  system.burstCount = 20;
  system.duration = 0.5f;
  system.looping = false;
  RunFrames(engine, 1);
  EXPECT_EQ(system.Particles().size(), 20u);
  // Sixty frames are 1 s, well past the 0.5 s duration: a second burst would show as 40 particles.
  RunFrames(engine, 60);
  EXPECT_EQ(system.Particles().size(), 20u);
  EXPECT_FALSE(system.IsPlaying());
  // Cleared and played again: a fresh burst, as a kick's hit particles do.
  system.Clear();
  EXPECT_TRUE(system.Particles().empty());
  system.Play();
  RunFrames(engine, 1);
  EXPECT_EQ(system.Particles().size(), 20u);

  system.looping = true;
  // The system is only one frame into its cycle here, so the count below needs Play to start the
  // cycle again from 0. The 45 frames are 0.75 s, which takes in the starts at 0 and 0.5 s but not
  // the one at 1 s.
  system.Play();
  RunFrames(engine, 45);  // the cycles that start at 0 and at 0.5 s
  EXPECT_EQ(system.Particles().size(), 20u + 40u);
  // Stopping ends the bursts but leaves live particles alone, so all 60 remain a second later.
  system.Stop();
  RunFrames(engine, 60);
  EXPECT_EQ(system.Particles().size(), 60u);
}

TEST(ParticleTest, ParticlesDieAtTheEndOfTheirLifeAndNeverPassTheLimit) {
  Engine engine;
  ParticleSystem& system = AddSystem(engine);
  system.lifetime = {0.5f, 0.5f};
  system.emissionRate = 120;
  RunFrames(engine, 120);
  // Half a second's worth are alive at any time.
  EXPECT_NEAR(static_cast<double>(system.Particles().size()), 60, 2);
  system.maxParticles = 10;
  system.lifetime = {10, 10};
  system.Clear();
  // At 120 per second this would emit 120 particles. With 10 s lives none dies to make room, so
  // the count rests at the limit.
  RunFrames(engine, 60);
  EXPECT_EQ(system.Particles().size(), 10u);
}

TEST(ParticleTest, LiveParticlesMoveByTheirVelocityAsTheGameSetsIt) {
  Engine engine;
  ParticleSystem& system = AddSystem(engine, {1, 2, 3});
  system.emissionRate = 0;
  system.playOnAwake = false;
  // With no speed and no radius the particle starts exactly at the node and moves only by the
  // velocity set below.
  system.speed = {0, 0};
  system.radius = 0;
  RunFrames(engine, 1);
  system.Emit(1);
  ASSERT_EQ(system.Particles().size(), 1u);
  EXPECT_EQ(system.Particles()[0].position, (Vec3{1, 2, 3}));
  // The rain drift changes velocities every frame; the next step uses them.
  system.Particles()[0].velocity = {6, 0, 0};
  // 30 frames at 6 units per second add 3 to the starting x of 1.
  RunFrames(engine, 30);
  EXPECT_NEAR(system.Particles()[0].position.x, 4, 1e-4f);
  // Gravity pulls by its modifier.
  system.gravityModifier = 1;
  system.Particles()[0].velocity = {};
  RunFrames(engine, 60);
  EXPECT_NEAR(system.Particles()[0].velocity.y, -9.81f, 1e-3f);
}

TEST(ParticleTest, DrawsOnlyFromTheCosmeticStreamAndRepeatsWithTheSeed) {
  auto positions = [](std::uint64_t seed, bool withParticles) {
    EngineOptions options;
    options.seed = seed;
    Engine engine(options);
    ParticleSystem& system = AddSystem(engine);
    system.emissionRate = withParticles ? 100 : 0;
    system.shape = EmitterShape::Sphere;
    system.speed = {1, 3};
    RunFrames(engine, 30);
    std::vector<Vec3> out;
    for (const Particle& p : system.Particles()) out.push_back(p.position);
    // The next draw from the game's stream goes in last, after the frames have run, so a single
    // draw taken from that stream by the particles would change it. Below 1000 it converts to
    // float exactly.
    out.push_back({static_cast<float>(engine.GetRandom().Game().NextBits() % 1000), 0, 0});
    return out;
  };
  auto a = positions(7, true);
  EXPECT_EQ(a, positions(7, true));
  EXPECT_NE(a, positions(8, true));
  // The game's own stream is where it would be without any particles.
  EXPECT_EQ(a.back(), positions(7, false).back());
}

TEST(ParticleTest, ColourOverLifetimeTintsTheStartColour) {
  Engine engine;
  ParticleSystem& system = AddSystem(engine);
  system.startColor = {0, 1, 0, 0.5f};
  Particle p;
  p.color = system.startColor;
  p.lifetime = 2;
  p.age = 1;
  EXPECT_EQ(system.ColorOf(p), (Color{0, 1, 0, 0.5f}));
  system.colorOverLifetimeEnabled = true;
  // The tint multiplies: green 1 × 0.5 gives 0.5, and at half of life the alpha is 0.5 × 0.5 =
  // 0.25.
  system.colorOverLifetime.colorKeys = {{{1, 0.5f, 1, 1}, 0}};
  system.colorOverLifetime.alphaKeys = {{1, 0}, {0, 1}};
  Color c = system.ColorOf(p);
  EXPECT_FLOAT_EQ(c.g, 0.5f);
  EXPECT_FLOAT_EQ(c.a, 0.25f);
}

TEST(GradientTest, EvaluatesBetweenKeysInAnyOrder) {
  Gradient g;
  // The fireworks' opacity keys, given out of order.
  g.alphaKeys = {{0.66f, 0.25f}, {1, 0}, {0.3f, 0.5f}, {1, 1}, {0.66f, 0.75f}};
  g.colorKeys = {{{1, 0, 0, 1}, 0.5f}, {{0, 0, 1, 1}, 1}};
  struct Case {
    float t;
    Color expected;
  };
  // In time order the alphas are 1, 0.66, 0.3, 0.66, 1 at quarter steps, so t = 0.125 gives (1 +
  // 0.66) / 2 = 0.83. Outside the keys the nearest one holds: red before 0.5, blue after 1.
  for (Case c : {Case{-1, {1, 0, 0, 1}}, Case{0, {1, 0, 0, 1}}, Case{0.125f, {1, 0, 0, 0.83f}},
                 Case{0.5f, {1, 0, 0, 0.3f}}, Case{0.75f, {0.5f, 0, 0.5f, 0.66f}}, Case{2, {0, 0, 1, 1}}}) {
    Color got = g.Evaluate(c.t);
    EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << "t " << c.t;
    EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << "t " << c.t;
    EXPECT_NEAR(got.a, c.expected.a, 1e-5f) << "t " << c.t;
  }
  // With no keys at all the result is opaque white, which leaves a tinted colour unchanged.
  EXPECT_EQ(Gradient{}.Evaluate(0.3f), (Color{1, 1, 1, 1}));
}

TEST(TrailTest, KeepsTheLastSecondsOfPathAndNoneAtLengthZero) {
  Engine engine;
  Node& ball = engine.GetScene().CreateNode("Ball");
  auto& trail = ball.Add<TrailRenderer>();
  trail.time = 0.5f;
  for (int i = 0; i < 60; ++i) {
    ball.SetPosition({0, 0, static_cast<float>(i)});
    engine.Tick(kFrame);
  }
  ASSERT_FALSE(trail.Points().empty());
  double now = engine.GetClock().Time();
  EXPECT_LE(now - trail.Points().front().time, 0.5 + 1e-6);
  // The ball moves before each tick, so each frame adds a point. Half a second spans 30 steps and
  // so 31 points, give or take the one on the boundary.
  EXPECT_NEAR(static_cast<double>(trail.Points().size()), 31, 1);
  EXPECT_EQ(trail.Points().back().position, (Vec3{0, 0, 59}));
  // A resting ball adds no points.
  engine.Tick(kFrame);
  EXPECT_EQ(trail.Points().back().time, now);
  // Length 0 s: the trail is gone at once.
  trail.time = 0;
  engine.Tick(kFrame);
  EXPECT_TRUE(trail.Points().empty());
}

}  // namespace
}  // namespace kv
