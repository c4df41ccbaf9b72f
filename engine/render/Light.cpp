/*
 * Packs the light's fields and its object's facing into a Lighting, checks the fields' ranges, and
 * keeps the light registered with the render system, if there is one, while enabled.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FieldCheck.h"

namespace engine {

Lighting Light::GetLighting() const {
  Lighting l;
  // Read afresh on each call, so turning the object needs no notification.
  l.sunDirection = GetTransform().Forward();
  l.sunColor = _sunColor;
  l.skyColor = _skyColor;
  l.groundColor = _groundColor;
  l.shadowStrength = _shadowStrength;
  l.shadowDistance = _shadowDistance;
  return l;
}

void Light::CheckFields(FieldCheck& check) {
  if (!(_shadowStrength >= 0.0f && _shadowStrength <= 1.0f)) check.Fail("_shadowStrength", "must lie between 0 and 1");
  if (!(_shadowDistance > 0.0f)) check.Fail("_shadowDistance", "must be above 0");
}

void Light::OnEnabled() {
  system_ = GetEngine().GetSystem<RenderSystem>();
  if (system_ != nullptr) system_->Add(*this);
}

void Light::OnDisabled() {
  if (system_ != nullptr) system_->Remove(*this);
  system_ = nullptr;
}

}  // namespace engine
