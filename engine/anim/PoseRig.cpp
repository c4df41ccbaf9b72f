/*
 * Shapes a model by its animator's poses. Creation stores the resting placement and a handle to
 * the animator, and each late update adds up the weighted offsets of the pose samples. When the
 * sum differs from the last one written, position, rotation and scale are set from rest plus that
 * sum. Starting from rest rather than from the current placement keeps offsets from piling up over
 * frames.
 */
#include "engine/anim/PoseRig.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/PoseNames.h"

namespace engine {

using namespace poses;

namespace {

// 0 to 1 and back twice a cycle: a stride clip holds two footsteps.
float StepBob(float phase) { return 0.5f - 0.5f * std::cos(2.0f * kTau * phase); }

}  // namespace

PoseRig::Offset PoseRig::PoseOffset(std::int32_t poseId, float phase, float height) {
  const float p = std::clamp(phase, 0.0f, 1.0f);
  Offset o;
  if (poseId == kIdle) {
    const float breath = std::sin(kTau * p);
    o.scale = {0.01f * breath, 0.015f * breath, 0.01f * breath};
  } else if (poseId == kWalk || poseId == kRun) {
    const bool run = poseId == kRun;
    // The bob peaks at phase 0.25: a run at height 1.8 rises 0.04 * 1.8 = 0.072 m there and is
    // down again at 0.5.
    o.position.y = (run ? 0.04f : 0.02f) * height * StepBob(p);
    o.rotation.x = run ? 10.0f : 4.0f;
  } else if (poseId == kCrouch) {
    o.position.y = 0.01f * height * StepBob(p);
    o.rotation.x = 10.0f;
    // Scale holds changes added to 1 later, so this stands 1.1 times as wide and 0.7 times as
    // tall.
    o.scale = {0.1f, -0.3f, 0.1f};
  } else if (poseId == kCrawl) {
    o.position.y = 0.05f * height + 0.01f * height * StepBob(p);
    o.rotation.x = 70.0f;
    o.scale.y = -0.15f;
  } else if (poseId == kHug || poseId == kHugLeft || poseId == kHugRight) {
    // Back to the wall; sidestepping leans into the step.
    const float side = poseId == kHugLeft ? 1.0f : poseId == kHugRight ? -1.0f : 0.0f;
    o.position.y = std::abs(side) * 0.01f * height * StepBob(p);
    o.rotation.x = -8.0f;
    // Rolls 2 degrees in a plain hug, 7 to the left and -3 to the right.
    o.rotation.z = 2.0f + 5.0f * side;
  } else if (poseId == kAttack) {
    const float lunge = std::sin(0.5f * kTau * p);
    o.position.z = 0.15f * height * lunge;
    o.rotation.x = 12.0f * lunge;
    o.rotation.y = 25.0f * lunge;
  } else if (poseId == kShoot) {
    // A sharp kick back, settling over the rest of the clip.
    const float kick = p < 0.1f ? p / 0.1f : (1.0f - p) / 0.9f;
    // The kick is 0.5 at phase 0.05, full at 0.1 and 0.5 again at 0.55, so the clip starts and
    // ends at rest.
    o.position.z = -0.03f * height * kick;
    o.rotation.x = -6.0f * kick;
  } else if (poseId == kFall) {
    // Eases in and out: half way through the clip the model has tipped 45 degrees, and at the end
    // it stays at 90.
    const float t = p * p * (3.0f - 2.0f * p);
    o.rotation.x = 90.0f * t;
  } else if (poseId == kLook) {
    o.rotation.y = 20.0f * std::sin(kTau * p);
  }
  return o;
}

void PoseRig::CheckFields(FieldCheck& check) {
  if (_layer < 0) check.Fail("_layer", "must be 0 (the base layer) or more");
  if (!std::isfinite(_height) || _height <= 0.0f) check.Fail("_height", "must be above 0 metres");
}

void PoseRig::OnCreated() {
  animator_ = HandleTo(GetComponentInParent<Animator>(true));
  restPosition_ = GetTransform().LocalPosition();
  restRotation_ = GetTransform().LocalRotation();
  restScale_ = GetTransform().LocalScale();
}

void PoseRig::OnLateUpdate() {
  const Animator* animator = animator_.Get();
  if (!animator) return;
  const AnimatorPose pose = animator->Pose(_layer);
  Offset sum;
  for (int i = 0; i < pose.sampleCount; ++i) {
    const AnimatorPose::Sample& sample = pose.samples[static_cast<std::size_t>(i)];
    const Offset o = PoseOffset(sample.poseId, sample.phase, _height);
    // Weights are used as given: walk and run at 0.5 each lean 2 + 5 = 7 degrees.
    sum.position += sample.weight * o.position;
    sum.rotation += sample.weight * o.rotation;
    sum.scale += sample.weight * o.scale;
  }
  if (sum == applied_) return;
  applied_ = sum;
  Transform& transform = GetTransform();
  // The offset runs along the model's own axes, so the rest rotation turns it into the parent's
  // space first.
  transform.SetLocalPosition(restPosition_ + restRotation_ * sum.position);
  transform.SetLocalRotation(restRotation_ * FromEuler(sum.rotation));
  transform.SetLocalScale(restScale_ * (Vec3{1.0f} + sum.scale));
}

}  // namespace engine
