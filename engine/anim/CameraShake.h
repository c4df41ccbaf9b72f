#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// One-shot camera shakes: each is smooth noise on three position and three rotation axes,
// fading in to full strength and straight out again; the shakes running at once add up.
// The same seed and the same calls give the same offsets. Shakes live in a fixed set of
// slots, freed as each one fades out, so shaking never allocates.
class CameraShake {
 public:
  struct Settings {
    float magnitude = 1.0f;  // strength; scales both influences below
    float roughness = 1.0f;  // how fast the shake changes: noise cycles per second
    float fadeIn = 0.0f;     // seconds from nothing to full strength
    float fadeOut = 1.0f;    // seconds from full strength back to nothing
    Vec3 positionInfluence{0.15f};  // metres of offset per unit of magnitude, per local axis
    Vec3 rotationInfluence{1.0f};   // degrees of offset per unit of magnitude, per local axis
  };
  static constexpr int kMaxShakes = 16;

  explicit CameraShake(std::uint32_t seed = 1) : seed_(seed) {}

  // Starts a shake. With every slot busy it takes the place of the one nearest its end.
  // Negative or non-finite settings count as 0; a shake without any fade time is ignored.
  void ShakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut);
  void ShakeOnce(const Settings& settings);

  // Ages every shake by dt seconds and sums their offsets.
  void Update(float dt);

  Vec3 PositionOffset() const { return position_; }
  Vec3 RotationOffset() const { return rotation_; }  // Euler degrees, as FromEuler takes them
  Quat RotationOffsetQuat() const { return FromEuler(rotation_); }
  int ActiveCount() const;
  void Clear();

 private:
  struct Running {
    Settings settings;
    float age = 0.0f;        // seconds since it started
    float noiseTime = 0.0f;  // position along the noise
    std::uint32_t seed = 0;
    bool active = false;
  };

  float Envelope(const Running& shake) const;

  std::array<Running, kMaxShakes> shakes_{};
  std::uint32_t seed_;
  std::uint32_t started_ = 0;
  Vec3 position_{0.0f};
  Vec3 rotation_{0.0f};
};

}  // namespace engine
