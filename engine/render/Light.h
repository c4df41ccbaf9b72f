#pragma once

#include "engine/render/Lighting.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderSystem;

// The scene's sun, shining along its object's forward axis, with the sky's soft light. The
// first enabled light sets the lighting; without one the default lighting holds.
class Light : public Component {
 public:
  static void Describe(Fields<Light>& f) {
    f.Field("_sunColor", &Light::_sunColor).Field("_skyColor", &Light::_skyColor).Field("_groundColor", &Light::_groundColor);
  }

  // The lighting this light gives, from its object's current facing.
  Lighting GetLighting() const;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class RenderSystem;

  Color _sunColor = Lighting{}.sunColor;
  Color _skyColor = Lighting{}.skyColor;
  Color _groundColor = Lighting{}.groundColor;

  RenderSystem* system_ = nullptr;
};

}  // namespace engine
