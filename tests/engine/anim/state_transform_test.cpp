// A door leaf that swings open while its animator plays "Open" and closes again when it leaves.

#include <gtest/gtest.h>

#include <algorithm>

#include "AnimScene.h"
#include "engine/anim/StateTransform.h"
#include "engine/app/Harness.h"

namespace {

using animtest::Options;
using engine::Vec3;

constexpr auto Install = animtest::InstallAnimation;

constexpr const char* kDoor = R"({ "objects": [
  { "name": "Door", "components": [ { "type": "Animator", "_controller": "Swing" } ], "children": [
    { "name": "Leaf", "position": [1, 0, 0], "components": [
      { "type": "StateTransform", "_state": "Open", "_localPosition": [1, 2, 0], "_localRotation": [0, 90, 0] } ] } ] } ] })";

class StateTransformInScene : public testing::Test {
 protected:
  StateTransformInScene() : h(Options(), Install) { h.LoadSceneText(kDoor); }
  engine::Transform& Leaf() { return h.Find("Door/Leaf")->GetTransform(); }
  engine::Animator& Door() { return *h.Get<engine::Animator>("Door"); }
  float Yaw() { return engine::YawOf(Leaf().LocalRotation() * engine::kForward); }
  engine::Harness h;
};

TEST_F(StateTransformInScene, TheObjectMovesOverTheStatesFirstPassAndBackWhenItLeaves) {
  h.Step(5);
  const std::uint32_t resting = Leaf().Version();
  h.Step(5);
  EXPECT_EQ(Leaf().Version(), resting) << "a resting object is not moved";

  Door().SetTrigger("Open");
  h.Step(2);
  h.RunFor(0.25f);
  const float t = std::clamp(Door().NormalizedTime(), 0.0f, 1.0f);
  ASSERT_GT(t, 0.3f);
  ASSERT_LT(t, 0.8f);
  EXPECT_NEAR(Leaf().LocalPosition().y, 2.0f * t, 1e-4f);
  EXPECT_NEAR(Yaw(), 90.0f * t, 1e-2f);

  h.RunFor(0.5f);
  EXPECT_NEAR(glm::distance(Leaf().LocalPosition(), Vec3{1.0f, 2.0f, 0.0f}), 0.0f, 1e-5f);
  EXPECT_NEAR(Yaw(), 90.0f, 1e-3f);

  Door().SetTrigger("Close");
  h.Step(3);
  EXPECT_NEAR(glm::distance(Leaf().LocalPosition(), Vec3{1.0f, 0.0f, 0.0f}), 0.0f, 1e-5f);
  EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
}

TEST(StateTransformProgress, ACurveSetsHowFarAlongTheObjectStandsOverThePass) {
  engine::Harness h(Options(), Install);
  h.LoadSceneText(R"({ "objects": [
    { "name": "Door", "components": [ { "type": "Animator", "_controller": "Swing" } ], "children": [
      { "name": "Leaf", "components": [ { "type": "StateTransform", "_state": "Open", "_localPosition": [0, 2, 0],
                                          "_progress": [[0, 0], [0.5, 0], [1, 1]] } ] } ] } ] })");
  engine::Transform& leaf = h.Find("Door/Leaf")->GetTransform();
  engine::Animator& door = *h.Get<engine::Animator>("Door");
  door.SetTrigger("Open");
  h.Step(2);
  h.RunFor(0.2f);
  ASSERT_LT(door.NormalizedTime(), 0.5f);
  EXPECT_EQ(leaf.LocalPosition().y, 0.0f) << "held at rest for the first half";
  h.RunFor(0.2f);
  const float t = std::clamp(door.NormalizedTime(), 0.0f, 1.0f);
  ASSERT_GT(t, 0.5f);
  ASSERT_LT(t, 1.0f);
  EXPECT_NEAR(leaf.LocalPosition().y, 2.0f * (t - 0.5f) / 0.5f, 1e-4f);
  h.RunFor(0.5f);
  EXPECT_NEAR(leaf.LocalPosition().y, 2.0f, 1e-5f);
}

TEST_F(StateTransformInScene, AStateToMoveInMustBeNamed) {
  EXPECT_THROW(h.LoadSceneText(R"({ "objects": [ { "name": "A", "components": [ { "type": "StateTransform" } ] } ] })"),
               engine::LoadError);
}

}  // namespace
