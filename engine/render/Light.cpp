#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"

namespace engine {

Lighting Light::GetLighting() const {
  Lighting l;
  l.sunDirection = GetTransform().Forward();
  l.sunColor = _sunColor;
  l.skyColor = _skyColor;
  l.groundColor = _groundColor;
  return l;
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
