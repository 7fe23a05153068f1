#pragma once
#include <cstdint>

// The one shared random source. Float draws include both ends; integer draws include the lower
// end and exclude the upper, and return the lower end when the two are equal.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  float Range(float lo, float hi);
  int Range(int lo, int hi);
  // Uniform in [0, 1].
  float Value();

 private:
  uint64_t Next();
  uint64_t state_[2];
};
