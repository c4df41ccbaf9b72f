#pragma once

#include "engine/scene/Component.h"

namespace engine {

class RenderSystem;

// A soft round shadow on the ground at its object's position, for characters: cheap, and it
// reads well from above. Drawn while enabled.
class BlobShadow : public Component {
 public:
  static void Describe(Fields<BlobShadow>& f) {
    f.Field("_radius", &BlobShadow::_radius).Field("_opacity", &BlobShadow::_opacity);
  }

  float Radius() const { return _radius; }
  float Opacity() const { return _opacity; }

  void CheckFields(FieldCheck& check) override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class RenderSystem;

  float _radius = 0.5f;   // world units
  float _opacity = 0.35f; // 0..1 at the centre

  RenderSystem* system_ = nullptr;
  int slot_ = -1;
};

}  // namespace engine
