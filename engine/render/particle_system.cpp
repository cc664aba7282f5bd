/*
 * Moves short-lived particles through their lives in steps of a frame's time. A step first ages,
 * moves and removes the live particles and emits after that, so a particle born in a step stands
 * at its starting place until the next one. Play and Stop just set flags and counters; Simulate
 * turns these into calls of Emit, which holds the cap on live particles and leaves the random
 * draws to EmitOne. Colour and size are worked out from the age on demand.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/random.h"

namespace kv {

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::Play() {
  controlled_ = true;
  playing_ = true;
  cycleTime_ = 0;
  pending_ = 0;
  burstDue_ = true;
}

void ParticleSystem::Stop() {
  controlled_ = true;
  playing_ = false;
  burstDue_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::OnStart() {
  if (playOnAwake && !controlled_) Play();
}

void ParticleSystem::OnLateUpdate() {
  if (GetEngine().FrameShown()) Simulate(DeltaTime());
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  if (!colorOverLifetimeEnabled) return p.color;
  Color g = colorOverLifetime.Evaluate(p.lifetime > 0 ? p.age / p.lifetime : 1);
  return {p.color.r * g.r, p.color.g * g.g, p.color.b * g.b, p.color.a * g.a};
}

float ParticleSystem::SizeOf(const Particle& p) const {
  float t = p.lifetime > 0 ? Clamp01(p.age / p.lifetime) : 1;
  return p.size * Lerp(1, endSize, t);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  RandomStream& random = GetRandom().Cosmetic();
  Vec3 local;
  Vec3 direction{0, 1, 0};
  switch (shape) {
    case EmitterShape::Cone: {
      Vec2 disc = random.InsideUnitCircle();
      // One disc point sets both place and tilt, so the jets spread without crossing. At 25
      // degrees spread is about 0.466: a particle halfway out leans about 13 degrees. The clamp
      // stops short of 90, where the tangent blows up.
      local = {disc.x * radius, 0, disc.y * radius};
      float spread = std::tan(std::clamp(coneAngle, 0.0f, 89.0f) * kDegToRad);
      direction = Vec3{disc.x * spread, 1, disc.y * spread}.Normalized();
      break;
    }
    case EmitterShape::Sphere: {
      Vec3 inside = random.InsideUnitSphere();
      local = inside * radius;
      // A point at the very centre has no outward direction to normalize.
      direction = inside.SqrMagnitude() > 1e-8f ? inside.Normalized() : Vec3::Up();
      break;
    }
    case EmitterShape::Box:
      local = {random.Range(-0.5f, 0.5f) * boxSize.x, random.Range(-0.5f, 0.5f) * boxSize.y,
               random.Range(-0.5f, 0.5f) * boxSize.z};
      break;
  }
  Particle p;
  const Node& node = GetNode();
  p.position = node.TransformPoint(local);
  p.velocity = node.TransformDirection(direction) * random.Range(speed.min, speed.max);
  p.lifetime = random.Range(lifetime.min, lifetime.max);
  p.size = random.Range(size.min, size.max);
  p.color = startColor;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age and move the live ones; the dead go.
  Vec3 gravity{0, -kGravity * gravityModifier, 0};
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += (p.velocity + drift) * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!playing_) return;
  if (burstDue_) {
    burstDue_ = false;
    Emit(burstCount);
  }
  float rate = std::max(emissionRate, 0.0f);
  float cycle = std::max(duration, 1e-3f);
  float step = dt;
  // A long step may cross several cycles: duration 1 and dt 2.5 run as parts of 1, 1 and 0.5, with
  // a new burst after each full one.
  while (step > 0 && playing_) {
    // Emit up to the end of the cycle, then start the next one or stop.
    float part = std::min(step, cycle - cycleTime_);
    pending_ += rate * part;
    // The fraction carries over: at rate 10 and steps of 0.016 s each adds 0.16, so the first
    // particle comes on the seventh step.
    int whole = static_cast<int>(pending_);
    pending_ -= static_cast<float>(whole);
    Emit(whole);
    cycleTime_ += part;
    step -= part;
    if (cycleTime_ >= cycle) {
      if (looping) {
        cycleTime_ = 0;
        Emit(burstCount);
      } else {
        playing_ = false;
      }
    }
  }
}

}  // namespace kv
