/*
 * Drives AnimatorPlayback with small controllers written as JSON text and checks what it reports
 * after chosen time steps. Load parses the text through ControllerReader and hands the controller
 * to a playback; a test then sets parameters, calls Update and reads back the state, time,
 * lengths, pose or event calls. Parameter changes take effect on the state at the next Update, so
 * the order of setters and steps is part of what is tested. Event tests bind their operations
 * before the first Update, and Calls or local lists record what was resolved and what was called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimatorPlayback.h"
#include "engine/anim/ControllerReader.h"

namespace {

using engine::AnimatorPlayback;
using engine::HashName;

// EXPECT_TRUE records a parse failure with the reader's message but does not stop the test, so the
// caller goes on with whatever controller the failed load holds.
std::shared_ptr<engine::AnimatorController> Load(const std::string& json) {
  engine::ControllerLoad load = engine::ControllerReader::Read(json, "test.json");
  EXPECT_TRUE(load) << load.error;
  return load.controller;
}

// Records the operations that clip events call, by name.
struct Calls {
  // Grows while the animator plays, in firing order; duplicates are kept because the tests count
  // repeated passes.
  std::vector<std::string> made;
  // Grows while operations are being resolved, so it shows which names were asked for, whether or
  // not their events ever fire.
  std::vector<std::string> resolved;

  void Bind(AnimatorPlayback& animator) {
    // Both lambdas hold a pointer to this Calls, which must therefore stay where it is for as long
    // as the animator may fire events. The name arrives as a view, so the operation keeps its own
    // string instead of relying on the viewed text after the resolver returns.
    animator.BindOperations([this](std::string_view name) -> AnimatorPlayback::Operation {
      resolved.emplace_back(name);
      return [this, op = std::string(name)] { made.push_back(op); };
    });
  }
};

// Opening is listed first, yet "default" makes Idle the starting state. Speed starts at 0.25,
// below the 0.5 that the way to Staged asks for, so setting Stage alone cannot lead there. Walk
// has no transition on Open, which the test of a waiting trigger depends on.
const char* kDoor = R"({
  "parameters": [
    { "name": "Open", "type": "trigger" },
    { "name": "Walk", "type": "bool" },
    { "name": "Speed", "type": "float", "default": 0.25 },
    { "name": "Stage", "type": "int" }
  ],
  "layers": [ { "name": "Base", "default": "Idle", "states": [
    { "name": "Opening", "clip": { "name": "Opening", "length": 2 },
      "transitions": [ { "to": "Idle", "exitTime": 1 } ] },
    { "name": "Idle", "clip": { "name": "Idle", "length": 1, "loop": true },
      "transitions": [ { "to": "Walk", "when": [ { "param": "Walk", "is": true } ] },
                       { "to": "Opening", "when": [ { "param": "Open" } ] },
                       { "to": "Staged", "when": [ { "param": "Stage", "equals": 2 },
                                                  { "param": "Speed", "greater": 0.5 } ] } ] },
    { "name": "Walk", "clip": { "name": "Walk", "length": 0.5, "loop": true },
      "transitions": [ { "to": "Idle", "when": [ { "param": "Walk", "is": false } ] } ] },
    { "name": "Staged", "clip": { "name": "Staged", "length": 1 } }
  ] } ]
})";

TEST(AnimatorTransitions, FollowABoolBothWays) {
  AnimatorPlayback animator(Load(kDoor));
  animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  animator.SetBool(HashName("Walk"), true);
  animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "Walk");
  // Walk is still true and its way out asks for false, so a further step must not bounce the state
  // back to Idle.
  animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "Walk");
  animator.SetBool(HashName("Walk"), false);
  animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST(AnimatorTransitions, TriggerIsConsumedByTheTransitionItFires) {
  AnimatorPlayback animator(Load(kDoor));
  animator.SetTrigger(HashName("Open"));
  // GetBool also reads a trigger, which lets the test see it set here and spent after the
  // transition.
  EXPECT_TRUE(animator.GetBool(HashName("Open")));
  animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "Opening");
  EXPECT_FALSE(animator.GetBool(HashName("Open")));

  // The one-shot clip runs out and leaves by its exit time; the spent trigger does not
  // send it round again.
  for (int i = 0; i < 30; ++i) animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  for (int i = 0; i < 5; ++i) animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST(AnimatorTransitions, TriggerStaysSetUntilAStateCanUseIt) {
  AnimatorPlayback animator(Load(kDoor));
  animator.SetBool("Walk", true);
  animator.Update(0.1f);
  animator.SetTrigger("Open");
  animator.Update(0.1f);
  // Walk cannot use Open, so the step neither moves the state nor spends the trigger.
  EXPECT_EQ(animator.CurrentStateName(), "Walk");
  EXPECT_TRUE(animator.GetBool("Open"));

  animator.SetBool("Walk", false);
  // Two steps for two hops: Walk leads to Idle once its bool is false, and from Idle the trigger
  // that was waiting leads on to Opening.
  animator.Update(0.1f);
  animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "Opening");

  // The state is now Opening, which has no use for Open, so it is ResetTrigger and not a
  // transition that clears it.
  animator.SetTrigger("Open");
  animator.ResetTrigger("Open");
  EXPECT_FALSE(animator.GetBool("Open"));
}

TEST(AnimatorTransitions, EveryConditionMustHold) {
  AnimatorPlayback animator(Load(kDoor));
  // Stage equals 2 now holds, but Speed is at its default 0.25 and must be above 0.5; one
  // condition out of two is not enough.
  animator.SetInteger("Stage", 2);
  animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  animator.SetFloat("Speed", 0.75f);
  animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "Staged");
}

TEST(AnimatorParameters, UnknownIdsAndOtherKindsAreLeftAlone) {
  AnimatorPlayback animator(Load(kDoor));
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.25f);
  // A setter of the wrong kind is ignored instead of converted: a float or a trigger does not turn
  // the bool Walk on, and a bool does not turn Speed into 1. A name that is no parameter is
  // ignored too, and reads as false.
  animator.SetFloat("Walk", 1.0f);
  animator.SetBool("Speed", true);
  animator.SetBool("Missing", true);
  animator.SetTrigger("Walk");
  EXPECT_FALSE(animator.GetBool("Walk"));
  EXPECT_FALSE(animator.GetBool("Missing"));
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.25f);
  EXPECT_FALSE(animator.HasParameter(HashName("Missing")));

  animator.SetFloat("Speed", 1.0f);
  // Restart puts parameters back to the defaults of the file, so the 1.0 just set gives way to
  // 0.25.
  animator.Restart();
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.25f);
}

// An exit time counts when a step passes it, not whenever the time lies beyond it. The clip lasts
// 1 s, so the exit time 0.5 falls at 0.5 s, 1.5 s and so on, and a condition that comes true
// between two marks has to wait for the next one.
TEST(AnimatorTransitions, ExitTimeOfALoopIsOfferedOncePerLoop) {
  AnimatorPlayback animator(Load(R"({
    "parameters": [ { "name": "Go", "type": "bool" } ],
    "layers": [ { "name": "Base", "states": [
      { "name": "Loop", "clip": { "name": "Loop", "length": 1, "loop": true },
        "transitions": [ { "to": "Next", "exitTime": 0.5, "when": [ { "param": "Go", "is": true } ] } ] },
      { "name": "Next", "clip": { "name": "Next", "length": 1 } } ] } ]
  })"));
  animator.Update(0.4f);  // 0.4
  animator.Update(0.2f);  // 0.6: passes the exit time, but Go is false
  animator.SetBool("Go", true);
  animator.Update(0.2f);  // 0.8: too late in this loop
  EXPECT_EQ(animator.CurrentStateName(), "Loop");
  // The step from 0.8 to 1.4 crosses the loop's end but not the mark at 1.5, so Go being true does
  // not help yet.
  animator.Update(0.6f);  // 1.4
  animator.Update(0.2f);  // 1.6: passes the mark of the second loop
  EXPECT_EQ(animator.CurrentStateName(), "Next");
}

TEST(AnimatorTransitions, AnyStateDoesNotRestartTheStateItLeadsTo) {
  AnimatorPlayback animator(Load(R"({
    "parameters": [ { "name": "Dead", "type": "bool" }, { "name": "Hit", "type": "trigger" } ],
    "layers": [ { "name": "Base", "states": [
      { "name": "Idle", "clip": { "name": "Idle", "length": 1, "loop": true } },
      { "name": "Death", "clip": { "name": "Death", "length": 1 } },
      { "name": "Flinch", "clip": { "name": "Flinch", "length": 1 } } ],
      "anyState": [ { "to": "Death", "when": [ { "param": "Dead", "is": true } ] },
                    { "to": "Flinch", "when": [ { "param": "Hit" } ], "toSelf": true } ] } ]
  })"));
  // Dead stays true over both steps. If an any-state transition could lead to the state already
  // playing, the second step would enter Death again and its time would be back at 0.
  animator.SetBool("Dead", true);
  animator.Update(0.1f);
  animator.Update(0.3f);
  EXPECT_EQ(animator.CurrentStateName(), "Death");
  // The 0.1 step is used up by entering Death, which starts at 0; the next step adds 0.3 of its 1
  // s clip.
  EXPECT_NEAR(animator.NormalizedTime(), 0.3f, 1e-5f);

  // Were Dead still true, its transition would lead from Flinch back to Death.
  animator.SetBool("Dead", false);
  animator.SetTrigger("Hit");
  animator.Update(0.5f);
  // With "toSelf" the second Hit restarts Flinch, where the Dead transition would have been held
  // back.
  animator.SetTrigger("Hit");
  animator.Update(0.25f);
  animator.Update(0.25f);
  EXPECT_EQ(animator.CurrentStateName(), "Flinch");
  // The first 0.25 step restarts Flinch at 0 and the second plays it to 0.25; without the restart
  // the time would be 0.5.
  EXPECT_NEAR(animator.NormalizedTime(), 0.25f, 1e-5f);
}

// One row of the event table: a clip of 2 s with the given marks, played by the given steps, and
// the calls expected in order.
struct EventCase {
  const char* name;
  const char* events;  // the clip's "events" list
  bool loop;
  // Seconds for one Update apiece. Many small steps and a single large one must give the same
  // calls when they cover the same marks.
  std::vector<float> steps;
  std::vector<std::string> calls;
};

// GoogleTest finds this by argument lookup and prints the row's name on a failure; without it the
// struct would be shown as raw bytes.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class AnimatorEvents : public testing::TestWithParam<EventCase> {};

TEST_P(AnimatorEvents, FireOncePerPassAtTheirMarks) {
  const EventCase& c = GetParam();
  AnimatorPlayback animator(Load(std::string(R"({ "layers": [ { "name": "Base", "states": [
      { "name": "Walk", "clip": { "name": "Walk", "length": 2, "loop": )") +
                                 (c.loop ? "true" : "false") + R"(, "events": )" + c.events + " } } ] } ] }"));
  // Bound before the first step, since a mark passed earlier could not be recorded.
  Calls calls;
  calls.Bind(animator);
  for (float dt : c.steps) animator.Update(dt);
  EXPECT_EQ(calls.made, c.calls);
}

// The later mark is written first, so the expected order, PerformStep then Shoot, shows that marks
// fire by time and not by their place in the file.
const char* kStepAndShoot = R"([ { "time": 1.5, "call": "Shoot" }, { "time": 0.5, "call": "PerformStep" } ])";
// Marks on the very edges of the 2 s clip, where a call is easily lost or made twice: in a loop,
// the end of one pass is also the start of the next.
const char* kStartAndEnd = R"([ { "time": 0, "call": "Begin" }, { "time": 2, "call": "End" } ])";

// Worked totals: one step of 4 s covers two passes and meets marks at 0.5, 1.5, 2.5 and 3.5, the
// same four calls as forty steps of 0.1. Without looping, those forty steps give two calls, as
// time beyond the clip's end meets no more marks. For the edge marks, 3 s of a loop give Begin,
// End at 2 s and Begin of the second pass.
INSTANTIATE_TEST_SUITE_P(
    Marks, AnimatorEvents,
    testing::Values(
        EventCase{"SmallStepsShortOfTheMark", kStepAndShoot, true, {0.2f, 0.2f}, {}},
        EventCase{"SmallStepsOverTheMark", kStepAndShoot, true, {0.2f, 0.2f, 0.2f, 0.2f}, {"PerformStep"}},
        EventCase{"OneStepSpanningTheMark", kStepAndShoot, true, {0.9f}, {"PerformStep"}},
        EventCase{"OneStepSpanningBothMarksInOrder", kStepAndShoot, true, {1.9f}, {"PerformStep", "Shoot"}},
        EventCase{"LoopingOverTwoPasses", kStepAndShoot, true, std::vector<float>(40, 0.1f),
                  {"PerformStep", "Shoot", "PerformStep", "Shoot"}},
        EventCase{"StepsAcrossTheLoopEnd", kStepAndShoot, true, {1.0f, 1.0f, 1.0f}, {"PerformStep", "Shoot", "PerformStep"}},
        EventCase{"OneStepOfTwoPasses", kStepAndShoot, true, {4.0f}, {"PerformStep", "Shoot", "PerformStep", "Shoot"}},
        EventCase{"OncePlayingClipFiresOnce", kStepAndShoot, false, std::vector<float>(40, 0.1f), {"PerformStep", "Shoot"}},
        EventCase{"MarksAtBothEndsOfALoop", kStartAndEnd, true, {0.0f, 1.0f, 1.0f, 1.0f}, {"Begin", "End", "Begin"}},
        EventCase{"MarksAtBothEndsOfAOnceClip", kStartAndEnd, false, {0.5f, 2.0f, 2.0f}, {"Begin", "End"}}),
    [](const testing::TestParamInfo<EventCase>& param) { return param.param.name; });

TEST(AnimatorEventBinding, ResolvesEachOperationOnceAndLeavesUnknownOnesSilent) {
  AnimatorPlayback animator(Load(R"({ "layers": [ { "name": "Base", "states": [
      { "name": "Walk", "clip": { "name": "Walk", "length": 1, "loop": true, "events": [
        { "time": 0.2, "call": "PerformStep" }, { "time": 0.4, "call": "Unknown" },
        { "time": 0.7, "call": "PerformStep" } ] } } ] } ] })"));
  std::vector<std::string> resolved;
  int steps = 0;
  animator.BindOperations([&](std::string_view name) -> AnimatorPlayback::Operation {
    resolved.emplace_back(name);
    if (name == "PerformStep") return [&steps] { ++steps; };
    // An empty operation says that the name is unknown; its mark at 0.4 must then pass without a
    // call or a failure.
    return {};
  });
  for (int i = 0; i < 30; ++i) animator.Update(0.1f);
  // PerformStep sits on two marks and is passed over three loops, yet its name is resolved once.
  EXPECT_EQ(resolved, (std::vector<std::string>{"PerformStep", "Unknown"}));
  // Thirty steps of 0.1 make three passes with two marks apiece. The last mark lies at 2.7 s, well
  // short of the end, so rounding in the summed time cannot change the count.
  EXPECT_EQ(steps, 6);
}

TEST(AnimatorEventBinding, AnOperationThatDisablesTheAnimatorEndsTheStep) {
  AnimatorPlayback animator(Load(R"({ "layers": [ { "name": "Base", "states": [
      { "name": "Attack", "clip": { "name": "Attack", "length": 1, "events": [
        { "time": 0.2, "call": "Capture" }, { "time": 0.4, "call": "After" } ] } } ] } ] })"));
  std::vector<std::string> made;
  animator.BindOperations([&](std::string_view name) -> AnimatorPlayback::Operation {
    if (name == "Capture") {
      return [&] {
        made.emplace_back("Capture");
        animator.SetEnabled(false);
        // BindOperations answers false when called from within a running operation: the bindings
        // cannot be swapped in the middle of a step.
        EXPECT_FALSE(animator.BindOperations({}));
      };
    }
    return [&] { made.emplace_back("After"); };
  });
  // This one step spans both marks, 0.2 and 0.4. Capture switches the animator off in between, so
  // After must not be called, nor may the second Update make it up.
  animator.Update(1.0f);
  animator.Update(1.0f);
  EXPECT_EQ(made, std::vector<std::string>{"Capture"});
}

TEST(AnimatorEventBinding, ABlendFiresTheEventsOfItsHeaviestClip) {
  AnimatorPlayback animator(Load(R"({
    "parameters": [ { "name": "Speed", "type": "float" } ],
    "layers": [ { "name": "Base", "states": [
      { "name": "Move", "blend": { "param": "Speed", "motions": [
        { "threshold": 0, "clip": { "name": "Walk", "length": 1, "loop": true,
                                    "events": [ { "time": 0.5, "call": "WalkStep" } ] } },
        { "threshold": 1, "clip": { "name": "Run", "length": 1, "loop": true,
                                    "events": [ { "time": 0.5, "call": "RunStep" } ] } } ] } } ] } ] })"));
  Calls calls;
  calls.Bind(animator);
  // Speed 0.25 between the thresholds 0 and 1 weighs Walk 0.75 and Run 0.25. Both clips have a
  // mark at 0.5, so firing by clip alone would give two steps for one footfall.
  animator.SetFloat("Speed", 0.25f);
  animator.Update(0.75f);
  animator.SetFloat("Speed", 0.75f);
  // The weights are now reversed and Run is the heavier. The step goes from 0.75 to 1.5 and ends
  // exactly on the mark of the second loop, which counts as reached.
  animator.Update(0.75f);
  EXPECT_EQ(calls.made, (std::vector<std::string>{"WalkStep", "RunStep"}));
}

// Two clips share the name Attack with lengths 0.8 and 3, so that looking one up by name has to
// choose.
const char* kLengths = R"({
  "parameters": [ { "name": "Multiplier", "type": "float", "default": 1 },
                  { "name": "Speed", "type": "float" },
                  { "name": "Next", "type": "trigger" } ],
  "layers": [ { "name": "Base", "states": [
    { "name": "Slow", "speed": 0.5, "speedParam": "Multiplier",
      "clip": { "name": "Attack", "length": 0.8 },
      "transitions": [ { "to": "Move", "when": [ { "param": "Next" } ] } ] },
    { "name": "Move", "blend": { "param": "Speed", "motions": [
      { "threshold": 0, "clip": { "name": "Idle", "length": 1, "loop": true } },
      { "threshold": 1, "clip": { "name": "Attack", "length": 3, "loop": true } } ] } } ] } ]
})";

TEST(AnimatorLengths, StateLengthIsItsClipsOverItsSpeed) {
  AnimatorPlayback animator(Load(kLengths));
  // The state's speed is its own 0.5 times Multiplier: 0.8 / (0.5 * 1) = 1.6, and with Multiplier
  // at 4 it is 0.8 / 2 = 0.4.
  EXPECT_FLOAT_EQ(animator.CurrentStateLength(), 1.6f);
  animator.SetFloat("Multiplier", 4.0f);
  EXPECT_FLOAT_EQ(animator.CurrentStateLength(), 0.4f);
  animator.SetFloat("Multiplier", 0.0f);
  // At speed 0 there is no finite playing time, and the plain length of the clip is given instead
  // of a division by zero.
  EXPECT_FLOAT_EQ(animator.CurrentStateLength(), 0.8f);

  // The length is the current state's until Update takes the transition.
  animator.SetFloat("Multiplier", 1.0f);
  animator.SetTrigger("Next");
  animator.SetFloat("Speed", 0.5f);
  EXPECT_FLOAT_EQ(animator.CurrentStateLength(), 1.6f);
  // A step of no time still takes transitions. In Move, Speed 0.5 weighs the clips of 1 s and 3 s
  // equally, hence 2 s.
  animator.Update(0.0f);
  EXPECT_FLOAT_EQ(animator.CurrentStateLength(), 2.0f);
  // The controller has a single layer, so index 1 is out of range and gives 0.
  EXPECT_FLOAT_EQ(animator.CurrentStateLength(1), 0.0f);
}

TEST(AnimatorLengths, ClipsListInFileOrderAndANameFindsItsFirstClip) {
  AnimatorPlayback animator(Load(kLengths));
  std::vector<std::string> names;
  for (const auto& clip : animator.Clips()) names.push_back(clip.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Attack", "Idle", "Attack"}));
  EXPECT_FLOAT_EQ(animator.ClipLength("Attack"), 0.8f);
  EXPECT_FLOAT_EQ(animator.ClipLength("Idle"), 1.0f);
  // Names are matched by case, and a name that is not found gives 0, as does a playback without a
  // controller.
  EXPECT_FLOAT_EQ(animator.ClipLength("attack"), 0.0f);
  EXPECT_FLOAT_EQ(AnimatorPlayback().ClipLength("Attack"), 0.0f);
}

TEST(AnimatorPose, CrossfadesAndBlendsShareTheWeight) {
  AnimatorPlayback animator(Load(R"({
    "parameters": [ { "name": "Speed", "type": "float" }, { "name": "Crawl", "type": "bool" } ],
    "layers": [ { "name": "Base", "states": [
      { "name": "Move", "tag": "move", "blend": { "param": "Speed", "motions": [
        { "threshold": 0, "clip": { "name": "Idle", "length": 1, "loop": true, "pose": "idle" } },
        { "threshold": 0.5, "clip": { "name": "Walk", "length": 1, "loop": true, "pose": "walk" } },
        { "threshold": 1, "clip": { "name": "Run", "length": 1, "loop": true, "pose": "run" } } ] },
        "transitions": [ { "to": "Crawl", "duration": 0.2, "when": [ { "param": "Crawl", "is": true } ] } ] },
      { "name": "Crawl", "clip": { "name": "Crawl", "length": 1, "loop": true, "pose": "crawl" } } ] } ]
  })"));
  // 0.75 is halfway between the thresholds 0.5 and 1, so walk and run get half the weight apiece.
  // Idle has none and takes no sample, which is why the count is 2 and not 3.
  animator.SetFloat("Speed", 0.75f);
  animator.Update(0.25f);
  engine::AnimatorPose pose = animator.Pose();
  EXPECT_EQ(pose.state, "Move");
  EXPECT_EQ(pose.tag, "move");
  // An ASSERT, because the lines below index the samples by this count.
  ASSERT_EQ(pose.sampleCount, 2);
  EXPECT_EQ(pose.samples[0].pose, "walk");
  EXPECT_EQ(pose.samples[1].pose, "run");
  EXPECT_FLOAT_EQ(pose.samples[0].weight, 0.5f);
  EXPECT_FLOAT_EQ(pose.samples[1].weight, 0.5f);
  EXPECT_FLOAT_EQ(pose.samples[0].phase, 0.25f);

  animator.SetBool("Crawl", true);
  // The first step starts the crossfade and the second moves it on by 0.1 of its 0.2 s, which
  // gives a transition of 0.5. The pose already goes by the name of the state being entered.
  animator.Update(0.1f);
  animator.Update(0.1f);
  pose = animator.Pose();
  EXPECT_TRUE(animator.IsInTransition());
  EXPECT_EQ(pose.state, "Crawl");
  ASSERT_EQ(pose.sampleCount, 3);
  EXPECT_FLOAT_EQ(pose.transition, 0.5f);
  EXPECT_EQ(pose.samples[2].pose, "crawl");
  EXPECT_EQ(pose.samples[2].poseId, HashName("crawl"));
  // The samples of the state being left come first and keep their shares of what remains: 0.5 of
  // the weight for the two together.
  EXPECT_FLOAT_EQ(pose.samples[0].weight + pose.samples[1].weight, 0.5f);

  // Another 0.1 completes the 0.2 s of the fade, so the old state's samples are gone and crawl
  // holds the full weight.
  animator.Update(0.1f);
  pose = animator.Pose();
  EXPECT_FALSE(animator.IsInTransition());
  ASSERT_EQ(pose.sampleCount, 1);
  EXPECT_FLOAT_EQ(pose.samples[0].weight, 1.0f);
  // Crawl has been playing since the fade began: two steps of 0.1 in a clip of 1 s.
  EXPECT_FLOAT_EQ(pose.samples[0].phase, 0.2f);
}

TEST(AnimatorPlayback, DisabledHoldsStillAndBadStepsCountAsNothing) {
  AnimatorPlayback animator(Load(kDoor));
  animator.Update(0.25f);
  animator.SetEnabled(false);
  animator.Update(0.25f);
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.25f);
  animator.SetEnabled(true);
  // Negative, NaN and infinite steps count as 0. A NaN let into the time would stay there, since
  // adding to it gives NaN again.
  animator.Update(-1.0f);
  animator.Update(std::numeric_limits<float>::quiet_NaN());
  animator.Update(std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.25f);
  // Stage equals 2 holds, so Speed alone decides about Staged, and a NaN must not pass for a value
  // above 0.5.
  animator.SetFloat("Speed", std::numeric_limits<float>::quiet_NaN());
  animator.SetInteger("Stage", 2);
  animator.Update(0.25f);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f);
}

}  // namespace
