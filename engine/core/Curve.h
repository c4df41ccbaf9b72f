#pragma once

#include <vector>

namespace engine {

// A designer's curve: keys with times, values and tangents, evaluated as cubic Hermite
// segments. Before the first key and after the last the end values hold.
class Curve {
 public:
  struct Key {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
  };

  Curve() = default;
  explicit Curve(std::vector<Key> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static Curve Linear(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;
  const std::vector<Key>& Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }

 private:
  std::vector<Key> keys_;
};

}  // namespace engine
