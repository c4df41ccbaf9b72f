#pragma once

#include "engine/render/Lighting.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderSystem;

// The scene's sun, shining along its object's forward axis and throwing shadows, with the sky's
// soft light. The first enabled light sets the lighting; without one the default lighting holds.
class Light : public Component {
 public:
  static void Describe(Fields<Light>& f) {
    f.Field("_sunColor", &Light::_sunColor)
        .Field("_skyColor", &Light::_skyColor)
        .Field("_groundColor", &Light::_groundColor)
        .Field("_shadowStrength", &Light::_shadowStrength)
        .Field("_shadowDistance", &Light::_shadowDistance);
  }

  // The lighting this light gives, from its object's current facing.
  Lighting GetLighting() const;

  void CheckFields(FieldCheck& check) override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class RenderSystem;

  Color _sunColor = Lighting{}.sunColor;
  Color _skyColor = Lighting{}.skyColor;
  Color _groundColor = Lighting{}.groundColor;
  float _shadowStrength = Lighting{}.shadowStrength;
  float _shadowDistance = Lighting{}.shadowDistance;

  RenderSystem* system_ = nullptr;
};

}  // namespace engine
