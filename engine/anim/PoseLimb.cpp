#include "engine/anim/PoseLimb.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/PoseNames.h"
#include "engine/scene/Engine.h"

namespace engine {

using namespace poses;

namespace {

// Seconds a weapon takes to come up into aim or go down again.
constexpr float kAimTime = 0.15f;

PoseLimb::Angles Mix(const PoseLimb::Angles& a, const PoseLimb::Angles& b, float t) {
  return {a.swing + (b.swing - a.swing) * t, a.spread + (b.spread - a.spread) * t, a.bend + (b.bend - a.bend) * t,
          a.turn + (b.turn - a.turn) * t};
}

// A shot's kick: sharp in the first tenth of the clip, settling over the rest.
float Kick(float p) { return p < 0.1f ? p / 0.1f : (1.0f - p) / 0.9f; }

}  // namespace

PoseLimb::Angles PoseLimb::PoseAngles(LimbKind limb, LimbSide side, bool strike, std::int32_t poseId, float phase) {
  const float p = std::clamp(phase, 0.0f, 1.0f);
  const float s = std::sin(kTau * p);
  const float c = std::cos(kTau * p);
  // The left leg leads the first half of a stride, the right the second; each arm swings
  // against the leg on its side.
  const float stride = (side == LimbSide::Left ? 1.0f : -1.0f) * s;
  // A leg swinging forward lifts its foot: the knee folds while it comes through.
  const float coming = std::max(0.0f, (side == LimbSide::Left ? 1.0f : -1.0f) * c);
  const bool arm = limb == LimbKind::Arm, leg = limb == LimbKind::Leg, head = limb == LimbKind::Head;
  Angles a;
  if (poseId == kIdle) {
    if (arm) a = {3.0f * s, 4.0f, 8.0f, 0.0f};
  } else if (poseId == kWalk || poseId == kRun) {
    const bool run = poseId == kRun;
    if (leg) a = {(run ? 38.0f : 22.0f) * stride, 0.0f, (run ? 20.0f : 5.0f) + (run ? 55.0f : 30.0f) * coming, 0.0f};
    if (arm) a = {-(run ? 32.0f : 18.0f) * stride, run ? 6.0f : 3.0f, run ? 75.0f : 15.0f, 0.0f};
    if (head && run) a.swing = 5.0f;
  } else if (poseId == kCrouch) {
    if (leg) a = {15.0f + 12.0f * stride, 0.0f, 25.0f + 25.0f * coming, 0.0f};
    if (arm) a = {30.0f - 8.0f * stride, 6.0f, 45.0f, 0.0f};
    if (head) a.swing = -8.0f;
  } else if (poseId == kCrawl) {
    // The model lies pitched forward: arms reach ahead past the head, legs trail, the head
    // lifts to look where it goes.
    if (arm) a = {150.0f - 20.0f * stride, 8.0f, 20.0f, 0.0f};
    if (leg) a = {-10.0f + 15.0f * stride, 4.0f, 30.0f * coming, 0.0f};
    if (head) a.swing = -50.0f;
  } else if (poseId == kHug || poseId == kHugLeft || poseId == kHugRight) {
    // Back to the wall, palms on it; a sidestep opens the leading leg and looks along the wall.
    const float step = poseId == kHugLeft ? 1.0f : poseId == kHugRight ? -1.0f : 0.0f;
    const bool leading = step != 0.0f && (step > 0.0f) == (side == LimbSide::Left);
    if (arm) a = {-15.0f, 25.0f, 10.0f, 0.0f};
    if (leg) a.spread = 6.0f + (leading ? 10.0f * std::abs(s) : 0.0f);
    if (head) a.turn = -25.0f * step;
  } else if (poseId == kAttack) {
    const float lunge = std::sin(0.5f * kTau * p);
    if (arm)
      a = strike ? Angles{100.0f * lunge, -10.0f * lunge, 10.0f * (1.0f - lunge), 0.0f}
                 : Angles{-25.0f * lunge, 15.0f * lunge, 20.0f, 0.0f};
    if (leg) a = strike ? Angles{80.0f * lunge, 0.0f, 10.0f, 0.0f} : Angles{-10.0f * lunge, 0.0f, 10.0f * lunge, 0.0f};
  } else if (poseId == kShoot) {
    if (arm) a = AimAngles(side, poseId, p);
  } else if (poseId == kFall) {
    const float t = p * p * (3.0f - 2.0f * p);
    if (arm) a = {150.0f * t, 30.0f * t, 10.0f * t, 0.0f};
    if (leg) a = {-8.0f * t, 8.0f * t, 0.0f, 0.0f};
    if (head) a.swing = -35.0f * t;
  } else if (poseId == kLook) {
    if (head) a.turn = 35.0f * s;
  }
  return a;
}

PoseLimb::Angles PoseLimb::AimAngles(LimbSide side, std::int32_t poseId, float phase) {
  const float p = std::clamp(phase, 0.0f, 1.0f);
  // The weapon hand straight out in front; the other reaches across to steady it.
  Angles a = side == LimbSide::Right ? Angles{80.0f, -6.0f, 5.0f, 0.0f} : Angles{68.0f, -30.0f, 30.0f, 0.0f};
  if (poseId == kWalk || poseId == kRun) a.swing += (poseId == kRun ? 5.0f : 3.0f) * std::sin(2.0f * kTau * p);
  if (poseId == kCrouch) a.swing -= 10.0f;
  if (poseId == kShoot) a.swing += 12.0f * Kick(p);
  return a;
}

void PoseLimb::CheckFields(FieldCheck& check) {
  if (_layer < 0) check.Fail("_layer", "must be 0 (the base layer) or more");
  if (_bend && _limb == LimbKind::Head) check.Fail("_bend", "a head has no elbow or knee to fold at");
}

void PoseLimb::OnCreated() {
  animator_ = HandleTo(GetComponentInParent<Animator>(true));
  restPosition_ = GetTransform().LocalPosition();
  restRotation_ = GetTransform().LocalRotation();
}

bool PoseLimb::Aiming(std::string_view tag) const {
  return std::find(_aimTags.begin(), _aimTags.end(), tag) != _aimTags.end();
}

void PoseLimb::OnLateUpdate() {
  const Animator* animator = animator_.Get();
  // A switched-off animator leaves its limbs where they are, to the physics of a ragdoll.
  if (!animator || !animator->IsEnabled()) return;
  const AnimatorPose pose = animator->Pose(_layer);
  if (_limb == LimbKind::Arm) {
    const float target = Aiming(pose.tag) ? 1.0f : 0.0f;
    const float step = GetEngine().GetTime().FrameDeltaTime() / kAimTime;
    aim_ = aim_ < target ? std::min(target, aim_ + step) : std::max(target, aim_ - step);
  }
  Angles sum;
  for (int i = 0; i < pose.sampleCount; ++i) {
    const AnimatorPose::Sample& sample = pose.samples[static_cast<std::size_t>(i)];
    Angles a = PoseAngles(_limb, _side, _strike, sample.poseId, sample.phase);
    if (aim_ > 0.0f) a = Mix(a, AimAngles(_side, sample.poseId, sample.phase), aim_);
    sum.swing += sample.weight * a.swing;
    sum.spread += sample.weight * a.spread;
    sum.bend += sample.weight * a.bend;
    sum.turn += sample.weight * a.turn;
  }
  if (sum == applied_) return;
  applied_ = sum;
  Apply(sum);
}

void PoseLimb::Apply(const Angles& angles) {
  const float outward = _side == LimbSide::Right ? 1.0f : -1.0f;
  const Quat turn = glm::angleAxis(glm::radians(angles.turn), kUp);
  // A hanging limb swings forward about -X; a head, standing above its neck, nods about +X.
  const Quat limb = _limb == LimbKind::Head ? turn * glm::angleAxis(glm::radians(angles.swing), kRight)
                                            : turn * glm::angleAxis(glm::radians(outward * angles.spread), kForward) *
                                                  glm::angleAxis(glm::radians(-angles.swing), kRight);
  Vec3 position = restPosition_;
  Quat rotation = restRotation_;
  if (_bend) {
    // An elbow folds the forearm forward, a knee the shin back.
    const float fold = _limb == LimbKind::Leg ? angles.bend : -angles.bend;
    const Quat bend = glm::angleAxis(glm::radians(fold), kRight);
    position = *_bend + bend * (position - *_bend);
    rotation = bend * rotation;
  }
  position = _joint + limb * (position - _joint);
  rotation = limb * rotation;
  Transform& transform = GetTransform();
  transform.SetLocalPosition(position);
  transform.SetLocalRotation(_keepLevel ? restRotation_ : rotation);
}

}  // namespace engine
