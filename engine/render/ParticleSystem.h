#pragma once

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderSystem;

// A particle emitter at its object, emitting along the object's forward axis. It runs and
// shows while enabled; disabling it pauses it where it is.
class ParticleSystem : public Component {
 public:
  static void Describe(Fields<ParticleSystem>& f) {
    f.Field("_startLifetime", &ParticleSystem::_startLifetime)
        .Field("_emissionRate", &ParticleSystem::_emissionRate)
        .Field("_startColor", &ParticleSystem::_startColor)
        .Field("_startSize", &ParticleSystem::_startSize)
        .Field("_startSpeed", &ParticleSystem::_startSpeed)
        .Field("_spreadAngle", &ParticleSystem::_spreadAngle)
        .Field("_gravity", &ParticleSystem::_gravity)
        .Field("_endSize", &ParticleSystem::_endSize)
        .Field("_fadeOut", &ParticleSystem::_fadeOut)
        .Field("_maxParticles", &ParticleSystem::_maxParticles)
        .Field("_playOnAwake", &ParticleSystem::_playOnAwake);
  }

  void Play();
  void Stop();
  void Clear();
  bool IsPlaying() const;
  int ParticleCount() const { return emitter_.ParticleCount(); }

  float StartLifetime() const { return _startLifetime; }
  float EmissionRate() const { return _emissionRate; }
  Color StartColor() const { return _startColor; }
  float StartSize() const { return _startSize; }
  void SetStartLifetime(float seconds);
  void SetEmissionRate(float perSecond);
  void SetStartColor(Color color);
  void SetStartSize(float size);

  const ParticleEmitter& Emitter() const { return emitter_; }
  // Advances the particles by dt from where the object is now; the render system calls it.
  void Simulate(float dt);

  void CheckFields(FieldCheck& check) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class RenderSystem;

  ParticleEmitter::Settings Settings() const;

  float _startLifetime = 1.0f;  // seconds
  float _emissionRate = 10.0f;  // particles per second
  Color _startColor = Color::White();
  float _startSize = 1.0f;      // world units across
  float _startSpeed = 1.0f;     // world units per second
  float _spreadAngle = 25.0f;   // degrees from the forward axis
  Vec3 _gravity{0.0f};
  float _endSize = 1.0f;        // size at the end of life, relative to the start
  bool _fadeOut = true;
  int _maxParticles = 256;
  bool _playOnAwake = true;

  ParticleEmitter emitter_;
  bool playRequested_ = false;
  RenderSystem* system_ = nullptr;
  int slot_ = -1;
};

}  // namespace engine
