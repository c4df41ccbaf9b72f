// Scene files: every designer field type reads as written, templates take overrides, and
// every fault is refused with a message naming file, object path and field.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Probe.h"
#include "engine/app/Harness.h"

namespace {

// The enum field type under test. The order of its names matters, because the UnknownEnumName row
// expects them listed as "Red, Green, Blue".
enum class Hue { Red, Green, Blue };
// The parameter has no name because only its type counts: it selects the table for Hue. Each pair
// ties the text written in a scene to the value it stands for, so "Blue" in a file becomes
// Hue::Blue.
constexpr auto EnumNames(Hue) {
  return std::array{std::pair{"Red", Hue::Red}, std::pair{"Green", Hue::Green}, std::pair{"Blue", Hue::Blue}};
}

// Carries one field of each type the tests read, so a single component can be used for reading,
// overriding, reference and fault checks. Scenes in this file name it as the component type
// "Everything".
class Everything : public engine::Component {
 public:
  // Ties each key a scene may write to the member that receives it. The same keys come back in the
  // fault messages, as in "Everything._count", so a renamed key must also change in the fixtures
  // and in the expected texts below.
  static void Describe(engine::Fields<Everything>& f) {
    f.Field("_speed", &Everything::_speed)
        .Field("_count", &Everything::_count)
        .Field("_flag", &Everything::_flag)
        .Field("_label", &Everything::_label)
        .Field("_offset", &Everything::_offset)
        .Field("_tint", &Everything::_tint)
        .Field("_hue", &Everything::_hue)
        .Field("_steps", &Everything::_steps)
        .Field("_mask", &Everything::_mask)
        .Field("_fade", &Everything::_fade)
        .Field("_target", &Everything::_target)
        .Field("_probe", &Everything::_probe)
        .Field("_spawn", &Everything::_spawn)
        .Field("_points", &Everything::_points);
  }
  // Covers values that read correctly but make no sense: -1 is a valid int, so the reader takes it
  // and only this check turns it down. Failing under the key "_count" is what puts the field's
  // name into the message.
  void CheckFields(engine::FieldCheck& check) override {
    if (_count < 0) check.Fail("_count", "must not be negative");
  }

  // The plain fields start at values other than those EveryFieldTypeReadsAsWritten expects (0
  // against 2.5, 0 against 3, false against true), so a field the loader skipped would fail there
  // rather than pass by luck.
  float _speed = 0;
  int _count = 0;
  bool _flag = false;
  std::string _label;
  engine::Vec3 _offset{0.0f};
  engine::Color _tint;
  Hue _hue = Hue::Red;
  std::vector<int> _steps;
  engine::LayerMask _mask;
  engine::Curve _fade;
  // Written in a scene as the path of an object, such as "Targets/First"; a path that leads
  // nowhere refuses the whole load.
  engine::Handle<engine::Object> _target;
  // Also written as an object's path, but it ends up at that object's Probe. An object without one
  // is a fault of its own, as the row ReferenceWithoutTheComponent shows.
  engine::Handle<probe::Probe> _probe;
  // Refers to a template without placing a copy of it, which is why a template may name itself
  // here but not among its children.
  engine::TemplateRef _spawn;
  std::vector<engine::Handle<engine::Object>> _points;
};

// Turns to an object of the level, which its template leaves to the level.
class Pointing : public engine::Component {
 public:
  static void Describe(engine::Fields<Pointing>& f) { f.Field("_target", &Pointing::_target); }
  // An empty target is a fault only when the component stands in a scene. The template on its own
  // has to pass, or no level could ever get as far as supplying the target.
  void CheckFields(engine::FieldCheck& check) override {
    if (!_target && check.InScene()) check.Fail("_target", "names nothing to point at");
  }
  engine::Handle<engine::Object> _target;
};

// Shared by the fixture and by the second harness in ASceneThatCannotBeReadSaysWhy. The build is
// looked up in the harness's own content folder, so a harness with another folder needs a
// build.json there before it is constructed.
void Register(engine::Engine& e) {
  probe::Register(e);
  e.Registry().Add<Everything>("Everything");
  e.Registry().Add<Pointing>("Pointing");
  e.LoadBuild("build.json");
}

class SceneFiles : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts with its own engine and no
  // active scene. Several loads within one test do share that engine.
  SceneFiles() : h(probe::FixtureOptions(), Register) {}
  engine::Harness h;
};

TEST_F(SceneFiles, EveryFieldTypeReadsAsWritten) {
  h.LoadSceneFile("scenes/Everything.json");
  auto* e = h.Get<Everything>("Holder");
  ASSERT_NE(e, nullptr);
  EXPECT_FLOAT_EQ(e->_speed, 2.5f);
  EXPECT_EQ(e->_count, 3);
  EXPECT_TRUE(e->_flag);
  EXPECT_EQ(e->_label, "Level {0}");
  EXPECT_EQ(e->_offset, engine::Vec3(1, 2, 3));
  // The alpha of 128/255, about 0.502, is an eight-bit channel value brought into the range 0 to
  // 1. Comparing with exactly 0.5 would fail.
  EXPECT_EQ(e->_tint, (engine::Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
  EXPECT_EQ(e->_hue, Hue::Blue);
  EXPECT_EQ(e->_steps, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(e->_mask.Contains(8));
  EXPECT_TRUE(e->_mask.Contains(3));
  // A layer that must be absent: without this line a mask that contains everything would pass the
  // two checks above.
  EXPECT_FALSE(e->_mask.Contains(0));
  EXPECT_FLOAT_EQ(e->_fade.Evaluate(0.5f), 0.5f);
  // Compares addresses, so the handle must lead to the very object in the scene and not to one
  // that merely looks the same.
  EXPECT_EQ(e->_target.Get(), h.Find("Targets/First"));
  EXPECT_EQ(e->_probe.Get(), h.Get<probe::Probe>("Targets/Second"));
  ASSERT_TRUE(e->_spawn);
  EXPECT_EQ(e->_points.size(), 2u);
  EXPECT_EQ(h.Find("Targets/Second")->Layer(), 8);
}

// The copy mixes three sources: values the level overrides, values left as the template has them,
// and references. References written in the template are looked up inside the copy, while those
// written in an override are looked up in the scene.
TEST_F(SceneFiles, TemplateInstancesTakeOverridesAndKeepTheirInnerReferences) {
  h.LoadSceneFile("scenes/Everything.json");
  engine::Object* guard = h.Find("Guard 1");
  ASSERT_NE(guard, nullptr);
  auto* e = guard->GetComponent<Everything>();
  EXPECT_FLOAT_EQ(e->_speed, 9.0f) << "overridden";
  EXPECT_EQ(e->_count, 1) << "kept from the template";
  EXPECT_EQ(e->_target.Get(), h.Find("Guard 1/Eyes")) << "a template's own reference stays inside the copy";
  EXPECT_EQ(e->_probe.Get(), h.Get<probe::Probe>("Targets/Second")) << "an override resolves in the scene";
  EXPECT_EQ(guard->GetTransform().Position(), engine::Vec3(4, 0, 0));
}

// One row of the fault table: a scene text with a single fault and the complete message it must
// give. The name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
struct BadScene {
  const char* name;
  const char* json;
  const char* message;
};

// Combines the harness of SceneFiles with a table row, so each row runs as a test of its own on a
// fresh engine and one fault cannot disturb the next.
class SceneFaults : public SceneFiles, public ::testing::WithParamInterface<BadScene> {};

// The whole message is compared, not a part of it, so any change of wording in the loader shows up
// here.
TEST_P(SceneFaults, AreRefusedWithTheirMessage) {
  try {
    h.LoadSceneText(GetParam().json, "bad.json");
    // Reached only when the load did not throw. FAIL records the failure and returns from the
    // test, so the check after the try block is skipped.
    FAIL() << "expected a load error";
  } catch (const engine::LoadError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
  // The fixture never loaded a scene before this one, so null means that the refused load left no
  // half-built scene behind as the active one.
  EXPECT_EQ(h.GetEngine().ActiveScene(), nullptr);
}

// Messages run from the outside in: file, path of the object, then the field, with an index for a
// list item as in "_steps[1]". Range rows sit just past or well past a limit: 2147483648 is one
// more than the largest int. Numbers are quoted as parsed, so -2e5 comes back as -200000.0, but
// 1e400 fits no double and is quoted as written. The lambda at the end names each test after its
// row.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneFaults,
    ::testing::Values(
        BadScene{"UnknownComponent", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                 "bad.json: A: components[0].type: unknown component type \"Nope\""},
        BadScene{"UnknownField", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Everything", "_sped": 1}]}]}]})",
                 "bad.json: A/B: Everything._sped: Everything has no such field"},
        BadScene{"WrongType", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "_speed": "fast"}]}]})",
                 "bad.json: A: Everything._speed: expected a number, got \"fast\""},
        BadScene{"IntOutOfRange", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "_count": 2147483648}]}]})",
                 "bad.json: A: Everything._count: expected a whole number from -2147483648 to 2147483647, got 2147483648"},
        BadScene{"FractionForAnInteger", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "_count": 1.5}]}]})",
                 "bad.json: A: Everything._count: expected a whole number from -2147483648 to 2147483647, got 1.5"},
        BadScene{"UnknownEnumName", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "_hue": "Pink"}]}]})",
                 "bad.json: A: Everything._hue: expected one of Red, Green, Blue, got \"Pink\""},
        BadScene{"DanglingReference", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "_target": "Nowhere/Else"}]}]})",
                 "bad.json: A: Everything._target: no object \"Nowhere/Else\" in the scene"},
        BadScene{"ReferenceWithoutTheComponent", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "_probe": "A"}]}]})",
                 "bad.json: A: Everything._probe: object \"A\" has no Probe"},
        BadScene{"BadListItem", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "_steps": [1, "two"]}]}]})",
                 "bad.json: A: Everything._steps[1]: expected a whole number from -2147483648 to 2147483647, got \"two\""},
        BadScene{"MissingTemplate", R"({"objects": [{"name": "A", "template": "Ghost"}]})",
                 "bad.json: A: template: no template named \"Ghost\" (" SNEAK_TEST_FIXTURES "/content/templates/Ghost.json)"},
        BadScene{"TemplateOutsideTheContent", R"({"objects": [{"name": "A", "template": "../../etc/x"}]})",
                 "bad.json: A: template: \"templates/../../etc/x.json\" is not a file inside the content folder "
                 "(plain names joined by \"/\", no \"..\")"},
        BadScene{"TemplateByAbsolutePath", R"({"objects": [{"name": "A", "template": "/etc/x"}]})",
                 "bad.json: A: template: \"templates//etc/x.json\" is not a file inside the content folder "
                 "(plain names joined by \"/\", no \"..\")"},
        BadScene{"CheckedValue", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "_count": -1}]}]})",
                 "bad.json: A: Everything._count: must not be negative"},
        BadScene{"UnknownLayer", R"({"objects": [{"name": "A", "layer": "Sky"}]})",
                 "bad.json: A: layer: no layer named \"Sky\""},
        BadScene{"NamelessObject", R"({"objects": [{"components": []}]})",
                 "bad.json: objects[0].name: missing"},
        BadScene{"SlashInName", R"({"objects": [{"name": "A/B"}]})", "bad.json: A/B: name: a name cannot hold \"/\""},
        BadScene{"KeyWrittenTwice", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "_speed": 1, "_speed": 2}]}]})",
                 "bad.json: A: Everything._speed: \"_speed\" is written twice in one object"},
        BadScene{"NumberBeyondAnyRange", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "_speed": 1e400}]}]})",
                 "bad.json: A: Everything._speed: the number 1e400 is beyond any range"},
        BadScene{"ColourChannelAboveOne", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "_tint": [1, 2, 0]}]}]})",
                 "bad.json: A: Everything._tint[1]: expected a number from 0 to 1, got 2"},
        BadScene{"NoObjectsKey", R"({"object": []})", "bad.json: objects: missing"},
        BadScene{"ObjectWrittenTwiceInOverrides", R"({"objects": [{"name": "G", "template": "Guard", "overrides": {"": {"Everything": {"_speed": 1}}, "": {}}}]})",
                 "bad.json: G: overrides.: \"\" is written twice in one object"},
        BadScene{"PositionBeyondAnyLevel", R"({"objects": [{"name": "A", "position": [0, -2e5, 0]}]})",
                 "bad.json: A: position[1]: expected a number from -100000 to 100000, got -200000.0"},
        BadScene{"RotationBeyondAnyLevel", R"({"objects": [{"name": "A", "rotation": [0, 1e9, 0]}]})",
                 "bad.json: A: rotation[1]: expected a number from -100000 to 100000, got 1000000000.0"},
        BadScene{"BadOverridePath", R"({"objects": [{"name": "G", "template": "Guard", "overrides": {"Arm": {}}}]})",
                 "bad.json: G: overrides.Arm: the copy of \"Guard\" has no object \"Arm\""}),
    [](const auto& param) { return std::string(param.param.name); });

// Turns a load into a string so that a test can compare many faults in one line each. A load that
// succeeds gives "loaded", which no fault message equals; an exception of any other type passes
// through and fails the test.
std::string LoadFault(engine::Harness& h, const std::string& json) {
  try {
    h.LoadSceneText(json, "bad.json");
  } catch (const engine::LoadError& e) {
    return e.what();
  }
  return "loaded";
}

// A copy of a template takes children under any of its objects, by path: a level adds its
// guards to the shared services' roster this way.
TEST_F(SceneFiles, ACopyTakesChildrenUnderItsObjectsByPath) {
  // The keys of "addChildren" are paths inside the copy, and the empty key means the copy's own
  // root. "Post" stands outside the copy, so the reference from Lens can only resolve if the whole
  // scene is searched.
  h.LoadSceneText(R"({"objects": [
    {"name": "Post"},
    {"name": "G", "template": "Guard", "addChildren": {
        "Eyes": [{"name": "Lens", "components": [{"type": "Everything", "_target": "Post"}]}, {"name": "Lid"}],
        "": [{"name": "Hat", "position": [0, 2, 0]}]}}]})");
  const engine::Object* eyes = h.Find("G/Eyes");
  ASSERT_NE(eyes, nullptr);
  // Exactly two, so the template's Eyes has no children of its own. The assertion also guards the
  // index on the next line.
  ASSERT_EQ(eyes->GetTransform().Children().size(), 2u);
  EXPECT_EQ(eyes->GetTransform().Children()[0]->GetObject().Name(), "Lens") << "in the order written";
  EXPECT_EQ(h.Get<Everything>("G/Eyes/Lens")->_target.Get(), h.Find("Post")) << "an added child's references resolve in the scene";
  ASSERT_NE(h.Find("G/Hat"), nullptr);
  EXPECT_EQ(h.Find("G/Hat")->GetTransform().Position(), engine::Vec3(0, 2, 0));
}

TEST_F(SceneFiles, ChildrenAddedByPathAreCheckedLikeAnyOthers) {
  const char* guard = R"({"objects": [{"name": "G", "template": "Guard", "addChildren": )";
  // The prefix leaves an object, a list and another object open, and the suffix closes them in
  // reverse order. Each call therefore supplies just the value of "addChildren".
  const auto fault = [&](const std::string& add) { return LoadFault(h, guard + add + "}]}"); };
  EXPECT_EQ(fault(R"({"Ear": [{"name": "Ring"}]})"), "bad.json: G: addChildren.Ear: the copy of \"Guard\" has no object \"Ear\"");
  // A path must be found in the copy for its whole length; an existing first part, Eyes, is not
  // enough.
  EXPECT_EQ(fault(R"({"Eyes/Lens": [{"name": "Glint"}]})"),
            "bad.json: G: addChildren.Eyes/Lens: the copy of \"Guard\" has no object \"Eyes/Lens\"");
  // The copy already has Eyes from its template, so the added child clashes with it. The message
  // gives the path of the child rather than the "addChildren" key.
  EXPECT_EQ(fault(R"({"": [{"name": "Eyes"}]})"), "bad.json: G/Eyes: two children of one object share this name");
  EXPECT_EQ(fault(R"({"Eyes": [{"position": [0, 0, 0]}]})"), "bad.json: G: addChildren.Eyes[0].name: missing");
  EXPECT_EQ(fault(R"({"Eyes": [{"name": "Lens", "scale": [1, 1, "big"]}]})"),
            "bad.json: G/Eyes/Lens: scale[2]: expected a number from -10000 to 10000, got \"big\"");
  EXPECT_EQ(fault(R"({"Eyes": {"name": "Lens"}})"), "bad.json: G: addChildren.Eyes: expected a list, got an object");
  // The key itself is refused on an object without a template, even though the list it holds is
  // empty.
  EXPECT_EQ(LoadFault(h, R"({"objects": [{"name": "A", "addChildren": {"": []}}]})"),
            "bad.json: A: addChildren: only a copy of a template takes children by path; write them under \"children\"");
}

// Each template lookup reads another file, so the chain of copies being expanded is the
// engine's, not one reader's.
TEST_F(SceneFiles, TemplatesThatContainThemselvesAreRefusedNamingTheChain) {
  // The macro is a string literal, so it joins the text beside it at compile time.
  const std::string dir = SNEAK_TEST_FIXTURES "/content/templates/";
  // The message nests: first the level and its object, then the template file and the object in it
  // that asks for the copy, then the chain. A fault inside a template can thus be followed back to
  // the level that used it.
  EXPECT_EQ(LoadFault(h, R"({"objects": [{"name": "A", "template": "Loop"}]})"),
            "bad.json: A: template: " + dir + "Loop.json: Loop/Again: template: \"Loop\" would contain itself: Loop -> Loop");
  // A loop over two files: Ping holds Pong, which holds Ping again. Each file adds its own path to
  // the message, and the chain ends at the first name that repeats.
  EXPECT_EQ(LoadFault(h, R"({"objects": [{"name": "A", "template": "Ping"}]})"),
            "bad.json: A: template: " + dir + "Ping.json: Ping/Pong: template: " + dir +
                "Pong.json: Pong/Ping: template: \"Ping\" would contain itself: Ping -> Pong -> Ping");
  // Guard expands without a fault first, and earlier loads in this test were refused halfway. The
  // chain must still read "Loop -> Loop", with no Guard, Ping or Pong left over in front.
  EXPECT_EQ(LoadFault(h, R"({"objects": [{"name": "A", "template": "Guard"}, {"name": "B", "template": "Loop"}]})"),
            "bad.json: B: template: " + dir + "Loop.json: Loop/Again: template: \"Loop\" would contain itself: Loop -> Loop")
      << "a refused chain leaves nothing behind that blames the next template";
  EXPECT_EQ(h.GetEngine().ActiveScene(), nullptr);
}

TEST_F(SceneFiles, ATemplateMayNameItselfInAField) {
  h.LoadSceneText(R"({"objects": [{"name": "S", "template": "Spawner"}]})");
  auto* e = h.Get<Everything>("S");
  ASSERT_NE(e, nullptr);
  // Address equality shows that the field holds the engine's one loaded template, the same that
  // GetTemplate returns, and not a second reading of the file.
  EXPECT_EQ(e->_spawn.templ, &h.GetEngine().GetTemplate("Spawner"));
}

TEST_F(SceneFiles, AReferenceATemplateLeavesOpenIsTheLevelsToGive) {
  h.LoadSceneText(R"({"objects": [{"name": "Mark"},
                                  {"name": "P", "template": "Pointer", "overrides": {"": {"Pointing": {"_target": "Mark"}}}}]})");
  EXPECT_EQ(h.Get<Pointing>("P")->_target.Get(), h.Find("Mark")) << "the template alone passes its check";
  // Instantiating outside a level load does not apply the demand for a target: the copy comes back
  // with an empty handle instead of an error.
  engine::Object& copy = h.GetEngine().Instantiate(engine::TemplateRef{&h.GetEngine().GetTemplate("Pointer")});
  EXPECT_FALSE(copy.GetComponent<Pointing>()->_target) << "a copy made in play holds the template's values only";
  // The message begins with the template's file because the level wrote nothing for this field,
  // yet it names Q, the object the level placed.
  EXPECT_EQ(LoadFault(h, R"({"objects": [{"name": "Q", "template": "Pointer"}]})"),
            SNEAK_TEST_FIXTURES "/content/templates/Pointer.json: Q: Pointing._target: names nothing to point at")
      << "a level that places it and gives nothing is refused";
}

// The check of a copy's field blames the file that wrote the value: the level's override (the
// test above shows a fault in a field the level left to the template naming the template).
TEST_F(SceneFiles, AFaultInAnOverriddenFieldNamesTheLevel) {
  // The override is the only place where -1 is written, so the message starts with bad.json and
  // not with Guard's file.
  EXPECT_EQ(
      LoadFault(
          h, R"({"objects": [{"name": "G", "template": "Guard", "overrides": {"": {"Everything": {"_count": -1}}}}]})"),
      "bad.json: G: Everything._count: must not be negative");
}

// depth objects, each the only child of the one before, all named "L".
std::string NestedObjects(int depth) {
  // Each object opens a brace and a list, and the second loop closes them in pairs. For depth 2
  // the result is {"objects": [{"name": "L", "children": [{"name": "L", "children": []}]}]}. The
  // text nests 2 * depth + 2 levels deep, which decides the limit a given depth meets first.
  std::string s = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) s += R"({"name": "L", "children": [)";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}

// The path of the object at the given depth, counting the outermost as 1: a depth of 3 gives
// "L/L/L".
std::string PathOfL(int depth) {
  std::string path = "L";
  for (int i = 1; i < depth; ++i) path += "/L";
  return path;
}

// The deepest nesting that is still accepted. The step after the load shows that the engine can
// also run a scene this deep, not just read it.
TEST_F(SceneFiles, ObjectsNestUpToTwoHundredFiftySixDeep) {
  h.LoadSceneText(NestedObjects(256));
  h.Step();
  EXPECT_NE(h.Find(PathOfL(256)), nullptr);
}

// Deeper files are refused before anything recurses over them, so no depth overflows the stack.
TEST_F(SceneFiles, DeeperNestingIsRefusedCleanly) {
  // One object too many. The text is only 2 * 257 + 2 = 516 levels deep, below the 1024 allowed
  // for the text, so the object limit answers, and it blames the object at depth 256 that holds
  // the extra child.
  EXPECT_EQ(LoadFault(h, NestedObjects(257)),
            "bad.json: " + PathOfL(256) + ": children: objects nest at most 256 deep");
  const std::string tooDeep = "bad.json: lists and objects nest more than 1024 levels deep";
  // 3000 objects make 6002 levels of text, so the limit on the text answers before any object is
  // looked at. That is why this message carries no object path.
  EXPECT_EQ(LoadFault(h, NestedObjects(3000)), tooDeep);
  EXPECT_EQ(LoadFault(h, NestedObjects(10000)), tooDeep);
  // Not a scene at all, only 100000 lists inside each other. The depth must be reported before
  // anything complains about the missing "objects". The next check puts the same lists into a
  // field.
  const std::string lists = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_EQ(LoadFault(h, lists), tooDeep);
  EXPECT_EQ(LoadFault(h, R"({"objects": [{"name": "A", "components": [{"type": "Everything", "_steps": )" + lists + "}]}]}"),
            tooDeep);
}

TEST_F(SceneFiles, ATemplateCopyCountsTowardsTheNestingLimit) {
  // The innermost object is the only one whose "children" list is empty, so the search text occurs
  // exactly once. Replacing it puts G at depth 256, which is still allowed, and the object Eyes
  // inside Guard at 257, which is not. The message blames G, where the level asks for the copy.
  std::string s = NestedObjects(255);
  s.replace(s.find(R"({"name": "L", "children": []})"), std::string(R"({"name": "L", "children": []})").size(),
            R"({"name": "L", "children": [{"name": "G", "template": "Guard"}]})");
  EXPECT_EQ(LoadFault(h, s), "bad.json: " + PathOfL(255) +
                                 "/G: template: objects nest at most 256 deep, and a copy of \"Guard\" here reaches 257");
}

TEST_F(SceneFiles, NotJsonNamesTheFileAndThePosition) {
  try {
    // The value after "name" is missing on the second line of the text. Only the file name and the
    // line are checked, which leaves the rest of the wording free.
    h.LoadSceneText("{\"objects\": [\n  {\"name\": }\n]}", "broken.json");
    FAIL();
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("broken.json: not valid JSON"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
  }
}

// A scene that cannot be read says why, instead of reading as an empty file.
TEST_F(SceneFiles, ASceneThatCannotBeReadSaysWhy) {
  const std::string content = SNEAK_TEST_FIXTURES "/content/";
  // Like LoadFault, but it goes through a file on disk, since the faults here arise before there
  // is any text to parse.
  const auto faultOf = [&](const std::string& file) -> std::string {
    try {
      h.LoadSceneFile(file);
    } catch (const engine::LoadError& e) {
      return e.what();
    }
    return "loaded";
  };
  EXPECT_EQ(faultOf("scenes/Missing.json"), content + "scenes/Missing.json: cannot open the file: there is none");
  EXPECT_EQ(faultOf("scenes"), content + "scenes: cannot read it: it is a folder, not a file");

  // Made here, not kept in the fixtures: a pipe nobody writes to, and a file whose reading fails.
  const auto dir = std::filesystem::temp_directory_path() / ("sneak-unreadable-" + std::to_string(::getpid()));
  // The process id in the folder's name keeps test processes that run at the same time out of each
  // other's files.
  std::filesystem::create_directories(dir / "scenes");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the second harness reads it. Two scenes are listed because a build with fewer is
  // refused.
  std::ofstream(dir / "build.json") << R"({"scenes": ["scenes/Pipe.json", "scenes/Failing.json"]})";
  // Opening a pipe for reading normally blocks until somebody writes to it, so a loader that
  // simply opened the path would hang here instead of reporting a fault.
  ASSERT_EQ(::mkfifo((dir / "scenes/Pipe.json").c_str(), 0600), 0);
  // On Linux this file opens normally, but a read from its start fails because nothing is mapped
  // at address 0. It therefore passes the check for a plain file and fails only while being read.
  std::filesystem::create_symlink("/proc/self/mem", dir / "scenes/Failing.json");
  engine::EngineOptions options;
  options.contentDir = dir;
  // Constructed after the files are in place, because Register loads build.json from this folder
  // straight away.
  engine::Harness other(options, Register);
  const auto otherFaultOf = [&](const std::string& file) -> std::string {
    try {
      other.LoadSceneFile(file);
    } catch (const engine::LoadError& e) {
      return e.what();
    }
    return "loaded";
  };
  EXPECT_EQ(otherFaultOf("scenes/Pipe.json"), (dir / "scenes/Pipe.json").string() + ": cannot read it: it is not a plain file");
  EXPECT_EQ(otherFaultOf("scenes/Failing.json"),
            (dir / "scenes/Failing.json").string() + ": cannot read the file: Input/output error");
  // Removes the symbolic link itself and not the file it points to.
  std::filesystem::remove_all(dir);
}

TEST_F(SceneFiles, ABuildHoldsTheBootSceneAndAtLeastOneLevel) {
  try {
    h.GetEngine().LoadBuild("builds/OnlyBoot.json");
    FAIL() << "expected a load error";
  } catch (const engine::LoadError& e) {
    EXPECT_EQ(std::string(e.what()), SNEAK_TEST_FIXTURES
              "/content/builds/OnlyBoot.json: scenes: a build lists the boot scene and at least one level, got 1 scene");
  }
  // Two is the number of scenes in the build.json that Register loaded, so the refused build
  // replaced nothing.
  EXPECT_EQ(h.GetEngine().SceneCount(), 2) << "the build it had stays";
}

TEST_F(SceneFiles, AFailedLoadDuringPlayKeepsTheCurrentScene) {
  h.LoadSceneFile("scenes/Single.json");
  // Called on the engine and not on the harness: this load does not throw into the caller. After
  // the next step the old scene is still active and the fault can be read from LastLoadError.
  h.GetEngine().LoadSceneFile("scenes/Missing.json");
  h.Step();
  ASSERT_NE(h.GetEngine().ActiveScene(), nullptr);
  EXPECT_EQ(h.GetEngine().ActiveScene()->Name(), "Single");
  EXPECT_NE(h.GetEngine().LastLoadError().find("Missing.json"), std::string::npos);
}

}  // namespace
