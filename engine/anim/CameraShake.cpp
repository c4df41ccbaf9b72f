/*
 * Turns each shake request into offsets built from seeded gradient noise. ShakeOnce cleans the
 * settings, gives the shake its own seed and puts it in one of a fixed set of slots. Update then
 * ages the active slots, scales their noise by the fade envelope and rebuilds the summed position
 * and rotation from zero. Those sums hold until the next Update or Clear, so a new shake shows
 * only after Update has run.
 */
#include "engine/anim/CameraShake.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::uint32_t Mix(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

// A gradient in [-1, 1] for each whole point of the noise axis.
float Gradient(std::int64_t point, std::uint32_t seed) {
  // Both halves of the 64-bit point go into the hash, so negative points get gradients as well.
  const std::uint32_t h = Mix(static_cast<std::uint32_t>(point) ^ Mix(seed ^ static_cast<std::uint32_t>(point >> 32)));
  return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

// One-dimensional gradient noise in [-1, 1]: smooth, zero at whole points, different per seed.
float Noise(float x, std::uint32_t seed) {
  const float floor = std::floor(x);
  const auto point = static_cast<std::int64_t>(floor);
  const float f = x - floor;
  const float a = Gradient(point, seed) * f;
  const float b = Gradient(point + 1, seed) * (f - 1.0f);
  const float u = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
  // Halfway between gradients 1 and -1, a, b and their blend are all 0.5; doubling brings that
  // peak to 1.
  return 2.0f * (a + u * (b - a));
}

float Sane(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

// Keeps the noise axis short enough for a float to stay fine-grained.
constexpr float kNoiseSpan = 4096.0f;

}  // namespace

void CameraShake::ShakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut) {
  Settings settings;
  settings.magnitude = magnitude;
  settings.roughness = roughness;
  settings.fadeIn = fadeIn;
  settings.fadeOut = fadeOut;
  ShakeOnce(settings);
}

void CameraShake::ShakeOnce(const Settings& settings) {
  Running shake;
  shake.settings = settings;
  Settings& s = shake.settings;
  s.magnitude = Sane(s.magnitude);
  s.roughness = Sane(s.roughness);
  s.fadeIn = Sane(s.fadeIn);
  s.fadeOut = Sane(s.fadeOut);
  for (int axis = 0; axis < 3; ++axis) {
    s.positionInfluence[axis] = Sane(s.positionInfluence[axis]);
    s.rotationInfluence[axis] = Sane(s.rotationInfluence[axis]);
  }
  // This also keeps Envelope from dividing by zero, and it comes before the counter moves, so an
  // ignored shake leaves the seeds of later ones alone.
  if (s.fadeIn + s.fadeOut <= 0.0f) return;
  shake.seed = Mix(seed_ ^ Mix(++started_));
  // Starting halfway between whole points avoids the places where the noise is zero on every axis.
  shake.noiseTime = static_cast<float>(Mix(shake.seed) % 1024u) + 0.5f;
  shake.active = true;

  auto slot = std::find_if(shakes_.begin(), shakes_.end(), [](const Running& r) { return !r.active; });
  if (slot == shakes_.end()) {
    // A shake with 0.5 s left gives way before one with 0.8 s left, whichever started first.
    slot = std::min_element(shakes_.begin(), shakes_.end(), [](const Running& a, const Running& b) {
      return a.settings.fadeIn + a.settings.fadeOut - a.age < b.settings.fadeIn + b.settings.fadeOut - b.age;
    });
  }
  *slot = shake;
}

void CameraShake::Update(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) dt = 0.0f;
  position_ = Vec3{0.0f};
  rotation_ = Vec3{0.0f};
  for (Running& shake : shakes_) {
    if (!shake.active) continue;
    shake.age += dt;
    const Settings& s = shake.settings;
    if (shake.age >= s.fadeIn + s.fadeOut) {
      shake.active = false;
      continue;
    }
    // The span is a whole number and the noise is zero at whole points, so wrapping causes no jump
    // in the offset.
    shake.noiseTime = std::fmod(shake.noiseTime + dt * s.roughness, kNoiseSpan);
    const float strength = Envelope(shake) * s.magnitude;
    for (int axis = 0; axis < 3; ++axis) {
      const auto channel = static_cast<std::uint32_t>(axis);
      // Seeds +0 to +2 drive position and +3 to +5 rotation, so the six channels move
      // independently.
      position_[axis] += Noise(shake.noiseTime, shake.seed + channel) * strength * s.positionInfluence[axis];
      rotation_[axis] += Noise(shake.noiseTime, shake.seed + 3u + channel) * strength * s.rotationInfluence[axis];
    }
  }
}

float CameraShake::Envelope(const Running& shake) const {
  const Settings& s = shake.settings;
  // With fadeIn 0 this is false from the start, so there is no division by zero. With fadeIn 0.5,
  // an age of 0.2 gives 0.4.
  if (shake.age < s.fadeIn) return shake.age / s.fadeIn;
  if (s.fadeOut <= 0.0f) return 0.0f;
  return std::clamp(1.0f - (shake.age - s.fadeIn) / s.fadeOut, 0.0f, 1.0f);
}

int CameraShake::ActiveCount() const {
  return static_cast<int>(std::count_if(shakes_.begin(), shakes_.end(), [](const Running& r) { return r.active; }));
}

void CameraShake::Clear() {
  for (Running& shake : shakes_) shake.active = false;
  position_ = Vec3{0.0f};
  rotation_ = Vec3{0.0f};
}

}  // namespace engine
