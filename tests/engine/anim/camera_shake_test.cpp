/*
 * Runs CameraShake in small time steps and checks its position and rotation offsets on all three
 * axes. ShakeOnce starts a shake, Update moves the running ones on, and the offsets are read after
 * the step. The tests compare shakes by seed, follow one to its end, fill up the slots, and feed
 * in values that are not finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/CameraShake.h"

namespace {

using engine::CameraShake;
using engine::Vec3;

constexpr float kStep = 1.0f / 60.0f;

TEST(CameraShake, ShakesRunningTogetherAddUp) {
  // The second shake of a sequence draws the second noise, so each part is run alone with
  // a silent partner in the other place.
  CameraShake both(7);
  CameraShake first(7);
  CameraShake second(7);
  both.ShakeOnce(3.0f, 2.0f, 0.1f, 2.0f);
  both.ShakeOnce(1.0f, 8.0f, 0.5f, 0.5f);
  first.ShakeOnce(3.0f, 2.0f, 0.1f, 2.0f);
  first.ShakeOnce(0.0f, 8.0f, 0.5f, 0.5f);
  second.ShakeOnce(0.0f, 2.0f, 0.1f, 2.0f);
  second.ShakeOnce(1.0f, 8.0f, 0.5f, 0.5f);
  float largest = 0.0f;
  // 150 steps of 1/60 make 2.5 s, beyond the 2.1 s of the longer shake, so the fades and the
  // silence after them are compared too.
  for (int i = 0; i < 150; ++i) {
    both.Update(kStep);
    first.Update(kStep);
    second.Update(kStep);
    const Vec3 position = first.PositionOffset() + second.PositionOffset();
    const Vec3 rotation = first.RotationOffset() + second.RotationOffset();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(both.PositionOffset()[axis], position[axis], 1e-5f);
      EXPECT_NEAR(both.RotationOffset()[axis], rotation[axis], 1e-4f);
    }
    largest = std::max(largest, std::fabs(second.RotationOffset().x));
  }
  // Without this, a second shake that never moved would let the sums match for nothing.
  EXPECT_GT(largest, 0.05f);
}

TEST(CameraShake, FadesToExactlyZeroAfterItsTimeAndFreesItsSlot) {
  CameraShake shake(3);
  shake.ShakeOnce(3.0f, 2.0f, 0.1f, 2.0f);
  float largest = 0.0f;
  float time = 0.0f;
  // The margin keeps rounding in the summed time from adding a step; the shake lasts 0.1 + 2.0 s.
  while (time < 2.1f - 1e-4f) {
    shake.Update(0.01f);
    time += 0.01f;
    const Vec3 r = shake.RotationOffset();
    const Vec3 p = shake.PositionOffset();
    for (int axis = 0; axis < 3; ++axis) {
      largest = std::max(largest, std::fabs(r[axis]));
      EXPECT_LE(std::fabs(r[axis]), 3.0f);
      EXPECT_LE(std::fabs(p[axis]), 3.0f * 0.15f);
    }
  }
  EXPECT_GT(largest, 0.5f);
  shake.Update(0.01f);
  EXPECT_EQ(shake.ActiveCount(), 0);
  // Compared exactly: a rest left over would keep the camera off its place.
  EXPECT_EQ(shake.PositionOffset(), Vec3(0.0f));
  EXPECT_EQ(shake.RotationOffset(), Vec3(0.0f));
}

TEST(CameraShake, NoiseIsSmoothAndTheSameForTheSameSeed) {
  CameraShake a(11);
  CameraShake b(11);
  CameraShake other(12);
  for (CameraShake* s : {&a, &b, &other}) s->ShakeOnce(3.0f, 2.0f, 0.0f, 2.0f);
  Vec3 last{0.0f};
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    a.Update(0.001f);
    b.Update(0.001f);
    other.Update(0.001f);
    EXPECT_EQ(a.RotationOffset(), b.RotationOffset());
    differs = differs || a.RotationOffset() != other.RotationOffset();
    // The first step is skipped, as there is no earlier offset to compare it with.
    if (i > 0) {
      EXPECT_LT(glm::length(a.RotationOffset() - last), 0.1f) << "a jump at step " << i;
    }
    last = a.RotationOffset();
  }
  EXPECT_TRUE(differs);
}

TEST(CameraShake, ANewShakeWithEverySlotBusyReplacesTheOneNearestItsEnd) {
  CameraShake shake;
  shake.ShakeOnce(1.0f, 1.0f, 0.0f, 0.5f);
  for (int i = 1; i < CameraShake::kMaxShakes; ++i) shake.ShakeOnce(1.0f, 1.0f, 0.0f, 5.0f);
  shake.ShakeOnce(1.0f, 1.0f, 0.0f, 5.0f);
  EXPECT_EQ(shake.ActiveCount(), CameraShake::kMaxShakes);
  // One second would have ended the 0.5 s shake. The count stays full, so that was the one
  // replaced.
  shake.Update(1.0f);
  EXPECT_EQ(shake.ActiveCount(), CameraShake::kMaxShakes);

  shake.Clear();
  EXPECT_EQ(shake.ActiveCount(), 0);
}

TEST(CameraShake, BadSettingsShakeNothing) {
  CameraShake shake;
  shake.ShakeOnce(1.0f, 1.0f, -1.0f, std::nanf(""));
  EXPECT_EQ(shake.ActiveCount(), 0);
  // The fade time is valid, so the shake takes a slot, but its amplitude and roughness add
  // nothing.
  shake.ShakeOnce(std::nanf(""), std::numeric_limits<float>::infinity(), 0.0f, 1.0f);
  shake.Update(0.5f);
  EXPECT_EQ(shake.ActiveCount(), 1);
  EXPECT_EQ(shake.PositionOffset(), Vec3(0.0f));
  EXPECT_EQ(shake.RotationOffset(), Vec3(0.0f));
}

}  // namespace
