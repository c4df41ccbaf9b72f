/*
 * Feeds JSON text to ControllerReader and checks either the exact error or the controller built
 * from it. A table of faulty files covers the messages, which name the file, the object within it
 * and the field at fault. The remaining tests load good files and look at what the reader has
 * worked out: events in order of time, names turned into indexes and ids, and operations shared
 * between events. Two names with one id are refused as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/ControllerReader.h"
#include "engine/core/Hash.h"

namespace {

using engine::ControllerReader;

// A controller whose one state wraps `state`, with the parameters of `parameters`.
std::string WithState(const std::string& state, const std::string& parameters = "[]") {
  // The extra state Other comes second, so the tested state has index 0, Other has index 1, and
  // transitions have a valid place to lead to.
  return R"({ "parameters": )" + parameters + R"(, "layers": [ { "name": "Base", "states": [ )" + state +
         R"(, { "name": "Other", "clip": { "name": "Other", "length": 1 } } ] } ] })";
}

// The order matters: Hit is third, and a test below expects to find it at index 2. One bool, one
// float and one trigger let a condition or a blend name a parameter of the wrong kind.
const char* kParams = R"([ { "name": "Walk", "type": "bool" }, { "name": "Speed", "type": "float" },
                           { "name": "Hit", "type": "trigger" } ])";

struct BrokenFile {
  const char* name;
  std::string json;
  std::string message;  // how the error starts, after the file's name
};

// Gives GoogleTest a short name to print for a failing row instead of the contents of the struct.
void PrintTo(const BrokenFile& c, std::ostream* os) { *os << c.name; }

class ControllerFileErrors : public testing::TestWithParam<BrokenFile> {};

TEST_P(ControllerFileErrors, NameTheFileTheObjectAndTheField) {
  const BrokenFile& c = GetParam();
  const engine::ControllerLoad load = ControllerReader::Read(c.json, "animators/test.json");
  EXPECT_FALSE(load);
  const std::string expected = "animators/test.json: " + c.message;
  EXPECT_EQ(load.error.substr(0, expected.size()), expected);
}

// A row has the one fault it is named for, or faults whose order of checking matters: UnknownField
// also has empty layers, yet the unknown key is reported first, and faults in parameters come
// before those in layers. Objects are named by their path, such as layers/Base/states/Walk; a
// state without a name can only be given by its index, states[0]. Limits depend on the data: an
// event at 1.5 is refused because its clip lasts 1 s.
INSTANTIATE_TEST_SUITE_P(
    Faults, ControllerFileErrors,
    testing::Values(
        BrokenFile{"NotJson", "{ \"layers\": [ ", "not valid JSON: parse error at line 1"},
        BrokenFile{"NumberBeyondADouble", R"({ "layers": [ 1e999 ] })",
                   "layers[0]: the number 1e999 is beyond any range"},
        BrokenFile{"NoLayers", R"({ "layers": [] })", "layers: needs at least the base layer"},
        BrokenFile{"UnknownField", R"({ "layers": [], "layer": 1 })", "layer: unknown key (known: parameters, layers)"},
        BrokenFile{"ParameterType", R"({ "parameters": [ { "name": "Walk", "type": "boolean" } ], "layers": [] })",
                   "parameters/Walk: type: expected one of bool, float, int, trigger, got \"boolean\""},
        BrokenFile{"TwoParametersOfOneName",
                   R"({ "parameters": [ { "name": "Walk", "type": "bool" }, { "name": "Walk", "type": "float" } ],
                        "layers": [] })",
                   "parameters/Walk: name: is also the name of another parameter"},
        BrokenFile{"ClipLength", WithState(R"({ "name": "Walk", "clip": { "name": "Walk", "length": 0 } })"),
                   "layers/Base/states/Walk: clip.length: expected a number of seconds above 0, got 0"},
        BrokenFile{"ClipLengthType", WithState(R"({ "name": "Walk", "clip": { "name": "Walk", "length": "1" } })"),
                   "layers/Base/states/Walk: clip.length: expected a number, got \"1\""},
        BrokenFile{"EventOutsideClip",
                   WithState(R"({ "name": "Walk", "clip": { "name": "Walk", "length": 1,
                                  "events": [ { "time": 1.5, "call": "PerformStep" } ] } })"),
                   "layers/Base/states/Walk: clip.events[0].time: expected a number from 0 to 1, got 1.5"},
        BrokenFile{"ClipAndBlend",
                   WithState(R"({ "name": "Walk", "clip": { "name": "Walk", "length": 1 }, "blend": {} })"),
                   "layers/Base/states/Walk: needs either a \"clip\" or a \"blend\", and not both"},
        BrokenFile{"TransitionToNowhere",
                   WithState(R"({ "name": "Walk", "clip": { "name": "Walk", "length": 1 },
                                  "transitions": [ { "to": "Rnu", "exitTime": 1 } ] })"),
                   "layers/Base/states/Walk: transitions[0].to: names \"Rnu\", which is not a state of this layer"},
        BrokenFile{"TransitionWithoutCause",
                   WithState(R"({ "name": "Walk", "clip": { "name": "Walk", "length": 1 },
                                  "transitions": [ { "to": "Other" } ] })"),
                   "layers/Base/states/Walk: transitions[0].when: needed when the transition has no exitTime"},
        BrokenFile{"ConditionOnUnknownParameter",
                   WithState(R"({ "name": "Walk", "clip": { "name": "Walk", "length": 1 },
                                  "transitions": [ { "to": "Other", "when": [ { "param": "Run", "is": true } ] } ] })",
                             kParams),
                   "layers/Base/states/Walk: transitions[0].when[0].param: names \"Run\", which is not a parameter"},
        BrokenFile{"ConditionOfTheWrongKind",
                   WithState(R"({ "name": "Walk", "clip": { "name": "Walk", "length": 1 },
                                  "transitions": [ { "to": "Other", "when": [ { "param": "Walk", "greater": 1 } ] } ] })",
                             kParams),
                   "layers/Base/states/Walk: transitions[0].when[0].greater: does not fit the bool parameter \"Walk\""},
        BrokenFile{"BlendOnABool",
                   WithState(R"({ "name": "Move", "blend": { "param": "Walk", "motions": [] } })", kParams),
                   "layers/Base/states/Move: blend.param: names the bool parameter \"Walk\"; a float one is needed"},
        BrokenFile{"BlendThresholdsOutOfOrder",
                   WithState(R"({ "name": "Move", "blend": { "param": "Speed", "motions": [
                                  { "threshold": 1, "clip": { "name": "Run", "length": 1 } },
                                  { "threshold": 0, "clip": { "name": "Idle", "length": 1 } } ] } })",
                             kParams),
                   "layers/Base/states/Move: blend.motions[1].threshold: must be above the threshold of the motion before"},
        BrokenFile{"AnyStateWithExitTime",
                   R"({ "layers": [ { "name": "Base", "states": [ { "name": "A", "clip": { "name": "A", "length": 1 } } ],
                        "anyState": [ { "to": "A", "exitTime": 1 } ] } ] })",
                   "layers/Base: anyState[0].exitTime: unknown key (known: to, when, duration, toSelf)"},
        BrokenFile{"StateWithoutName", WithState(R"({ "clip": { "name": "Walk", "length": 1 } })"),
                   "layers/Base: states[0].name: missing"}),
    [](const testing::TestParamInfo<BrokenFile>& param) { return param.param.name; });

TEST(ControllerFile, AMissingFileIsAnErrorNamingIt) {
  const engine::ControllerLoad load = ControllerReader::ReadFile("/nonexistent/animators/hero.json");
  EXPECT_FALSE(load);
  // The whole text is compared here: the path as it was passed in, then the reason.
  EXPECT_EQ(load.error, "/nonexistent/animators/hero.json: cannot open the file: there is none");
}

TEST(ControllerFile, CommentsAreAllowedAsInEveryContentFile) {
  // Both comment forms are tried, a line before the first brace and a block between two fields of
  // an object.
  const engine::ControllerLoad load = ControllerReader::Read(
      "// the door\n" + WithState(R"({ "name": "Shut", /* still */ "clip": { "name": "Shut", "length": 1 } })"),
      "door.json");
  EXPECT_TRUE(load) << load.error;
}

// 0.9 is no float: the event's time and the clip's length are the same float, not the double of
// the text against the float of the length.
TEST(ControllerFile, AnEventAtTheEndOfAClipIsWithinIt) {
  const engine::ControllerLoad load = ControllerReader::Read(
      WithState(
          R"({ "name": "Show", "clip": { "name": "Show", "length": 0.9, "events": [ { "time": 0.9, "call": "EndAnim" } ] } })"),
      "popup.json");
  // ASSERT stops the test here, since the next line dereferences the controller.
  ASSERT_TRUE(load) << load.error;
  // Exact on purpose: a time that went through double and was not rounded to float would differ
  // from 0.9f.
  EXPECT_EQ(load.controller->Clips()[0].events[0].time, 0.9f);
}

TEST(ControllerFile, ResolvesNamesAndSharesOperations) {
  const engine::ControllerLoad load = ControllerReader::Read(
      WithState(R"({ "name": "Walk", "tag": "move", "clip": { "name": "Walk", "length": 1, "loop": true,
                     "events": [ { "time": 0.8, "call": "PerformStep" }, { "time": 0.3, "call": "PerformStep" },
                                 { "time": 0.5, "call": "Shoot" } ] },
                     "transitions": [ { "to": "Other", "when": [ { "param": "Hit" } ] } ] })",
                kParams),
      "content/hero.json");
  ASSERT_TRUE(load) << load.error;
  const engine::AnimatorController& c = *load.controller;
  // The controller is named after its file, without the folder and the extension.
  EXPECT_EQ(c.Name(), "hero");
  // Three events call two different operations, and PerformStep is listed once. Events keep an
  // index into this list, not the name.
  EXPECT_EQ(c.Operations(), (std::vector<std::string>{"PerformStep", "Shoot"}));
  const auto& events = c.Clips()[0].events;
  // The events are sorted by time, from the written 0.8, 0.3, 0.5 to 0.3, 0.5, 0.8. The middle one
  // is Shoot, hence operation 1.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_FLOAT_EQ(events[0].time, 0.3f);
  EXPECT_EQ(events[1].operation, 1);
  const auto& walk = c.Layers()[0].states[0];
  EXPECT_EQ(walk.tagId, engine::HashName("move"));
  // Other is the second state of the layer, and the transition keeps that index in place of the
  // name.
  EXPECT_EQ(walk.transitions[0].target, 1);
  // The lookup goes by id and gives the index in file order: Walk 0, Speed 1, Hit 2.
  EXPECT_EQ(c.FindParameter(engine::HashName("Hit")), 2);
  EXPECT_EQ(c.Parameters()[2].kind, engine::AnimatorController::ParameterKind::Trigger);
}

// The ids that docs/animation.md gives, so that content tools may compute them too.
TEST(ControllerFile, ParameterIdsAreTheDocumentedHash) {
  // Fixed numbers, so a change to the hash fails here instead of silently parting from ids
  // computed elsewhere. Ids are signed, and a hash with the top bit set comes out negative, as the
  // third one does.
  EXPECT_EQ(engine::HashName("Walk"), 583849776);
  EXPECT_EQ(engine::HashName("Speed"), 174817312);
  EXPECT_EQ(engine::HashName("GameOver"), -1979792355);
}

TEST(ControllerFile, TwoNamesOfOneIdAreRefused) {
  // FNV-1a sends both of these short names to the same id.
  const std::string a = "costarring";
  const std::string b = "liquid";
  // Checks the premise first: if the two names no longer collided, the rest would test nothing.
  ASSERT_EQ(engine::HashName(a), engine::HashName(b));
  // Parameters are found by id alone, so two with the same id could not be told apart. The error
  // names the later one and quotes the earlier, and it comes before the complaint about empty
  // layers.
  const engine::ControllerLoad load = ControllerReader::Read(
      R"({ "parameters": [ { "name": ")" + a + R"(", "type": "bool" }, { "name": ")" + b +
          R"(", "type": "bool" } ], "layers": [] })",
      "test.json");
  EXPECT_EQ(load.error, "test.json: parameters/" + b + ": name: hashes to the same id as parameter \"" + a + "\"");
}

}  // namespace
