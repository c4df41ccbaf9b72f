// The order in which the engine calls components: at scene load, on activation of an
// inactive subtree, for a copy made during a frame, on deactivation and on destruction.

#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/app/Harness.h"

namespace {

using probe::Journal;
using probe::Probe;
using Calls = std::vector<std::string>;

// Inner is active in itself and held back only by Sleeper. B sits on an active object but is
// disabled, so it is created at load and not enabled. The note inside the text is part of what the
// scene loader reads, so the loader has to accept such comments.
constexpr const char* kScene = R"({
  // A parent with two components and an inactive child, then a second root.
  "objects": [
    { "name": "A", "components": [ {"type": "Probe", "_id": "A1"}, {"type": "Probe", "_id": "A2"} ],
      "children": [
        { "name": "Child", "components": [ {"type": "Probe", "_id": "C"} ] },
        { "name": "Sleeper", "active": false, "components": [ {"type": "Probe", "_id": "S"} ],
          "children": [ { "name": "Inner", "components": [ {"type": "Probe", "_id": "I"} ] } ] }
      ] },
    { "name": "B", "components": [ {"type": "Probe", "_id": "B", "enabled": false} ] }
  ]
})";

class Lifecycle : public ::testing::Test {
 protected:
  Lifecycle() : h(probe::FixtureOptions(), probe::Register) { Journal().clear(); }

  // Returns the calls since the last Take and empties the journal, so each check sees only what
  // its own steps caused.
  Calls Take() {
    Calls c = Journal();
    Journal().clear();
    return c;
  }

  engine::Harness h;
};

TEST_F(Lifecycle, SceneLoadCreatesAndEnablesParentFirstThenStartsOnTheFirstFrame) {
  h.LoadSceneText(kScene);
  EXPECT_EQ(Take(), (Calls{"A1.created", "A1.enabled", "A2.created", "A2.enabled", "C.created", "C.enabled",
                           "B.created"}));
  h.Step();
  EXPECT_EQ(Take(), (Calls{"A1.start", "A2.start", "C.start"}));
}

struct ActionCase {
  // Becomes part of the test's name, so it must be unique within the table and use only characters
  // GoogleTest accepts there.
  const char* name;
  // Runs on a scene that has been loaded and stepped once; expected lists everything written from
  // then on, including what the action pushes itself.
  std::function<void(engine::Harness&)> act;
  Calls expected;
};

class LifecycleActions : public Lifecycle, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(LifecycleActions, CallSequence) {
  h.LoadSceneText(kScene);
  h.Step();
  // Throws away the calls of loading and of the first frame, so a start in an expected list was
  // caused by the action.
  Take();
  GetParam().act(h);
  EXPECT_EQ(Take(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LifecycleActions,
    ::testing::Values(
        ActionCase{"ActivateInactiveSubtree",
                   [](engine::Harness& h) {
                     // Brings Inner to life as well. Both components are created and enabled,
                     // parent first, before either of them starts.
                     h.Find("A/Sleeper")->SetActive(true);
                     h.Step();
                   },
                   {"S.created", "S.enabled", "I.created", "I.enabled", "S.start", "I.start"}},
        ActionCase{"DeactivateParentDisablesChildrenToo",
                   [](engine::Harness& h) { h.Find("A")->SetActive(false); },
                   {"A1.disabled", "A2.disabled", "C.disabled"}},
        ActionCase{"ReactivateEnablesWithoutCreatingOrStartingAgain",
                   [](engine::Harness& h) {
                     // Each switch takes effect at once, without waiting for a frame. The step
                     // then adds nothing, because these components have already had their start.
                     h.Find("A")->SetActive(false);
                     h.Find("A")->SetActive(true);
                     h.Step();
                   },
                   {"A1.disabled", "A2.disabled", "C.disabled", "A1.enabled", "A2.enabled", "C.enabled"}},
        ActionCase{"EnablingADisabledComponentStartsItNextFrame",
                   [](engine::Harness& h) {
                     // B was created at load although disabled, so no second created appears; only
                     // its start was still owed.
                     h.Get<Probe>("B")->SetEnabled(true);
                     h.Step();
                   },
                   {"B.enabled", "B.start"}},
        ActionCase{"DestroyIsDeferredToTheEndOfTheFrame",
                   [](engine::Harness& h) {
                     h.Find("A")->Destroy();
                     // Marks the moment after the request: a Destroy that acted at once would put
                     // its calls ahead of this entry.
                     Journal().push_back("queued");
                     h.Step();
                   },
                   {"queued", "A1.disabled", "A2.disabled", "C.disabled", "A1.destroyed", "A2.destroyed",
                    "C.destroyed"}},
        ActionCase{"ACopyMadeDuringAFrameStartsOnTheNextFrame",
                   [](engine::Harness& h) {
                     auto& e = h.GetEngine();
                     // The subscription ends when this variable goes, so it has to stay in scope
                     // until the steps are done.
                     auto copy = e.EveryUpdate().Subscribe([&] {
                       // Lets just one copy be made, in the first of the two frames; the second
                       // frame is there for its starts.
                       if (e.GetTime().Frame() == 1) e.Instantiate(engine::TemplateRef{&e.GetTemplate("Pair")});
                     });
                     h.Step(2);
                   },
                   {"P1.created", "P1.enabled", "P2.created", "P2.enabled", "P1.start", "P2.start"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Lifecycle, HandlesToDestroyedObjectsTestAsGone) {
  h.LoadSceneText(kScene);
  // Both handles lead below A, so the test also covers what a destroyed parent takes with it.
  auto child = engine::HandleTo(h.Find("A/Child"));
  auto component = engine::HandleTo(h.Get<Probe>("A/Child"));
  h.Find("A")->Destroy();
  EXPECT_TRUE(child) << "still there until the end of the frame";
  h.Step();
  EXPECT_FALSE(child);
  EXPECT_FALSE(component);
  EXPECT_EQ(component.Get(), nullptr);
}

TEST_F(Lifecycle, SceneChangeEndsTheOldSceneBeforeTheNewOneIsCreated) {
  h.LoadSceneText(kScene);
  h.Step();
  Take();
  // Only a request: the old scene is still running when the next line writes its entry, and the
  // change happens within the step.
  h.GetEngine().LoadSceneFile("scenes/Single.json");
  Journal().push_back("requested");
  h.Step();
  const Calls calls = Take();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "requested");
  EXPECT_EQ(calls.back(), "Only.enabled");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "A1.destroyed"), 1);
  // Iterators into one vector compare by position, so less means written earlier.
  EXPECT_LT(std::find(calls.begin(), calls.end(), "A1.destroyed"), std::find(calls.begin(), calls.end(), "Only.created"));
}

// Not in the registry: only AddComponent<T> knows what it overrides.
class UnlistedTicker : public engine::Component {
 public:
  void OnStart() override { calls.push_back("start"); }
  void OnUpdate() override { Once("update"); }
  void OnFixedUpdate() override { Once("fixed"); }
  void OnLateUpdate() override { Once("late"); }

  // Updates repeat every frame, so only the first of each kind is kept. The list then shows the
  // order of first arrival, whatever the number of frames.
  void Once(const std::string& what) {
    if (std::find(calls.begin(), calls.end(), what) == calls.end()) calls.push_back(what);
  }
  Calls calls;
};

TEST_F(Lifecycle, AComponentTypeAddedInCodeOutsideTheRegistryGetsItsUpdates) {
  h.LoadSceneText(kScene);
  h.Step();
  // The object B is active and only its Probe is disabled, so a component added to it can run.
  auto& ticker = h.Find("B")->AddComponent<UnlistedTicker>();
  // A null Type marks a component the registry does not know.
  EXPECT_EQ(ticker.Type(), nullptr);
  h.Step(2, 0.02f);
  EXPECT_EQ(ticker.calls, (Calls{"start", "fixed", "update", "late"}));
}

TEST(LookUps, ChildrenDepthFirstOwnObjectFirstAndAncestors) {
  engine::Harness h(probe::FixtureOptions(), probe::Register);
  h.LoadSceneText(R"({"objects": [
    {"name": "Root", "children": [
      {"name": "Left", "children": [ {"name": "Deep", "components": [{"type": "Probe", "_id": "deep"}]} ]},
      {"name": "Right", "components": [{"type": "Probe", "_id": "right"}]},
      {"name": "Off", "active": false, "components": [{"type": "Probe", "_id": "off"}]}
    ]}]})");
  engine::Object* root = h.Find("Root");
  ASSERT_NE(root, nullptr);
  // Left has no Probe of its own, but Deep below it is visited before Right, so deep wins although
  // right lies nearer to the root.
  EXPECT_EQ(root->GetComponentInChildren<Probe>()->_id, "deep");
  EXPECT_EQ(root->GetComponent<Probe>(), nullptr);
  // The search upwards starts at the object itself, so Deep finds its own Probe. Left gets null:
  // it does not look down at Deep, and Root has none.
  EXPECT_EQ(h.Find("Root/Left/Deep")->GetComponentInParent<Probe>()->_id, "deep");
  EXPECT_EQ(h.Find("Root/Left")->GetComponentInParent<Probe>(), nullptr);
  std::vector<Probe*> all;
  root->GetComponentsInChildren(all);
  EXPECT_EQ(all.size(), 2u) << "inactive objects are skipped unless asked for";
  all.clear();
  root->GetComponentsInChildren(all, true);
  EXPECT_EQ(all.size(), 3u);
}

}  // namespace
