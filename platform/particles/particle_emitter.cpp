#include "platform/particles/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/particles/particle_system.h"
#include "platform/render/material.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_systems.h"

void ParticleEmitter::Reflect(Reflector& r) {
  r("duration", duration, FieldBounds{0.01, 3600});
  r("looping", looping);
  r("playOnAwake", playOnAwake);
  r("rateOverTime", rateOverTime, FieldBounds{0, 1000});
  r("bursts", bursts);
  r("lifetime", lifetime, FieldBounds{0.01, 60});
  r("speed", speed, FieldBounds{0, 1000});
  r("size", size, FieldBounds{0, 100});
  r("colorMin", colorMin);
  r("colorMax", colorMax);
  r("gravity", gravity, FieldBounds{-100, 100});
  r("shape", shape);
  r("coneAngle", coneAngle, FieldBounds{0, 180});
  r("shapeRadius", shapeRadius, FieldBounds{0, 1000});
  r("maxParticles", maxParticles, FieldBounds{1, 10000});
  r("material", material);
  r("emissionRateMultiplier", emissionRateMultiplier, FieldBounds{0, 100});
}

void ParticleEmitter::CheckLevel(LevelCheck& check) const {
  // The bounds keep duration and lifetime above a small minimum (a looping cycle of no length
  // would never end a frame's work); what is left is their order.
  if (lifetime.y < lifetime.x)
    check.Problem("lifetime", "max >= min",
                  std::to_string(lifetime.x) + ", " + std::to_string(lifetime.y));
}

void ParticleEmitter::PrepareStorage() {
  const size_t budget = static_cast<size_t>(std::max(maxParticles, 0));
  if (particles_.size() < budget) particles_.resize(budget);
}

void ParticleEmitter::OnEnable() {
  PrepareStorage();
  GetOrAddSystem<ParticleSystem>(GetWorld()).Add(this);
  if (playOnAwake) Play();
}

void ParticleEmitter::OnDisable() {
  if (auto* ps = GetSystem<ParticleSystem>(GetWorld())) ps->Remove(this);
  alive_ = 0;
  emitting_ = false;
}

void ParticleEmitter::Play() {
  // Only an active emitter is simulated; one that cannot advance must not report playing.
  if (!Object().ActiveInHierarchy()) return;
  time_ = 0;
  emitAccumulator_ = 0;
  emitting_ = true;
  cycleStart_ = true;
}

void ParticleEmitter::Stop() { emitting_ = false; }

bool ParticleEmitter::IsPlaying() const { return emitting_ || alive_ > 0; }

void ParticleEmitter::Emit(int count, Random& rng) {
  const SceneNode& node = Node();
  const Vec3 origin = node.Position();
  const Quat rot = node.Rotation();
  // The authored budget, even if an earlier, larger one left more room reserved.
  const int budget = std::min(static_cast<int>(particles_.size()), maxParticles);
  for (int i = 0; i < count && alive_ < budget; ++i) {
    Vec3 dir;
    if (shape == EmitterShape::Sphere) {
      // A uniform direction: z uniform in -1..1, angle uniform.
      const float z = rng.Range(-1.0f, 1.0f), a = rng.Range(0.0f, 2 * math::kPi);
      const float s = std::sqrt(std::max(0.0f, 1 - z * z));
      dir = {s * std::cos(a), s * std::sin(a), z};
    } else {
      const float t = rng.Range(0.0f, coneAngle * math::kDegToRad), a = rng.Range(0.0f, 2 * math::kPi);
      dir = rot * Vec3(std::sin(t) * std::cos(a), std::cos(t), std::sin(t) * std::sin(a));
    }
    Particle& p = particles_[static_cast<size_t>(alive_++)];
    p.position = origin + dir * rng.Range(0.0f, shapeRadius);
    p.velocity = dir * rng.Range(speed.x, speed.y);
    p.age = 0;
    p.lifetime = std::max(1e-3f, rng.Range(lifetime.x, lifetime.y));
    p.size = rng.Range(size.x, size.y);
    const float c = rng.Value();
    p.color = {math::Lerp(colorMin.r, colorMax.r, c), math::Lerp(colorMin.g, colorMax.g, c),
               math::Lerp(colorMin.b, colorMax.b, c), math::Lerp(colorMin.a, colorMax.a, c)};
  }
}

void ParticleEmitter::EmitBursts(float from, float to, Random& rng) {
  // Bursts in (from, to] of the cycle, and those at its very start once; any array order.
  for (const ParticleBurst& b : bursts)
    if ((b.time > from || (cycleStart_ && b.time >= from)) && b.time <= to) Emit(b.count, rng);
  cycleStart_ = false;
}

void ParticleEmitter::Simulate(float dt, Random& rng) {
  if (!emitting_ && alive_ == 0) return;
  if (emitting_) {
    emitAccumulator_ += std::max(0.0f, rateOverTime * emissionRateMultiplier) * dt;
    const float whole = std::floor(emitAccumulator_);
    emitAccumulator_ -= whole;
    Emit(static_cast<int>(std::min(whole, static_cast<float>(particles_.size()))), rng);

    float from = time_;
    time_ += dt;
    // A long frame may finish several cycles of a looping emitter (a duration of 0 is refused
    // by the level check; guard anyway).
    while (emitting_ && time_ >= duration) {
      EmitBursts(from, duration, rng);
      if (!looping || !(duration > 0)) {
        emitting_ = false;
        break;
      }
      time_ -= duration;
      from = 0;
      cycleStart_ = true;
    }
    if (emitting_) EmitBursts(from, time_, rng);
  }
  // Age, move, and drop the dead by moving the last live particle into their place.
  for (int i = 0; i < alive_;) {
    Particle& p = particles_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = particles_[static_cast<size_t>(--alive_)];
      continue;
    }
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
}
