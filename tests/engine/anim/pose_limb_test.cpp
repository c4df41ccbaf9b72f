// A figure's limbs posed from its animator: legs stride with the arms swinging against them,
// the pieces of a leg stay joined at the knee, a weapon arm comes up into aim and down again
// with the weapon's grip kept level, and a switched-off animator leaves the limbs alone.

#include <gtest/gtest.h>

#include <algorithm>

#include "AnimScene.h"
#include "engine/anim/PoseLimb.h"
#include "engine/app/Harness.h"
#include "engine/core/Hash.h"

namespace {

using animtest::Options;
using engine::LimbKind;
using engine::LimbSide;
using engine::PoseLimb;
using engine::Vec3;

constexpr auto Install = animtest::InstallAnimation;

// A leg of two pieces (thigh above the knee at y 0.5, shin below it) on a hip at y 0.9, and a
// right arm on a shoulder at y 1.4 with the hand at its end.
constexpr const char* kFigure = R"({ "objects": [
  { "name": "Figure", "components": [ { "type": "Animator", "_controller": "Walker" } ],
    "children": [ { "name": "Model", "children": [
      { "name": "Thigh L", "position": [-0.1, 0.7, 0], "scale": [0.2, 0.2, 0.2], "components": [
          { "type": "PoseLimb", "_limb": "Leg", "_side": "Left", "_joint": [-0.1, 0.9, 0] } ] },
      { "name": "Shin L", "position": [-0.1, 0.25, 0], "scale": [0.2, 0.25, 0.2], "components": [
          { "type": "PoseLimb", "_limb": "Leg", "_side": "Left", "_joint": [-0.1, 0.9, 0], "_bend": [-0.1, 0.5, 0] } ] },
      { "name": "Arm R", "position": [0.3, 1.1, 0], "components": [
          { "type": "PoseLimb", "_limb": "Arm", "_side": "Right", "_joint": [0.3, 1.4, 0], "_aimTags": ["armed"] } ] },
      { "name": "Hand R", "position": [0.3, 0.8, 0], "rotation": [0, 10, 0], "components": [
          { "type": "PoseLimb", "_limb": "Arm", "_side": "Right", "_joint": [0.3, 1.4, 0], "_keepLevel": true,
            "_aimTags": ["armed"] } ] } ] } ] } ] })";

class PoseLimbInScene : public testing::Test {
 protected:
  PoseLimbInScene() : h(Options(), Install) { h.LoadSceneText(kFigure); }
  engine::Transform& Piece(const char* name) { return h.Find(std::string("Figure/Model/") + name)->GetTransform(); }
  // A point of a piece given in the piece's own unit shape, in the model's space.
  Vec3 Point(const char* name, Vec3 local) {
    const engine::Transform& t = Piece(name);
    return t.LocalPosition() + t.LocalRotation() * (t.LocalScale() * local);
  }
  Vec3 Foot() { return Point("Shin L", {0, -1, 0}); }
  Vec3 Hand() { return Piece("Hand R").LocalPosition(); }
  engine::Animator& Figure() { return *h.Get<engine::Animator>("Figure"); }
  engine::Harness h;
};

TEST_F(PoseLimbInScene, AWalkSwingsTheLegsAgainstTheArmsAndKeepsTheKneeJoined) {
  Figure().SetBool("Walk", true);
  float ahead = 0.0f, behind = 0.0f;
  for (int i = 0; i < 60; ++i) {
    h.Step(1);
    const float knee = Point("Thigh L", {0, -1, 0}).z, hand = Hand().z;
    ahead = std::max(ahead, Foot().z);
    behind = std::min(behind, Foot().z);
    // The left leg and the right arm swing together, against the right leg and the left arm.
    if (std::abs(knee) > 0.05f && std::abs(hand) > 0.05f) {
      EXPECT_EQ(knee > 0.0f, hand > 0.0f) << "frame " << i;
    }
    EXPECT_LT(glm::distance(Point("Thigh L", {0, -1, 0}), Point("Shin L", {0, 1, 0})), 1e-4f) << "frame " << i;
    EXPECT_LT(glm::distance(Point("Thigh L", {0, 1, 0}), Vec3{-0.1f, 0.9f, 0}), 1e-4f) << "the hip stays put";
  }
  EXPECT_GT(ahead, 0.15f);
  EXPECT_LT(behind, -0.15f);

  Figure().SetBool("Walk", false);
  h.Step(3);
  EXPECT_LT(glm::distance(Foot(), Vec3{-0.1f, 0.0f, 0.0f}), 1e-3f) << "standing, the leg hangs straight";
}

TEST_F(PoseLimbInScene, AnAimTagRaisesTheWeaponArmOverAMomentAndKeepsTheGripLevel) {
  const engine::Quat grip = Piece("Hand R").LocalRotation();
  Figure().SetBool("Aim", true);
  h.Step(3);
  const Vec3 rising = Hand();
  h.RunFor(0.5f);
  const Vec3 aimed = Hand();
  EXPECT_NEAR(aimed.y, 1.4f, 0.15f) << "the hand at shoulder height";
  EXPECT_GT(aimed.z, 0.5f) << "out in front";
  EXPECT_GT(rising.z, 0.0f);
  EXPECT_LT(rising.z, aimed.z - 0.1f) << "the arm comes up, it does not snap";
  EXPECT_TRUE(engine::SameRotation(Piece("Hand R").LocalRotation(), grip)) << "the weapon points where the model faces";
  EXPECT_FALSE(engine::SameRotation(Piece("Arm R").LocalRotation(), engine::Quat{1, 0, 0, 0}));

  Figure().SetBool("Aim", false);
  h.RunFor(0.5f);
  EXPECT_LT(glm::distance(Hand(), Vec3{0.3f, 0.8f, 0.0f}), 0.08f) << "hanging again, swaying a little";
}

TEST_F(PoseLimbInScene, ASwitchedOffAnimatorLeavesTheLimbsToWhateverMovesThem) {
  Figure().SetBool("Walk", true);
  h.RunFor(0.3f);
  Figure().SetEnabled(false);
  const std::uint32_t thigh = Piece("Thigh L").Version();
  h.Step(10);
  EXPECT_EQ(Piece("Thigh L").Version(), thigh);
}

TEST(PoseLimbShapes, EachPoseMovesTheLimbsItShouldAndNoOthers) {
  using engine::HashName;
  const auto angles = [](LimbKind limb, LimbSide side, const char* pose, float phase, bool strike = false) {
    return PoseLimb::PoseAngles(limb, side, strike, HashName(pose), phase);
  };
  EXPECT_GT(angles(LimbKind::Leg, LimbSide::Left, "run", 0.25f).swing,
            angles(LimbKind::Leg, LimbSide::Left, "walk", 0.25f).swing);
  EXPECT_LT(angles(LimbKind::Leg, LimbSide::Right, "walk", 0.25f).swing, 0.0f);
  EXPECT_GT(angles(LimbKind::Leg, LimbSide::Left, "run", 0.0f).bend,
            angles(LimbKind::Leg, LimbSide::Right, "run", 0.0f).bend)
      << "the knee folds on the leg coming through";
  EXPECT_GT(angles(LimbKind::Arm, LimbSide::Left, "crawl", 0.0f).swing, 120.0f) << "a crawl reaches ahead";
  EXPECT_GT(angles(LimbKind::Arm, LimbSide::Right, "fall", 1.0f).swing, 120.0f);
  EXPECT_NE(angles(LimbKind::Head, LimbSide::Left, "look", 0.25f).turn, 0.0f);
  // An attack leads with the striking limb; the others hold back.
  EXPECT_GT(angles(LimbKind::Leg, LimbSide::Right, "attack", 0.5f, true).swing, 60.0f);
  EXPECT_LT(angles(LimbKind::Leg, LimbSide::Left, "attack", 0.5f).swing, 0.0f);
  EXPECT_GT(angles(LimbKind::Arm, LimbSide::Right, "attack", 0.5f, true).swing, 60.0f);
  // A shot kicks the aimed arm up and lets it settle.
  EXPECT_GT(PoseLimb::AimAngles(LimbSide::Right, HashName("shoot"), 0.1f).swing,
            PoseLimb::AimAngles(LimbSide::Right, HashName("shoot"), 1.0f).swing + 5.0f);
  EXPECT_EQ(angles(LimbKind::Arm, LimbSide::Left, "no such pose", 0.5f), PoseLimb::Angles{});
  EXPECT_EQ(angles(LimbKind::Head, LimbSide::Left, "walk", 0.5f), PoseLimb::Angles{});
}

TEST(PoseLimbFields, BadValuesAreRefused) {
  for (const char* component :
       {R"({ "type": "PoseLimb", "_layer": -1 })", R"({ "type": "PoseLimb", "_limb": "Head", "_bend": [0, 1, 0] })",
        R"({ "type": "PoseLimb", "_limb": "Tail" })"}) {
    engine::Harness h(Options(), Install);
    const std::string scene = std::string(R"({ "objects": [ { "name": "A", "components": [ )") + component + " ] } ] }";
    EXPECT_THROW(h.LoadSceneText(scene), engine::LoadError) << component;
  }
}

}  // namespace
