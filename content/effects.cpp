/*
 * Fills in the settings of particle systems that the caller owns; nothing is kept here, and a
 * field a function does not set keeps the value it had. The firework, kick puff and hit burst
 * share one pattern: no play on awake, no loop, a zero rate and a single burst count. The three
 * rain layers also have a zero rate but set no burst, so the amount of rain is left to the caller.
 * Materials are built on procedural dots or a ring.
 */
#include "content/effects.h"

#include "engine/render/procedural_texture.h"

namespace kv {

namespace {

// Additive blending adds each dot to what is behind it, so overlapping particles brighten one
// another and their draw order does not change the sum.
MaterialRef Glowing(int dotSize) {
  auto material = MakeMaterial(Shader::Unlit, {1, 1, 1, 1}, MakeSoftDot(dotSize));
  material->blend = BlendMode::Additive;
  return material;
}

}  // namespace

void SetUpFlames(ParticleSystem& p) {
  p.shape = EmitterShape::Cone;
  p.radius = 0.1f;
  p.coneAngle = 25;
  // At 110 a second and at most 0.5 s of life, about 55 flames are alive at once, well under the
  // cap of 200.
  p.emissionRate = 110;
  p.lifetime = {0.25f, 0.5f};
  p.speed = {0.5f, 1.3f};
  p.size = {0.16f, 0.3f};
  p.endSize = 0.35f;
  // Negative, so the flames are pulled upwards.
  p.gravityModifier = -0.12f;
  p.startColor = {1, 0.7f, 0.25f, 1};
  p.colorOverLifetimeEnabled = true;
  p.colorOverLifetime.colorKeys = {{{1, 0.95f, 0.6f, 1}, 0}, {{1, 0.45f, 0.08f, 1}, 0.45f}, {{0.7f, 0.1f, 0.02f, 1}, 1}};
  p.colorOverLifetime.alphaKeys = {{0.9f, 0}, {0.7f, 0.5f}, {0, 1}};
  p.maxParticles = 200;
  p.material = Glowing(32);
}

void SetUpFirework(ParticleSystem& p) {
  p.playOnAwake = false;
  p.looping = false;
  p.duration = 2.5f;
  p.emissionRate = 0;
  p.burstCount = 130;
  // Room for two overlapping bursts of 130, but not for a third.
  p.maxParticles = 300;
  p.shape = EmitterShape::Sphere;
  p.radius = 0.4f;
  p.speed = {8, 13};
  p.lifetime = {1.3f, 2.1f};
  p.size = {0.35f, 0.55f};
  p.endSize = 0.4f;
  p.gravityModifier = 0.22f;
  p.alignment = ParticleAlignment::Velocity;
  p.stretch = 0.07f;
  p.startColor = {1, 1, 1, 1};
  p.material = Glowing(32);
}

void SetUpKickPuff(ParticleSystem& p) {
  p.playOnAwake = false;
  p.looping = false;
  p.duration = 1;
  p.emissionRate = 0;
  p.burstCount = 30;
  p.shape = EmitterShape::Cone;
  p.radius = 0.06f;
  p.coneAngle = 60;
  p.speed = {0.7f, 2.2f};
  p.lifetime = {0.35f, 0.75f};
  p.size = {0.03f, 0.08f};
  p.gravityModifier = 0.7f;
  p.startColor = {0.62f, 0.82f, 0.45f, 0.95f};
  p.colorOverLifetimeEnabled = true;
  p.colorOverLifetime.alphaKeys = {{1, 0}, {1, 0.6f}, {0, 1}};
  auto material = MakeMaterial(Shader::Unlit, {1, 1, 1, 1}, MakeSoftDot(16));
  // Alpha blending covers the background instead of brightening it, so the puff does not glow as
  // the sparks do.
  material->blend = BlendMode::Alpha;
  p.material = material;
}

void SetUpHitBurst(ParticleSystem& p) {
  p.playOnAwake = false;
  p.looping = false;
  p.duration = 1;
  p.emissionRate = 0;
  p.burstCount = 70;
  p.shape = EmitterShape::Sphere;
  p.radius = 0.3f;
  p.speed = {2, 5.5f};
  p.lifetime = {0.45f, 0.9f};
  p.size = {0.12f, 0.24f};
  p.endSize = 0.2f;
  p.gravityModifier = 0.35f;
  p.alignment = ParticleAlignment::Velocity;
  p.stretch = 0.05f;
  p.colorOverLifetimeEnabled = true;
  p.colorOverLifetime.alphaKeys = {{1, 0}, {0.8f, 0.5f}, {0, 1}};
  p.material = Glowing(32);
}

void SetUpRainDrops(ParticleSystem& p, float area, float height) {
  p.shape = EmitterShape::Box;
  p.boxSize = {area, 1, area};
  p.emissionRate = 0;
  p.speed = {0, 0};
  // They fall on the drift, so the wind can steer their own velocity.
  p.drift = {0, -14, 0};
  // Lifetime is the fall's distance over the drift's speed of 14: from a height of 7 a drop lives
  // 0.46 to 0.5 s and ends in the last 8% above the node's level. Change the drift and this
  // divisor together.
  p.lifetime = {height / 14 * 0.92f, height / 14};
  p.size = {0.016f, 0.024f};
  p.alignment = ParticleAlignment::Velocity;
  p.stretch = 0.045f;
  p.nearFade = 1.5f;
  p.startColor = {0.75f, 0.8f, 0.92f, 0.6f};
  p.maxParticles = 2000;
  p.material = Glowing(16);
}

void SetUpRainBounce(ParticleSystem& p, float area) {
  p.shape = EmitterShape::Box;
  p.boxSize = {area, 0.01f, area};
  p.emissionRate = 0;
  p.speed = {0.5f, 1.3f};
  p.lifetime = {0.1f, 0.18f};
  p.size = {0.018f, 0.03f};
  p.gravityModifier = 1;
  p.startColor = {0.8f, 0.86f, 0.95f, 0.5f};
  p.maxParticles = 1200;
  p.material = Glowing(16);
}

void SetUpRainPool(ParticleSystem& p, float area) {
  p.shape = EmitterShape::Box;
  p.boxSize = {area, 0.001f, area};
  p.emissionRate = 0;
  p.speed = {0, 0};
  p.lifetime = {0.26f, 0.36f};
  p.size = {0.05f, 0.07f};
  // The ring widens while its alpha runs down to zero.
  p.endSize = 4.5f;
  p.alignment = ParticleAlignment::Ground;
  p.startColor = {0.72f, 0.78f, 0.9f, 0.4f};
  p.colorOverLifetimeEnabled = true;
  p.colorOverLifetime.alphaKeys = {{1, 0}, {0, 1}};
  p.maxParticles = 1000;
  auto material = MakeMaterial(Shader::Unlit, {1, 1, 1, 1}, MakeRing(32, 0.18f));
  material->blend = BlendMode::Additive;
  p.material = material;
}

}  // namespace kv
