#include "platform/particles/particle_emitter.h"

#include <cmath>

#include "platform/particles/particle_system.h"
#include "platform/render/material.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

void ParticleEmitter::Reflect(Reflector& r) {
  r("duration", duration);
  r("looping", looping);
  r("playOnAwake", playOnAwake);
  r("rateOverTime", rateOverTime);
  r("bursts", bursts);
  r("lifetime", lifetime);
  r("speed", speed);
  r("size", size);
  r("colorMin", colorMin);
  r("colorMax", colorMax);
  r("gravity", gravity);
  r("shape", shape);
  r("coneAngle", coneAngle);
  r("shapeRadius", shapeRadius);
  r("maxParticles", maxParticles);
  r("material", material);
  r("emissionRateMultiplier", emissionRateMultiplier);
}

void ParticleEmitter::OnEnable() {
  // The whole budget at once, so playing never allocates.
  if (particles_.size() < static_cast<size_t>(maxParticles > 0 ? maxParticles : 0))
    particles_.resize(static_cast<size_t>(maxParticles));
  GetWorld().GetOrAddSystem<ParticleSystem>().Add(this);
  if (playOnAwake) Play();
}

void ParticleEmitter::OnDisable() {
  if (auto* ps = GetWorld().GetSystem<ParticleSystem>()) ps->Remove(this);
  // An effect returned to its pool starts clean when it is taken again.
  alive_ = 0;
  emitting_ = false;
}

void ParticleEmitter::Play() {
  time_ = 0;
  emitAccumulator_ = 0;
  nextBurst_ = 0;
  emitting_ = true;
}

void ParticleEmitter::Stop() { emitting_ = false; }

bool ParticleEmitter::IsPlaying() const { return emitting_ || alive_ > 0; }

int ParticleEmitter::AliveCount() const { return alive_; }

void ParticleEmitter::Simulate(float dt) {
  if (!emitting_ && alive_ == 0) return;
  Random& rng = GetWorld().GetEngine().random;
  const SceneNode& node = Node();
  const Vec3 origin = node.Position();
  const Quat rot = node.Rotation();
  auto emit = [&](int count) {
    for (int i = 0; i < count && alive_ < static_cast<int>(particles_.size()); ++i) {
      Particle& p = particles_[static_cast<size_t>(alive_++)];
      Vec3 dir;
      if (shape == EmitterShape::Sphere) {
        // A uniform direction: z uniform in -1..1, angle uniform.
        const float z = rng.Range(-1.0f, 1.0f), a = rng.Range(0.0f, 2 * math::kPi);
        const float s = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = {s * std::cos(a), s * std::sin(a), z};
      } else {
        // Around the node's up axis, within the cone's half angle.
        const float half = coneAngle * math::kDegToRad;
        const float t = rng.Range(0.0f, half), a = rng.Range(0.0f, 2 * math::kPi);
        dir = rot * Vec3(std::sin(t) * std::cos(a), std::cos(t), std::sin(t) * std::sin(a));
      }
      p.position = origin + dir * rng.Range(0.0f, shapeRadius);
      p.velocity = dir * rng.Range(speed.x, speed.y);
      p.age = 0;
      p.lifetime = std::max(1e-3f, rng.Range(lifetime.x, lifetime.y));
      p.size = rng.Range(size.x, size.y);
      const float c = rng.Range(0.0f, 1.0f);
      p.color = {colorMin.r + (colorMax.r - colorMin.r) * c, colorMin.g + (colorMax.g - colorMin.g) * c,
                 colorMin.b + (colorMax.b - colorMin.b) * c, colorMin.a + (colorMax.a - colorMin.a) * c};
    }
  };
  if (emitting_) {
    const float from = time_;
    time_ += dt;
    emitAccumulator_ += rateOverTime * emissionRateMultiplier * dt;
    const int n = static_cast<int>(emitAccumulator_);
    emitAccumulator_ -= static_cast<float>(n);
    emit(n);
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) {
      if (bursts[nextBurst_].time >= from || from == 0) emit(bursts[nextBurst_].count);
      ++nextBurst_;
    }
    if (time_ >= duration) {
      if (looping) {
        time_ = 0;
        nextBurst_ = 0;
      } else {
        emitting_ = false;
      }
    }
  }
  // Age, move, and drop the dead by swapping the last live particle in.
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
