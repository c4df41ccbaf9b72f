// A door leaf that swings open while its animator plays "Open" and closes again when it leaves;
// a pop-up that grows along a curve and fades while it shows, and shows again from the start; a
// squash played on demand.

#include <gtest/gtest.h>

#include <algorithm>

#include "AnimScene.h"
#include "engine/anim/Squash.h"
#include "engine/anim/StateTransform.h"
#include "engine/app/Harness.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InstallUi.h"

namespace {

using animtest::Options;
using engine::Vec3;

constexpr auto Install = animtest::InstallAnimation;

// Rest and target share x = 1, so the opening shows only in y, from 0 to 2, and in yaw, from 0 to
// 90.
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
  // Taken after five steps, so that whatever is set up while the scene starts is not counted as a
  // move.
  const std::uint32_t resting = Leaf().Version();
  h.Step(5);
  EXPECT_EQ(Leaf().Version(), resting) << "a resting object is not moved";

  Door().SetTrigger("Open");
  h.Step(2);
  h.RunFor(0.25f);
  // The expected placement is worked out from the animator's own time, so it does not depend on
  // how many frames passed before the state began. At t = 0.5 the leaf stands at y = 1 with a yaw
  // of 45. The clamp holds t at 1 once the first pass is over, as the leaf holds its target.
  const float t = std::clamp(Door().NormalizedTime(), 0.0f, 1.0f);
  // Near either end a leaf that jumped would pass the checks below almost as well as one that
  // moves evenly, so t has to be well inside the pass.
  ASSERT_GT(t, 0.3f);
  ASSERT_LT(t, 0.8f);
  EXPECT_NEAR(Leaf().LocalPosition().y, 2.0f * t, 1e-4f);
  EXPECT_NEAR(Yaw(), 90.0f * t, 1e-2f);

  h.RunFor(0.5f);
  EXPECT_NEAR(glm::distance(Leaf().LocalPosition(), Vec3{1.0f, 2.0f, 0.0f}), 0.0f, 1e-5f);
  EXPECT_NEAR(Yaw(), 90.0f, 1e-3f);

  Door().SetTrigger("Close");
  // Three steps are 0.05 s at 60 frames a second: the leaf is expected back at its rest at once,
  // not after a second swing in reverse.
  h.Step(3);
  EXPECT_NEAR(glm::distance(Leaf().LocalPosition(), Vec3{1.0f, 0.0f, 0.0f}), 0.0f, 1e-5f);
  EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
}

TEST(StateTransformProgress, ACurveSetsHowFarAlongTheObjectStandsOverThePass) {
  engine::Harness h(Options(), Install);
  // The leaf rests at the origin. The curve is flat at 0 up to the middle of the pass and then
  // climbs to 1, so the whole move happens in the second half.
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
  // Compared exactly, because a weight of 0 must leave the rest position without any remainder.
  EXPECT_EQ(leaf.LocalPosition().y, 0.0f) << "held at rest for the first half";
  h.RunFor(0.2f);
  const float t = std::clamp(door.NormalizedTime(), 0.0f, 1.0f);
  ASSERT_GT(t, 0.5f);
  ASSERT_LT(t, 1.0f);
  // In the second half the weight is (t - 0.5) / 0.5: at t = 0.75 it is 0.5, and the leaf stands
  // at y = 1.
  EXPECT_NEAR(leaf.LocalPosition().y, 2.0f * (t - 0.5f) / 0.5f, 1e-4f);
  h.RunFor(0.5f);
  EXPECT_NEAR(leaf.LocalPosition().y, 2.0f, 1e-5f);
}

TEST_F(StateTransformInScene, AStateToMoveInMustBeNamed) {
  EXPECT_THROW(h.LoadSceneText(R"({ "objects": [ { "name": "A", "components": [ { "type": "StateTransform" } ] } ] })"),
               engine::LoadError);
}

// Counts the pop-up's end, as a pooled pop-up would switch itself off there.
class PopUpEnd : public engine::Component {
 public:
  // Makes Done callable by its name. The scene text below connects nothing to it, so the tests
  // count calls that arrive while the "Pop" controller plays.
  static void Describe(engine::Fields<PopUpEnd>& f) { f.Operation("Done", &PopUpEnd::Done); }
  void Done() { ++ends; }
  int ends = 0;
};

// Scale along a curve that overshoots, alpha in a straight line, position left to the code that
// placed the pop-up.
constexpr const char* kPopUp = R"({ "objects": [
  { "name": "PopUp", "position": [300, 200, 0], "components": [
    { "type": "Animator", "_controller": "Pop" }, { "type": "CanvasGroup" }, { "type": "PopUpEnd" },
    { "type": "StateTransform", "_state": "Show", "_localScale": [2, 2, 1], "_progress": [[0, 0], [0.5, 1.5], [1, 1]] },
    { "type": "StateTransform", "_state": "Show", "_alpha": 0 } ] } ] })";

class PopUpInScene : public testing::Test {
 protected:
  // The UI and PopUpEnd are registered here, before any scene is loaded, because kPopUp names both
  // CanvasGroup and PopUpEnd as component types. The loading is left to each test, as one of them
  // loads faulty scenes instead.
  PopUpInScene()
      : h(Options(), [](engine::Engine& e) {
          Install(e);
          engine::InstallUi(e);
          e.Registry().Add<PopUpEnd>("PopUpEnd");
        }) {}
  engine::Object& PopUp() { return *h.Find("PopUp"); }
  float Alpha() { return h.Get<engine::CanvasGroup>("PopUp")->Alpha(); }
  float Scale() { return PopUp().GetTransform().LocalScale().x; }
  float Time() { return h.Get<engine::Animator>("PopUp")->NormalizedTime(); }
  engine::Harness h;
};

TEST_F(PopUpInScene, ScaleFollowsTheCurveAlphaALineAndAChannelLeftOutStaysAsTheCodeSetIt) {
  h.LoadSceneText(kPopUp);
  h.Step(1);
  // Moved after the first step, when the components have already run once. Neither StateTransform
  // names a position, so a later write of the loaded [300, 200, 0] would be caught at the end of
  // the first half.
  PopUp().GetTransform().SetPosition({120.0f, 80.0f, 0.0f});
  h.RunFor(0.5f);
  const float t = Time();
  ASSERT_GT(t, 0.4f);
  ASSERT_LT(t, 0.6f);
  // The curve read by hand: it climbs from 0 to 1.5 over the first half, a slope of 3, then falls
  // to 1 with a slope of -1. At t = 0.4 the weight is 1.2, at 0.5 it is 1.5 and at 0.6 it is 1.4.
  // The scale goes from 1 to 2, so it is 1 + weight, at most 2.5.
  const float weight = t <= 0.5f ? 3.0f * t : 1.5f - (t - 0.5f);
  EXPECT_NEAR(Scale(), 1.0f + weight, 0.02f) << "past 2 near the middle: the curve overshoots";
  // Rest and target are both 1 in z, so even a weight above 1 must not change it.
  EXPECT_NEAR(PopUp().GetTransform().LocalScale().z, 1.0f, 1e-6f);
  // The second StateTransform has no curve, so its weight is t itself and alpha goes from 1 down
  // to 0 in a straight line.
  EXPECT_NEAR(Alpha(), 1.0f - t, 1e-4f);
  EXPECT_EQ(PopUp().GetTransform().Position(), engine::Vec3(120.0f, 80.0f, 0.0f));

  h.RunFor(0.6f);
  // The curve ends at 1, so the scale settles on the target of 2 after its overshoot.
  EXPECT_NEAR(Scale(), 2.0f, 1e-5f);
  EXPECT_NEAR(Alpha(), 0.0f, 1e-6f);
  EXPECT_EQ(h.Get<PopUpEnd>("PopUp")->ends, 1);
}

TEST_F(PopUpInScene, ARestartedAnimatorShowsThePopUpAgainFromItsRest) {
  h.LoadSceneText(kPopUp);
  // Runs past the end of the state, which leaves the pop-up at scale 2 and alpha 0. Those values
  // must not be taken for its rest when it shows again: the second pass would then start large and
  // unseen.
  h.RunFor(1.2f);
  ASSERT_EQ(h.Get<PopUpEnd>("PopUp")->ends, 1);
  PopUp().SetActive(false);
  h.Step(3);
  PopUp().SetActive(true);
  h.Get<engine::Animator>("PopUp")->Restart();
  h.Step(1);
  EXPECT_LT(Time(), 0.05f);
  // The tolerance leaves room for the single step already played, in which the curve has begun to
  // climb.
  EXPECT_NEAR(Scale(), 1.0f, 0.1f);
  EXPECT_NEAR(Alpha(), 1.0f, 0.05f);
  h.RunFor(1.1f);
  EXPECT_EQ(h.Get<PopUpEnd>("PopUp")->ends, 2) << "the end is called again";
  EXPECT_NEAR(Alpha(), 0.0f, 1e-6f);
}

TEST_F(PopUpInScene, AFadeNeedsAGroupToFadeAndAnAlphaFromZeroToOne) {
  for (const char* fields : {R"("_alpha": 0.5)", R"("_alpha": 1.5)"}) {
    // Each case breaks one rule and keeps the other: 0.5 is a valid alpha without a group to fade,
    // while 1.5 is out of range on an object that has its group. The flag picks both the scene and
    // the message expected of it.
    const bool grouped = std::string(fields).find("1.5") != std::string::npos;
    const std::string scene = std::string(R"({ "objects": [ { "name": "A", "components": [ )") +
                              (grouped ? R"({ "type": "CanvasGroup" }, )" : "") +
                              R"({ "type": "StateTransform", "_state": "Show", )" + fields + " } ] } ] }";
    try {
      h.LoadSceneText(scene);
      // Reached only when the load did not throw. An exception of another type is not caught here
      // and fails the test too.
      ADD_FAILURE() << scene << " loaded";
    } catch (const engine::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(grouped ? "StateTransform._alpha: must be from 0 to 1"
                                                   : "StateTransform._alpha: fades the CanvasGroup on its object"),
                std::string::npos)
          << e.what();
    }
  }
}

}  // namespace

// A squash played on an object that has none: flattened and wide at once, stretched a third of
// the way in, and back at exactly the scale it rests at when its time is over; played again
// half way it starts over from that rest, not from the squashed scale.
TEST(SquashTest, SquashesAndStretchesBackToTheRestScaleInItsTime) {
  engine::Harness h(Options(), Install);
  h.LoadSceneText(R"({ "objects": [ { "name": "Key", "scale": [2, 2, 2] } ] })");
  engine::Object& key = *h.Find("Key");
  const engine::Transform& t = key.GetTransform();
  // The object was loaded without a Squash, so On adds one. The second call must hand back the
  // same component, which the compared addresses show.
  engine::Squash& squash = engine::Squash::On(key);
  EXPECT_EQ(&engine::Squash::On(key), &squash) << "one an object";
  squash.Play();
  // Read before any step, so Play itself has to set the scale. With a rest of 2, y is 2 * (1 -
  // 0.35) = 1.3, and x and z are 2 * (1 + 0.35 / 2) = 2.35.
  EXPECT_NEAR(t.LocalScale().y, 2.0f * 0.65f, 1e-5f) << "flattened by _amount at once";
  EXPECT_NEAR(t.LocalScale().x, 2.0f * 1.175f, 1e-5f);
  EXPECT_EQ(t.LocalScale().x, t.LocalScale().z);
  h.RunFor(0.1f);
  EXPECT_GT(t.LocalScale().y, 2.0f) << "stretched a third of the way in";
  EXPECT_LT(t.LocalScale().x, 2.0f);
  squash.Play();
  EXPECT_NEAR(t.LocalScale().y, 2.0f * 0.65f, 1e-5f) << "again from its rest";
  int frames = 0;
  // The cap of 100 ends the loop if the squash never finishes. The count starts at the second
  // Play, so 18 frames also show that the time began anew.
  for (; squash.IsPlaying() && frames < 100; ++frames) h.Step();
  EXPECT_EQ(frames, 18) << "0.3 s at 60 frames a second";
  // Compared exactly: the rest scale has to come back as it was, or repeated squashes would let
  // the object drift in size.
  EXPECT_EQ(t.LocalScale(), Vec3(2.0f));

  squash.Play();
  h.Step(3);
  key.SetActive(false);
  // No step comes between the switch and this check, so the deactivation itself must restore the
  // scale and end the play.
  EXPECT_EQ(t.LocalScale(), Vec3(2.0f)) << "switched off half way, it rests";
  EXPECT_FALSE(squash.IsPlaying());
}
