/*
 * Puts the summed shake onto the object's local transform and takes it off again. ApplyOffset
 * remembers the pose it found and the shaken pose it left behind; RemoveOffset compares against
 * the latter before restoring the former. The two must alternate, since a second ApplyOffset in a
 * row would take the shaken pose for the resting one.
 */
#include "engine/anim/CameraShaker.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/scene/Engine.h"

namespace engine {

void CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut) {
  CameraShake::Settings settings;
  settings.magnitude = magnitude;
  settings.roughness = roughness;
  settings.fadeIn = fadeIn;
  settings.fadeOut = fadeOut;
  settings.positionInfluence = _positionInfluence;
  settings.rotationInfluence = _rotationInfluence;
  shake_.ShakeOnce(settings);
}

void CameraShaker::ApplyOffset() {
  // Runs even with no shake active, so that the last one to end also clears its offset.
  shake_.Update(GetEngine().GetTime().FrameDeltaTime());
  if (shake_.ActiveCount() == 0) return;
  Transform& t = GetTransform();
  restPosition_ = t.LocalPosition();
  restRotation_ = t.LocalRotation();
  // The offset is along the object's own axes, so the resting rotation turns it into the parent's
  // space first.
  t.SetLocalPosition(restPosition_ + restRotation_ * shake_.PositionOffset());
  t.SetLocalRotation(restRotation_ * shake_.RotationOffsetQuat());
  // Read back as the transform keeps them (it may normalise), to recognise them later.
  shakenPosition_ = t.LocalPosition();
  shakenRotation_ = t.LocalRotation();
  applied_ = true;
}

void CameraShaker::RemoveOffset() {
  if (!applied_) return;
  applied_ = false;
  Transform& t = GetTransform();
  // Something that placed the object since keeps its placement.
  if (t.LocalPosition() == shakenPosition_) t.SetLocalPosition(restPosition_);
  // Tested apart from the position: an object that was only moved keeps its new position but gets
  // its old rotation back.
  if (t.LocalRotation() == shakenRotation_) t.SetLocalRotation(restRotation_);
}

void CameraShaker::CheckFields(FieldCheck& check) {
  for (int axis = 0; axis < 3; ++axis) {
    if (!std::isfinite(_positionInfluence[axis]) || _positionInfluence[axis] < 0.0f) {
      check.Fail("_positionInfluence", "every axis must be 0 or more");
      // One failure per field is enough, however many axes are wrong.
      break;
    }
  }
  for (int axis = 0; axis < 3; ++axis) {
    if (!std::isfinite(_rotationInfluence[axis]) || _rotationInfluence[axis] < 0.0f) {
      check.Fail("_rotationInfluence", "every axis must be 0 or more");
      break;
    }
  }
}

// Replaces the whole CameraShake, so shakes started before this call are dropped.
void CameraShaker::OnCreated() {
  // Seeded from the engine's random source, so a run with the same seed shakes the same.
  shake_ = CameraShake(static_cast<std::uint32_t>(GetEngine().GetRandom().Range(0, 0x7fffffff)));
}

void CameraShaker::OnEnabled() {
  system_ = GetEngine().GetSystem<AnimationSystem>();
  if (system_) system_->Add(*this);
}

void CameraShaker::OnDisabled() {
  // Comes before leaving the system, so a disabled object is not left standing in its shaken pose.
  RemoveOffset();
  if (system_) system_->Remove(*this);
  system_ = nullptr;
}

}  // namespace engine
