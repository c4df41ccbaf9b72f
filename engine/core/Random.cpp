/*
 * Both overloads draw once from the shared generator, but an empty range returns min without a
 * draw, so it leaves the later sequence unchanged.
 */
#include "engine/core/Random.h"

namespace engine {

float Random::Range(float min, float max) {
  if (!(max > min)) return min;
  const double unit = static_cast<double>(rng_() >> 11) * (1.0 / 9007199254740991.0);
  return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, since max - min can overflow an int.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(rng_() % span));
}

}  // namespace engine
