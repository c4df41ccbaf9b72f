// A figure's model posed from its animator: breathing at rest, squashed low in a crouch,
// lying after a fall, and in between while a crossfade runs.

#include <gtest/gtest.h>

#include "AnimScene.h"
#include "engine/anim/PoseRig.h"
#include "engine/app/Harness.h"
#include "engine/core/Hash.h"

namespace {

using animtest::Options;
using engine::Vec3;

constexpr auto Install = animtest::InstallAnimation;

// Has to equal the _height given in kFigure, because Top() measures the model with this figure and
// not with the rig's own field.
constexpr float kHeight = 1.8f;

// The model rests 0.1 above its parent's origin, so its top rests at 0.1 + 1.8 = 1.9.
constexpr const char* kFigure = R"({ "objects": [
  { "name": "Figure", "position": [3, 0, 2], "components": [ { "type": "Animator", "_controller": "Figure" } ],
    "children": [ { "name": "Model", "position": [0, 0.1, 0], "components": [ { "type": "PoseRig", "_height": 1.8 } ] } ] } ] })";

class PoseRigInScene : public testing::Test {
 protected:
  PoseRigInScene() : h(Options(), Install) { h.LoadSceneText(kFigure); }
  engine::Transform& Model() { return h.Find("Figure/Model")->GetTransform(); }
  engine::Animator& Figure() { return *h.Get<engine::Animator>("Figure"); }
  // How high the top of the model stands above its parent's origin.
  float Top() {
    // Scale is applied first, then rotation, then position, all in the parent's space, so the
    // figure's place at [3, 0, 2] plays no part. With the model tipped by 90 degrees the rotated
    // height adds nothing to y, and only the local position is left.
    const engine::Transform& m = Model();
    return (m.LocalPosition() + m.LocalRotation() * (m.LocalScale() * Vec3{0, kHeight, 0})).y;
  }
  // Degrees between the model's up axis and the parent's. It has no sign and does not see a turn
  // about the vertical.
  float Pitch() { return engine::AngleBetween(Model().LocalRotation() * engine::kUp, engine::kUp); }
  engine::Harness h;
};

TEST_F(PoseRigInScene, IdleBreathesNearRest) {
  // Eight samples over two seconds, so that the bounds hold through the breath and not just at one
  // moment of it.
  for (int i = 0; i < 8; ++i) {
    h.RunFor(0.25f);
    EXPECT_NEAR(Top(), 0.1f + kHeight, 0.05f);
    EXPECT_LT(Pitch(), 1.0f);
    EXPECT_LT(glm::distance(Model().LocalPosition(), Vec3{0, 0.1f, 0}), 1e-4f);
  }
}

TEST_F(PoseRigInScene, ACrouchLowersTheModelAndACrossfadeLiesBetween) {
  h.Step(5);
  const float standing = Top();
  Figure().SetBool("Crouch", true);
  h.Step(2);
  h.RunFor(0.2f);
  // The sample for "fading" is worth something only inside the crossfade. Without this check, a
  // fade that had already ended would show up below as a wrong pose.
  ASSERT_TRUE(Figure().IsInTransition());
  const float fading = Top();
  h.RunFor(1.0f);
  ASSERT_FALSE(Figure().IsInTransition());
  const float crouched = Top();
  // From about 1.9 standing, the crouch must come below about 1.5. The half-faded height must keep
  // 0.05 clear of both ends, so a jump to either pose fails.
  EXPECT_LT(crouched, standing - 0.4f);
  EXPECT_LT(fading, standing - 0.05f);
  EXPECT_GT(fading, crouched + 0.05f);

  Figure().SetBool("Crouch", false);
  h.RunFor(1.0f);
  EXPECT_NEAR(Top(), standing, 0.05f);
}

TEST_F(PoseRigInScene, AFallEndsLying) {
  h.Step(5);
  Figure().SetTrigger("Fall");
  h.Step(2);
  h.RunFor(0.5f);
  // The wide range only has to show that the model is part of the way down: a snap to 90 degrees
  // fails, and so does a fall that has not begun.
  EXPECT_GT(Pitch(), 10.0f);
  EXPECT_LT(Pitch(), 80.0f);
  h.RunFor(1.5f);
  EXPECT_NEAR(Pitch(), 90.0f, 0.5f);
  EXPECT_LT(Top(), 0.2f);
  const std::uint32_t lying = Model().Version();
  h.Step(5);
  EXPECT_EQ(Model().Version(), lying) << "a model holding its pose is not moved";
}

TEST(PoseRigShapes, StridesBobAndRunsLeanFurtherThanWalks) {
  using engine::HashName;
  using engine::PoseRig;
  // PoseOffset is static and needs no scene. The bob is compared at 0.25, since the walk has none
  // at 0, and the lean at 0.
  EXPECT_EQ(PoseRig::PoseOffset(HashName("walk"), 0.0f, kHeight).position.y, 0.0f);
  EXPECT_GT(PoseRig::PoseOffset(HashName("walk"), 0.25f, kHeight).position.y, 0.0f);
  EXPECT_GT(PoseRig::PoseOffset(HashName("run"), 0.25f, kHeight).position.y,
            PoseRig::PoseOffset(HashName("walk"), 0.25f, kHeight).position.y);
  EXPECT_GT(PoseRig::PoseOffset(HashName("run"), 0.0f, kHeight).rotation.x,
            PoseRig::PoseOffset(HashName("walk"), 0.0f, kHeight).rotation.x);
  // A name without a shape gives the default offset exactly, not a fault.
  EXPECT_EQ(PoseRig::PoseOffset(HashName("no such pose"), 0.5f, kHeight), PoseRig::Offset{});
}

TEST(PoseRigFields, BadValuesAreRefused) {
  // Each component sets a single bad field and gets a harness of its own, so nothing is left over
  // from the load that failed before it.
  for (const char* component : {R"({ "type": "PoseRig", "_height": 0 })", R"({ "type": "PoseRig", "_layer": -1 })"}) {
    engine::Harness h(Options(), Install);
    const std::string scene =
        std::string(R"({ "objects": [ { "name": "A", "components": [ )") + component + " ] } ] }";
    EXPECT_THROW(h.LoadSceneText(scene), engine::LoadError)
        << component;
  }
}

}  // namespace
