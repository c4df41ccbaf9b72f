/*
 * Ties a ParticleEmitter to a scene object: the designer's fields configure it, and the object's
 * transform places it. The emitter is built anew in OnCreated, so whatever must outlast that
 * moment is kept in this component. While enabled it is registered with the render system, which
 * drives Simulate; disabling leaves the emitter's particles untouched.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Hash.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"

namespace engine {

void ParticleSystem::Play() {
  // Remembered separately because OnCreated replaces the emitter, and a Play made before then
  // would be lost with the old one.
  playRequested_ = true;
  emitter_.Play();
}

void ParticleSystem::Stop() {
  playRequested_ = false;
  emitter_.Stop();
}

void ParticleSystem::Clear() { emitter_.Clear(); }

bool ParticleSystem::IsPlaying() const { return emitter_.IsPlaying(); }

void ParticleSystem::SetStartLifetime(float seconds) {
  // Stored in the field as well as the emitter, so a value set before OnCreated is still there
  // when the emitter is rebuilt. The other setters do the same.
  _startLifetime = seconds;
  emitter_.SetStartLifetime(seconds);
}

void ParticleSystem::SetEmissionRate(float perSecond) {
  _emissionRate = perSecond;
  emitter_.SetEmissionRate(perSecond);
}

void ParticleSystem::SetStartColor(Color color) {
  _startColor = color;
  emitter_.SetStartColor(color);
}

void ParticleSystem::SetStartSize(float size) {
  _startSize = size;
  emitter_.SetStartSize(size);
}

void ParticleSystem::Simulate(float dt) {
  const Transform& t = GetTransform();
  emitter_.Update(dt, t.Position(), t.Rotation());
}

void ParticleSystem::CheckFields(FieldCheck& check) {
  // These tests are negated so that NaN is reported too; a plain "< 0" would let it through.
  if (!(_startLifetime >= 0.0f)) check.Fail("_startLifetime", "must be 0 or more");
  if (!(_emissionRate >= 0.0f)) check.Fail("_emissionRate", "must be 0 or more");
  if (!(_startSize >= 0.0f)) check.Fail("_startSize", "must be 0 or more");
  if (!(_spreadAngle >= 0.0f && _spreadAngle <= 180.0f)) check.Fail("_spreadAngle", "must lie between 0 and 180");
  if (!(_endSize >= 0.0f)) check.Fail("_endSize", "must be 0 or more");
  if (_maxParticles < 1 || _maxParticles > 10000) check.Fail("_maxParticles", "must lie between 1 and 10000");
}

void ParticleSystem::OnCreated() {
  // The designer's values are in place now. Each system draws its own random numbers, seeded
  // from where it sits in the scene, so particles never disturb the game's random sequence.
  emitter_ = ParticleEmitter(Settings(), static_cast<std::uint32_t>(HashName(GetObject().Path())));
  if (_playOnAwake || playRequested_) emitter_.Play();
}

void ParticleSystem::OnEnabled() {
  // Remembered so that OnDisabled leaves the same system it joined. It may be null, and then the
  // component simply is not registered.
  system_ = GetEngine().GetSystem<RenderSystem>();
  if (system_ != nullptr) system_->Add(*this);
}

void ParticleSystem::OnDisabled() {
  if (system_ != nullptr) system_->Remove(*this);
  system_ = nullptr;
}

// Inside this class the plain name Settings means this method, so the struct needs its
// ParticleEmitter prefix. Fields without a setter here, such as speed and gravity, reach the
// emitter only through this copy.
ParticleEmitter::Settings ParticleSystem::Settings() const {
  ParticleEmitter::Settings s;
  s.startLifetime = _startLifetime;
  s.emissionRate = _emissionRate;
  s.startColor = _startColor;
  s.startSize = _startSize;
  s.startSpeed = _startSpeed;
  s.spreadAngle = _spreadAngle;
  s.gravity = _gravity;
  s.endSizeFactor = _endSize;
  s.fadeOut = _fadeOut;
  s.maxParticles = _maxParticles;
  return s;
}

}  // namespace engine
