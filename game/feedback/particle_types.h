#pragma once
#include <span>

// The kinds of pooled particle effect; each pool of the particle spawner serves one.
enum class ParticleTypes : int { GateFX = 0, KillFX = 1, ShootFX = 2, SpawnFX = 3 };
inline std::span<const char* const> EnumNames(ParticleTypes) {
  static const char* const names[] = {"GateFX", "KillFX", "ShootFX", "SpawnFX"};
  return names;
}
