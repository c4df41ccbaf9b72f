// Animators and camera shakers in scenes: the frame loop advances them, clip events reach the
// components of the animator's own object, and shakes show only while a frame is drawn.

#include <gtest/gtest.h>

#include "AnimScene.h"

#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/CameraShaker.h"
#include "engine/app/Harness.h"

namespace {

using engine::Vec3;

// Counts the calls it gets, so a test can tell which components a clip event reached and how
// often.
class Feet : public engine::Component {
 public:
  // The operation is registered under the name the clip events call; without this entry the events
  // would find nothing on a Feet.
  static void Describe(engine::Fields<Feet>& f) { f.Operation("PerformStep", &Feet::PerformStep); }
  void PerformStep() { ++steps; }
  int steps = 0;
};

// Sets a parameter of the animator below it while the scene is still coming alive.
class Rider : public engine::Component {
 public:
  // The animator sits on a child and may not be active or created yet, so the look-up includes
  // inactive objects. The test then sees whether a parameter set this early survives.
  void OnCreated() override {
    if (auto* animator = GetComponentInChildren<engine::Animator>(true)) animator->SetBool("Walk", true);
  }
};

// Puts its object at a fixed place in every late update, as a camera rig would.
class Follower : public engine::Component {
 public:
  void OnLateUpdate() override { GetTransform().SetLocalPosition(place); }
  // Reads the position before this frame's late update sets it again, so it sees what the previous
  // frame left behind. A shake still on the transform at this moment would show up as a difference
  // from place.
  void OnUpdate() override { seenDuringFrame = GetTransform().LocalPosition(); }
  Vec3 place{1.0f, 2.0f, 3.0f};
  Vec3 seenDuringFrame{0.0f};
};

// Runs while the harness sets up its engine, before a test loads a scene, since the scenes name
// these component types.
void Install(engine::Engine& e) {
  animtest::InstallAnimation(e);
  e.Registry().Add<Feet>("Feet");
  e.Registry().Add<Rider>("Rider");
  e.Registry().Add<Follower>("Follower");
}

using animtest::Options;

class AnimatorInScene : public testing::Test {
 protected:
  AnimatorInScene() : h(Options(), Install) {}
  engine::Harness h;
};

// Two Feet share the animator's object and a third sits on a child, so one scene shows both that
// every Feet beside the animator is called and that the one below is not.
constexpr const char* kWalker = R"({ "objects": [
  { "name": "Hero", "components": [ { "type": "Rider" } ], "children": [
    { "name": "Model", "components": [ { "type": "Animator", "_controller": "Stepper" },
                                       { "type": "Feet" }, { "type": "Feet" } ],
      "children": [ { "name": "Shoe", "components": [ { "type": "Feet" } ] } ] } ] } ] })";

TEST_F(AnimatorInScene, EventsCallTheOperationOnEveryComponentOfTheAnimatorsObject) {
  h.LoadSceneText(kWalker);
  h.RunFor(1.0f);
  engine::Object* model = h.Find("Hero/Model");
  ASSERT_NE(model, nullptr);
  std::vector<Feet*> feet;
  model->GetComponents(feet);
  ASSERT_EQ(feet.size(), 2u);
  // The state is Walk only if the value Rider set during creation was kept, as nothing else in the
  // test sets it.
  EXPECT_EQ(model->GetComponent<engine::Animator>()->CurrentStateName(), "Walk") << "set before it was created";
  EXPECT_EQ(feet[0]->steps, 2);
  EXPECT_EQ(feet[1]->steps, 2);
  // The child's counter stays at 0: events do not travel down the hierarchy.
  EXPECT_EQ(h.Get<Feet>("Hero/Model/Shoe")->steps, 0);
}

TEST_F(AnimatorInScene, ASwitchedOffAnimatorHoldsStill) {
  h.LoadSceneText(kWalker);
  h.RunFor(0.5f);
  auto* animator = h.Get<engine::Animator>("Hero/Model");
  const float time = animator->NormalizedTime();
  animator->SetEnabled(false);
  // Checked without a step in between, so switching off has to take the animator out of the system
  // at once.
  EXPECT_EQ(h.GetEngine().GetSystem<engine::AnimationSystem>()->AnimatorCount(), 0);
  h.RunFor(0.5f);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), time);
  animator->SetEnabled(true);
  // A single frame is enough to show that time moves on again from where it stood.
  h.Step();
  EXPECT_GT(animator->NormalizedTime(), time);
}

TEST_F(AnimatorInScene, ADestroyedListenerIsNoLongerCalled) {
  h.LoadSceneText(kWalker);
  h.RunFor(0.3f);
  engine::Object* model = h.Find("Hero/Model");
  std::vector<Feet*> feet;
  model->GetComponents(feet);
  // By now 0.3 seconds have played, so the animator has been running with both listeners before
  // one goes away.
  feet[0]->Destroy();
  h.RunFor(1.0f);
  // The old pointers are dropped first, because one of them belongs to the destroyed component.
  feet.clear();
  model->GetComponents(feet);
  ASSERT_EQ(feet.size(), 1u);
  // The survivor has counted over 1.3 seconds in all, so its steps went on undisturbed after the
  // other was destroyed.
  EXPECT_EQ(feet[0]->steps, 3);
}

TEST_F(AnimatorInScene, AnOperationNoComponentOffersIsReportedOnce) {
  std::vector<std::string> warnings;
  // The sink is in place before the scene loads, so a warning given during loading would be caught
  // as well.
  h.GetEngine().GetLog().SetSink([&](engine::Log::Level, std::string_view line) { warnings.emplace_back(line); });
  h.LoadSceneText(R"({ "objects": [ { "name": "Bird", "components": [ { "type": "Animator", "_controller": "Unheard" } ] } ] })");
  h.RunFor(2.0f);
  // Comparing the whole list proves the single report: a repeat within the two seconds, or any
  // other line, would make it longer.
  EXPECT_EQ(warnings, std::vector<std::string>{
                          "Bird: Animator: no component here has the operation \"Whistle\" that clips of the "
                          "controller \"Unheard\" call"});
}

// One row of the fault table: name becomes the test's name, controller goes into the scene text,
// and message is the complete error expected.
struct BadController {
  const char* name;
  const char* controller;
  std::string message;
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name in place
// of the raw bytes of the struct.
void PrintTo(const BadController& c, std::ostream* os) { *os << c.name; }

// The base is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in testing::Test a second time.
class AnimatorControllerFaults : public AnimatorInScene, public testing::WithParamInterface<BadController> {};

TEST_P(AnimatorControllerFaults, RefuseTheSceneNamingObjectFieldAndFile) {
  const std::string scene = std::string(R"({ "objects": [ { "name": "A", "components": [
      { "type": "Animator", "_controller": ")") + GetParam().controller + R"(" } ] } ] })";
  // Caught by hand and not with EXPECT_THROW, because the text is compared in full, from the
  // scene's file name down to the reason.
  try {
    h.LoadSceneText(scene, "bad.json");
    FAIL() << "expected a load error";
  } catch (const engine::LoadError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// The cases cover a name with no file, a file whose content is refused, and a name that leads out
// of the folder. The lambda makes the test names readable, and GoogleTest accepts only letters,
// digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorControllerFaults,
    testing::Values(
        BadController{"Missing", "Nope", "bad.json: A: Animator._controller: no animator controller named \"Nope\""},
        BadController{"Broken", "Broken",
                      "bad.json: A: Animator._controller: " SNEAK_TEST_FIXTURES
                      "/content/animators/Broken.json: layers/Base/states/Idle: clip.length: expected a number of "
                      "seconds above 0, got -1"},
        BadController{"OutsideTheFolder", "../scenes/Single",
                      "bad.json: A: Animator._controller: animator controller \"../scenes/Single\": a controller is "
                      "named by its file in animators/, without folders"}),
    [](const testing::TestParamInfo<BadController>& param) { return std::string(param.param.name); });

class ShakerInScene : public AnimatorInScene {
 protected:
  void SetUp() override {
    h.LoadSceneText(R"({ "objects": [ { "name": "Camera",
        "components": [ { "type": "Follower" }, { "type": "CameraShaker", "_rotationInfluence": [1, 1, 0] } ] } ] })");
    // One frame lets Follower's late update move the camera to its place, so the tests start from
    // (1, 2, 3).
    h.Step();
    shaker = h.Get<engine::CameraShaker>("Camera");
    follower = h.Get<Follower>("Camera");
    transform = &h.Find("Camera")->GetTransform();
  }

  engine::CameraShaker* shaker = nullptr;
  Follower* follower = nullptr;
  engine::Transform* transform = nullptr;
};

TEST_F(ShakerInScene, ShakesTheDrawnFrameOnlyAndEndsExactlyWhereTheCameraIs) {
  shaker->ShakeOnce(3.0f, 2.0f, 0.1f, 2.0f);
  float largest = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    h.Step();
    // The update inside this step must find the camera unshaken, although the previous step ended
    // with the shake still on it.
    EXPECT_EQ(follower->seenDuringFrame, follower->place) << "frame " << frame;
    // After a step the transform still carries the drawn offset, so its distance from place is the
    // size of the shake. The largest is kept because a single frame may happen to be near zero.
    largest = std::max(largest, glm::length(transform->LocalPosition() - follower->place));
  }
  EXPECT_GT(largest, 0.01f);

  h.RunFor(2.0f);
  EXPECT_EQ(shaker->Shakes().ActiveCount(), 0);
  // Compared exactly, with no tolerance: a small remainder left by each frame would add up and
  // fail here.
  EXPECT_EQ(transform->LocalPosition(), follower->place);
  // The rotation has to come back to identity too, as _rotationInfluence lets the shake turn the
  // camera about two axes.
  EXPECT_EQ(transform->LocalRotation(), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(ShakerInScene, SwitchingOffTakesTheShakeOff) {
  shaker->ShakeOnce(3.0f, 2.0f, 0.0f, 2.0f);
  h.Step(10);
  EXPECT_NE(transform->LocalPosition(), follower->place);
  shaker->SetEnabled(false);
  // No step runs between switching off and this check, so the offset must be taken off by
  // SetEnabled itself and not by the next frame.
  EXPECT_EQ(transform->LocalPosition(), follower->place);
  h.Step(10);
  // Ten more frames show that the unfinished shake does not come back while the component is off.
  EXPECT_EQ(transform->LocalPosition(), follower->place);
}

}  // namespace
