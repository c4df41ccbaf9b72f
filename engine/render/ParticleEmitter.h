#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {

// A CPU particle system: while playing it emits particles at a steady rate from its origin
// into a cone around its forward axis; each lives for its start lifetime, drifting and fading.
// Particles live in world space, so a moving emitter leaves a trail. Capacity is fixed at
// construction; at capacity new particles are skipped until old ones die.
class ParticleEmitter {
 public:
  struct Settings {
    float startLifetime = 1.0f;   // seconds each new particle lives, 0 or more
    float emissionRate = 10.0f;   // new particles per second while playing, 0 or more
    Color startColor = Color::White();
    float startSize = 1.0f;       // diameter in world units, 0 or more
    float startSpeed = 1.0f;      // world units per second along the emission direction
    float spreadAngle = 25.0f;    // degrees between the forward axis and the cone's rim, 0..180
    Vec3 gravity{0.0f};           // world units per second squared
    float endSizeFactor = 1.0f;   // size at the end of life relative to the start size
    bool fadeOut = true;          // alpha falls to 0 over the lifetime
    int maxParticles = 256;       // at least 1
  };

  struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    Color color;
    float size = 1.0f;
    float age = 0.0f;       // seconds since emission
    float lifetime = 1.0f;  // seconds
  };

  ParticleEmitter();
  explicit ParticleEmitter(const Settings& settings, std::uint64_t seed = 1);

  // The settings below may change every frame; they apply to particles emitted afterwards.
  void SetStartLifetime(float seconds);
  void SetEmissionRate(float perSecond);
  void SetStartColor(Color color) { settings_.startColor = color; }
  void SetStartSize(float size);
  const Settings& GetSettings() const { return settings_; }

  // Starts emitting. Playing a playing system changes nothing.
  void Play() { playing_ = true; }
  // Stops emitting; particles already out live their lives.
  void Stop();
  // Removes every particle at once.
  void Clear() { particles_.clear(); }
  bool IsPlaying() const { return playing_; }
  // Playing or still showing particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }

  // Ages and moves the particles, drops the dead, then emits what the rate owes for dt from
  // the given origin and facing. New particles start aged by their share of the step, so the
  // stream looks even whatever the frame time.
  void Update(float dt, Vec3 origin, Quat rotation);

  std::span<const Particle> Particles() const { return particles_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // The colour and size of a particle now, after fading and growing.
  Color CurrentColor(const Particle& p) const;
  float CurrentSize(const Particle& p) const;

 private:
  void Emit(Vec3 origin, Quat rotation, float age);

  Settings settings_;
  Random random_;
  std::vector<Particle> particles_;
  float owed_ = 0.0f;  // fraction of a particle carried to the next step
  bool playing_ = false;
};

}  // namespace engine
