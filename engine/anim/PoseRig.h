#pragma once

#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Animator;

// Poses a simple model from the animator on its object or above it: after the late updates'
// turn each frame, the model's local placement moves from the one it came alive with by the
// shape of each weighted pose the animator shows (a stride's bob and lean, a crouch's squash,
// a fall tipping over to lying), the poses of a crossfade or blend mixed by their weights.
// Poses are known by their clips' pose names (see docs/animation.md); any other pose stands
// at rest. The model's pivot is taken to be at its feet.
class PoseRig : public Component {
 public:
  static void Describe(Fields<PoseRig>& f) {
    f.Field("_layer", &PoseRig::_layer).Field("_height", &PoseRig::_height);
  }

  // The offset from rest a pose shows at a phase of its clip: metres along the model's own
  // axes for a model of this height, Euler degrees (pitch forward, yaw, roll), and scale
  // change per axis.
  struct Offset {
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};
    Vec3 scale{0.0f};
    bool operator==(const Offset&) const = default;
  };
  static Offset PoseOffset(std::int32_t poseId, float phase, float height);

  void CheckFields(FieldCheck& check) override;
  void OnCreated() override;
  void OnLateUpdate() override;

 private:
  int _layer = 0;         // the animator's layer to show
  float _height = 1.8f;   // metres, the model standing

  Handle<Animator> animator_;
  Vec3 restPosition_{0.0f};
  Quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 restScale_{1.0f};
  // The placement is written only when it changes, so a model at rest does not count as moved.
  Offset applied_;
};

}  // namespace engine
