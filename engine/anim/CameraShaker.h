#pragma once

#include "engine/anim/CameraShake.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class AnimationSystem;

// Shakes its object, usually the camera: one-shot shakes add up into an offset of the local
// position and rotation, on for the drawing of each frame and off again while the next frame
// runs (see AnimationSystem), so whatever moves the camera keeps working with its own values.
class CameraShaker : public Component {
 public:
  static void Describe(Fields<CameraShaker>& f) {
    f.Field("_positionInfluence", &CameraShaker::_positionInfluence)
        .Field("_rotationInfluence", &CameraShaker::_rotationInfluence);
  }

  // A shake of this strength and noise speed that fades in and out over these seconds.
  void ShakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut);
  const CameraShake& Shakes() const { return shake_; }

  // By the animation system: after the late updates, and as the next frame begins.
  void ApplyOffset();
  void RemoveOffset();

  void CheckFields(FieldCheck& check) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Vec3 _positionInfluence{0.15f};  // metres per unit of magnitude, per local axis
  Vec3 _rotationInfluence{1.0f};   // degrees per unit of magnitude, per local axis

  CameraShake shake_;
  AnimationSystem* system_ = nullptr;
  bool applied_ = false;
  Vec3 restPosition_{0.0f};
  Quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 shakenPosition_{0.0f};
  Quat shakenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
