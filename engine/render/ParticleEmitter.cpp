/*
 * Simulates particles on the CPU in one growing and shrinking list. Update first ages and moves
 * the living and drops the dead, then turns rate and time into a whole number of births, carrying
 * the fraction in owed_. Emit gives each newborn the settings of that moment, whereas fading and
 * growth are computed on request from the particle's age.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// NaN and infinities become 0, as do negative values.
float NonNegative(float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; }
}  // namespace

ParticleEmitter::ParticleEmitter() : ParticleEmitter(Settings{}) {}

ParticleEmitter::ParticleEmitter(const Settings& settings, std::uint64_t seed) : settings_(settings), random_(seed) {
  // Raised to at least 1 before the reserve below, where a negative count would convert to a huge
  // size.
  settings_.maxParticles = std::max(settings_.maxParticles, 1);
  settings_.startLifetime = NonNegative(settings_.startLifetime);
  settings_.emissionRate = NonNegative(settings_.emissionRate);
  settings_.startSize = NonNegative(settings_.startSize);
  settings_.spreadAngle = std::clamp(settings_.spreadAngle, 0.0f, 180.0f);
  particles_.reserve(static_cast<std::size_t>(settings_.maxParticles));
}

void ParticleEmitter::SetStartLifetime(float seconds) { settings_.startLifetime = NonNegative(seconds); }

void ParticleEmitter::SetEmissionRate(float perSecond) { settings_.emissionRate = NonNegative(perSecond); }

void ParticleEmitter::SetStartSize(float size) { settings_.startSize = NonNegative(size); }

void ParticleEmitter::Stop() {
  playing_ = false;
  // Forgets the carried fraction, so a later Play starts counting from zero.
  owed_ = 0.0f;
}

void ParticleEmitter::Update(float dt, Vec3 origin, Quat rotation) {
  dt = NonNegative(dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += settings_.gravity * dt;
    p.position += p.velocity * dt;
  }
  // Runs before emission, so particles that die in this step free their places for new ones.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!playing_) return;
  owed_ += settings_.emissionRate * dt;
  // The small allowance keeps float rounding of many short steps from losing a particle.
  const float due = std::floor(owed_ + 1e-4f);
  // With a rate of 10 and dt 0.25, owed_ reaches 2.5: 2 are due and 0.5 stays. The allowance can
  // round due above owed_, hence the floor at 0.
  owed_ = std::max(owed_ - due, 0.0f);
  // Births beyond the capacity are dropped, not postponed, since owed_ has already paid for them.
  const int count = static_cast<int>(std::min(due, static_cast<float>(settings_.maxParticles)));
  for (int i = 0; i < count; ++i) {
    // Spread the births evenly over the step: the first was due earliest.
    const float age = dt * (static_cast<float>(count - i) - 0.5f) / static_cast<float>(count);
    // For 2 births in 0.25 s the ages are 0.1875 and 0.0625, the middles of the two halves of the
    // step.
    Emit(origin, rotation, std::min(age, dt));
  }
}

Color ParticleEmitter::CurrentColor(const Particle& p) const {
  if (!settings_.fadeOut || p.lifetime <= 0.0f) return p.color;
  Color c = p.color;
  c.a *= std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f);
  return c;
}

float ParticleEmitter::CurrentSize(const Particle& p) const {
  if (p.lifetime <= 0.0f) return p.size;
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  // With size 2 and an end factor of 3, a particle halfway through its life measures 2 * (1 + 2 *
  // 0.5) = 4.
  return p.size * (1.0f + (settings_.endSizeFactor - 1.0f) * t);
}

void ParticleEmitter::Emit(Vec3 origin, Quat rotation, float age) {
  if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
  // Such a particle would be born dead. A start lifetime of 0 therefore emits nothing.
  if (age >= settings_.startLifetime) return;
  // A uniform direction within the cone around local +Z.
  const float cosSpread = std::cos(glm::radians(settings_.spreadAngle));
  // Equal slices of z cover equal areas of a sphere, so drawing z evenly, not the angle, avoids
  // crowding at the axis. At 25 degrees z runs from about 0.906 to 1; at 180 it covers the whole
  // sphere.
  const float z = random_.Range(cosSpread, 1.0f);
  const float around = random_.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  const Vec3 direction = rotation * Vec3{r * std::cos(around), r * std::sin(around), z};

  Particle p;
  p.velocity = direction * settings_.startSpeed;
  p.position = origin + p.velocity * age;
  p.color = settings_.startColor;
  p.size = settings_.startSize;
  p.age = age;
  p.lifetime = settings_.startLifetime;
  particles_.push_back(p);
}

}  // namespace engine
