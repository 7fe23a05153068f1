#pragma once
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"

class Material;

enum class EmitterShape { Cone, Sphere };
inline std::span<const char* const> EnumNames(EmitterShape) {
  static const char* const names[] = {"Cone", "Sphere"};
  return names;
}

struct ParticleBurst {
  float time = 0;
  int count = 10;
  void Reflect(Reflector& r) {
    r("time", time);
    r("count", count);
  }
};

// A CPU particle effect drawn as camera-facing billboards. It has a fixed budget of
// maxParticles, so playing allocates nothing after the first activation.
class ParticleEmitter : public Component {
 public:
  COMPONENT_TYPE(ParticleEmitter, Component)
  void Reflect(Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;

  float duration = 1;
  bool looping = false;
  bool playOnAwake = true;
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  Vec2 lifetime{0.5f, 1.0f};  // min, max seconds
  Vec2 speed{1, 3};
  Vec2 size{0.1f, 0.2f};
  Rgba colorMin{1, 1, 1, 1};
  Rgba colorMax{1, 1, 1, 1};
  float gravity = 0;  // units per second squared, downward
  EmitterShape shape = EmitterShape::Cone;
  float coneAngle = 25;  // degrees around the node's +y... see particle_emitter.cpp
  float shapeRadius = 0.1f;
  int maxParticles = 200;
  Material* material = nullptr;

  void Play();
  void Stop();
  // Emitting, or particles still alive.
  bool IsPlaying() const;
  float emissionRateMultiplier = 1;
  int AliveCount() const;
  void Simulate(float dt);

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float lifetime;
    float size;
    Rgba color;
  };
  const std::vector<Particle>& Particles() const { return particles_; }

 private:
  std::vector<Particle> particles_;  // first AliveCount() are alive
  int alive_ = 0;
  float time_ = 0;
  float emitAccumulator_ = 0;
  size_t nextBurst_ = 0;
  bool emitting_ = false;
};
