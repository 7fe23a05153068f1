#pragma once
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"

class Material;
class Random;

enum class EmitterShape { Cone, Sphere };
inline std::span<const char* const> EnumNames(EmitterShape) {
  static const char* const names[] = {"Cone", "Sphere"};
  return names;
}

// A number of particles emitted at once, time seconds into each cycle.
struct ParticleBurst {
  float time = 0;
  int count = 10;
  void Reflect(Reflector& r) {
    r("time", time, FieldBounds{0, 3600});
    r("count", count, FieldBounds{0, 10000});
  }
};

// A CPU particle effect drawn as camera-facing billboards. It has a fixed budget of
// maxParticles, reserved at its first activation, so playing allocates nothing after that.
// Particles live in world space: moving the emitter does not drag the ones already out.
//
// A cycle lasts duration seconds: rateOverTime x emissionRateMultiplier particles a second,
// plus the bursts (which the multiplier does not scale). A looping emitter starts the next
// cycle at once; another stops emitting, and is still playing until its last particle dies.
// Ranges (lifetime, speed, size) are min, max; each particle draws a colour between colorMin
// and colorMax. The cone opens around the node's up axis by coneAngle degrees (half angle);
// the sphere emits in every direction; particles start up to shapeRadius from the node.
class ParticleEmitter : public Component {
 public:
  COMPONENT_TYPE(ParticleEmitter, Component)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  // Activation plays an emitter with playOnAwake; deactivation clears it, so a pooled effect
  // starts clean when it is taken again.
  void OnEnable() override;
  void OnDisable() override;
  // The budget is made at load (and for spare copies), so a pooled effect's first play in
  // steady play allocates nothing.
  void PrepareStorage() override;

  float duration = 1;
  bool looping = false;
  bool playOnAwake = true;
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  Vec2 lifetime{0.5f, 1.0f};  // seconds
  Vec2 speed{1, 3};           // units per second
  Vec2 size{0.1f, 0.2f};      // units
  Rgba colorMin{1, 1, 1, 1};
  Rgba colorMax{1, 1, 1, 1};
  float gravity = 0;  // units per second squared, downward
  EmitterShape shape = EmitterShape::Cone;
  float coneAngle = 25;
  float shapeRadius = 0.1f;
  int maxParticles = 200;
  Material* material = nullptr;  // its main texture and colour tint the billboards
  float emissionRateMultiplier = 1;

  // Starts a cycle from its beginning (again, if playing). Does nothing on an inactive object.
  void Play();
  // Stops emitting; the particles already out live on.
  void Stop();
  // Emitting, or particles still alive.
  bool IsPlaying() const;
  int AliveCount() const { return alive_; }
  // Advances by dt seconds (the particle system calls it once a frame).
  void Simulate(float dt, Random& rng);

  struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    Rgba color{1, 1, 1, 1};
  };
  // The first AliveCount() entries are alive.
  const std::vector<Particle>& Particles() const { return particles_; }

 private:
  void Emit(int count, Random& rng);
  void EmitBursts(float from, float to, Random& rng);

  std::vector<Particle> particles_;
  int alive_ = 0;
  float time_ = 0;  // seconds into the current cycle
  float emitAccumulator_ = 0;
  bool emitting_ = false;
  bool cycleStart_ = false;  // bursts at time 0 are still due
};
