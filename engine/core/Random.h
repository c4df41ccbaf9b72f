#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The engine's one source of randomness, seedable so that runs can be repeated.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : rng_(seed) {}

  void Seed(std::uint64_t seed) { rng_.seed(seed); }

  // Uniform float in [min, max].
  float Range(float min, float max);
  // Uniform int in [min, max): the upper bound is excluded; min when max <= min.
  int Range(int min, int max);
  // Uniform float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 rng_;
};

}  // namespace engine
