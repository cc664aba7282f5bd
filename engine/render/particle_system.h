// Particle systems: emitters of short-lived points drawn as camera-facing
// dots. The simulation is part of the engine's frame (after all updates), so
// it runs the same in a window and headless; every random draw comes from
// the cosmetic stream, so particles never move a match's own draws. In a
// frame that is not shown (Engine::FrameShown: the headless program) the
// systems stand still, emitting and moving nothing: only a picture ever
// shows them, and a rain of a thousand drops was a third of such a frame.
//
// A system plays in cycles of `duration` seconds: each cycle starts with
// `burstCount` particles and then emits `emissionRate` a second (a
// negative rate emits nothing). Looping systems start the next cycle at
// once; others stop emitting at the end of theirs. Particles live in world
// space: moving the system later does not drag the live ones along.
// Game code may read and change the live particles (positions, velocities)
// at any time; the next simulation step carries on from there.
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/render/gradient.h"
#include "engine/render/material.h"

namespace kv {

struct Particle {
  Vec3 position;
  Vec3 velocity;
  // The start colour it was emitted with.
  Color color;
  float size = 0.1f;
  float age = 0;
  float lifetime = 1;
};

struct FloatRange {
  float min = 0, max = 0;
};

enum class EmitterShape {
  // From a disc of `radius` in the node's x-z plane, upwards (+y) within
  // `coneAngle` of the node's up.
  Cone,
  // From inside a ball of `radius`, outwards.
  Sphere,
  // From inside a box of `boxSize`, upwards (+y).
  Box,
};

enum class ParticleAlignment {
  // Square dots facing the camera.
  Camera,
  // Streaks along the particle's motion, `stretch` seconds of it long (rain,
  // sparks), facing the camera as much as they can.
  Velocity,
  // Squares lying flat on the ground (ripples in puddles).
  Ground,
};

class ParticleSystem : public Behaviour {
 public:
  // Cycle.
  float duration = 5;
  bool looping = true;
  // Plays when the system first runs, unless it was played or stopped before.
  bool playOnAwake = true;
  // Each new particle draws its lifetime, speed and size from these ranges.
  FloatRange lifetime{2, 2};
  FloatRange speed{5, 5};
  FloatRange size{0.1f, 0.1f};
  Color startColor;
  // Multiplies the world's gravity (9.81 downwards).
  float gravityModifier = 0;
  // A velocity every particle moves with on top of its own; it is not part
  // of Particle::velocity, so code that steers the particles' own motion
  // (the rain's drift in the wind) leaves it alone.
  Vec3 drift;
  // A particle's size at the end of its life, as a multiple of its size at
  // the start (linear in between).
  float endSize = 1;
  ParticleAlignment alignment = ParticleAlignment::Camera;
  float stretch = 0.05f;
  // Particles nearer the camera than this are not drawn, and fade in over
  // as far again: rain a hand's breadth from the lens would cover the
  // screen in one smear.
  float nearFade = 0;
  // Particles a second; negative emits none.
  float emissionRate = 10;
  int burstCount = 0;
  // New particles beyond this many are not emitted.
  int maxParticles = 1000;

  EmitterShape shape = EmitterShape::Cone;
  float coneAngle = 25;
  float radius = 0.5f;
  Vec3 boxSize{1, 1, 1};

  // A particle's colour is its start colour times this gradient at its
  // age ÷ lifetime, while enabled.
  bool colorOverLifetimeEnabled = false;
  Gradient colorOverLifetime;

  // How the dots are drawn; null: soft round dots, alpha-blended.
  MaterialRef material;

  // Starts a cycle from its beginning (its burst included), also when one
  // is already running. Live particles stay.
  void Play();
  // Stops emitting; live particles live out their lives.
  void Stop();
  // Removes every live particle; emission goes on if playing.
  void Clear();
  // Emits `count` particles now.
  void Emit(int count);
  bool IsPlaying() const { return playing_; }

  std::vector<Particle>& Particles() { return particles_; }
  const std::vector<Particle>& Particles() const { return particles_; }
  // The colour the particle shows now.
  Color ColorOf(const Particle& p) const;
  // Its size now.
  float SizeOf(const Particle& p) const;

  // Advances the system by dt seconds: ages and moves the live particles,
  // removes the dead and emits the new. The frame loop calls it through
  // OnLateUpdate with the frame time, in shown frames; tests may call it
  // directly.
  void Simulate(float dt);

  void OnStart() override;
  void OnLateUpdate() override;

 private:
  void EmitOne();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool controlled_ = false;  // Play or Stop was called
  float cycleTime_ = 0;
  float pending_ = 0;        // fractional particles owed by the rate
  bool burstDue_ = false;
};

}  // namespace kv
