// The --dump of a scene: the tree in scene order, each object's placement and yaw, and the state
// that each component writes of itself.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/app/EngineSetup.h"
#include "engine/app/Harness.h"
#include "engine/app/SceneDump.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"

namespace {

// The test reads objects, children and components by index, so their order here matters. The crate
// stands at x = 30, off the floor, to keep falling, and the guard's _angularSpeed of 0 keeps its
// yaw at 90 while it walks.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "Navigation", "components": [ {"type": "NavMeshSurface", "_floorLayers": [1]} ] },
    { "name": "Floor", "layer": 1, "scale": [2, 1, 2], "components": [ {"type": "MeshCollider", "_mesh": "Plane"} ] },
    { "name": "Guard", "position": [0, 0, -4], "rotation": [0, 90, 0],
      "components": [ {"type": "NavMeshAgent", "_angularSpeed": 0}, {"type": "Animator", "_controller": "Figure"} ] },
    { "name": "Crate", "position": [30, 2, 0], "components": [ {"type": "BoxCollider"}, {"type": "RigidBody"} ] },
    { "name": "Canvas", "components": [ {"type": "Canvas"} ], "children": [
      { "name": "Panel", "components": [ {"type": "UIRect"}, {"type": "CanvasGroup", "_alpha": 0.5, "_interactable": false} ],
        "children": [
          { "name": "Label", "components": [ {"type": "UIRect"}, {"type": "Text", "_text": "Level 3"} ] },
          { "name": "Sound", "active": false, "components": [ {"type": "UIRect"},
              {"type": "Image", "_sprite": "SoundOn", "_color": [1, 0.5, 0, 1], "_fillAmount": 0.25},
              {"type": "Button"} ] },
          { "name": "Blank", "components": [ {"type": "UIRect"}, {"type": "Image"} ] }
        ] }
    ] }
  ]
})";

// Each run gets a complete engine of its own, so a test can hold two of them and compare their
// dumps.
class SceneDump : public ::testing::Test {
 protected:
  // The scene after the guard was sent somewhere and told to crouch, and the crate fell a while.
  static std::unique_ptr<engine::Harness> Played() {
    engine::EngineOptions options;
    options.contentDir = SNEAK_TEST_FIXTURES "/content";
    auto h = std::make_unique<engine::Harness>(options, [](engine::Engine& e) { engine::InstallEngine(e, {}); });
    h->LoadSceneText(kScene, "Dumped");
    h->Step();
    h->Get<engine::NavMeshAgent>("Guard")->SetDestination({2, 0, 4});
    h->Get<engine::Animator>("Guard")->SetBool("Crouch", true);
    h->Get<engine::Text>("Canvas/Panel/Label")->SetText("Level 4");
    // Long enough for gravity to bring the crate well past the 5 units a second that the test asks
    // for.
    h->RunFor(1.0f);
    return h;
  }

  // The ordered form keeps keys as they were inserted, so a comparison of dumped text also checks
  // the order in which they are written.
  static nlohmann::ordered_json Dump(engine::Harness& h) { return engine::DumpScene(*h.GetEngine().ActiveScene()); }
};

TEST_F(SceneDump, EachComponentWritesItsOwnState) {
  auto h = Played();
  const auto dump = Dump(*h);
  EXPECT_EQ(dump["scene"], "Dumped");
  // A scene loaded from text, as here, carries the index -1.
  EXPECT_EQ(dump["index"], -1);

  const auto& guard = dump["objects"][2];
  EXPECT_EQ(guard["name"], "Guard");
  // Compared as text, since a comparison of numbers would not see how the float is spelt out.
  EXPECT_EQ(guard["yaw"].dump(), "90.0") << "floats as written, not as doubles";
  const auto& agent = guard["components"][0];
  // Only x and z are compared, because the height is that of the navmesh and not the one asked
  // for.
  EXPECT_EQ(agent["type"], "NavMeshAgent");
  EXPECT_EQ(agent["state"]["destination"][0].dump() + " " + agent["state"]["destination"][2].dump(), "2.0 4.0")
      << "on the navmesh under the point asked for";
  // Comparing the entire text also fails on an extra key, which checks of single members would let
  // through.
  EXPECT_EQ(guard["components"][1].dump(),
            R"({"type":"Animator","enabled":true,"state":{"state":"Crouch","bools":{"Crouch":true}}})")
      << "bool parameters only, by name";

  const auto& crate = dump["objects"][3]["components"][1];
  EXPECT_EQ(crate["type"], "RigidBody");
  EXPECT_LT(crate["state"]["velocity"][1].get<double>(), -5.0) << "falling for a second, off the floor";

  const auto& panel = dump["objects"][4]["children"][0];
  // Both values are set away from what a plain group would show, so they must have come from the
  // component itself.
  EXPECT_EQ(panel["components"][1]["state"].dump(), R"({"alpha":0.5,"interactable":false})");
  const auto& items = panel["children"];
  // The text is the one set while running, not the "Level 3" that was loaded, and the colour is
  // written although the scene gives none.
  EXPECT_EQ(items[0]["components"][1]["state"].dump(), R"({"text":"Level 4","color":[1.0,1.0,1.0,1.0]})");
  // An inactive object stays in the dump with its components, and only the flag tells it apart.
  EXPECT_EQ(items[1]["active"], false);
  EXPECT_EQ(items[1]["components"][1]["state"].dump(),
            R"({"sprite":"SoundOn","color":[1.0,0.5,0.0,1.0],"fill":0.25})");
  EXPECT_EQ(items[1]["components"][2]["state"].dump(), R"({"interactable":true,"usable":false})")
      << "its own flag on, but not usable on an inactive object";
  // An image without a sprite still writes the key, with null as its value.
  EXPECT_EQ(items[2]["components"][1]["state"]["sprite"], nullptr);

  // Asked through contains, because the dump is const and reading an absent key from const JSON
  // with [] is undefined.
  EXPECT_FALSE(dump["objects"][1]["components"][0].contains("state")) << "a collider has no state to show";
}

TEST_F(SceneDump, TheSameRunDumpsTheSameText) {
  auto first = Played();
  auto second = Played();
  // The two runs share the same steps and orders, so any difference in the text comes from
  // something that does not repeat, such as an unstable order of objects or a value that was never
  // set.
  EXPECT_EQ(Dump(*first).dump(), Dump(*second).dump());
}

}  // namespace
