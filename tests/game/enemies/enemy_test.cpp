// The guard's controller and its states: content faults, the run speed per pass, the patrol
// loop, what a guard hears and sees, the timed states, the chase's end, the halts of the level's
// end and the revive, and the death.

#include <cmath>
#include <optional>

#include "GuardFixture.h"
#include "engine/anim/CameraShaker.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/ConeTint.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerResources.h"
#include "game/level/Money.h"
#include "game/player/Animations.h"
#include "game/services/ColorPalette.h"

namespace {

using engine::Key;
using engine::Vec3;
using gametest::GuardFixture;
using Lines = std::vector<std::string>;

// Frames of kStep until a timer of that many seconds, summed in floats, is strictly above it.
int FramesUntilAbove(float seconds) {
  // The sum is built step by step, as a per-frame timer builds it, instead of dividing: fifty
  // steps of 0.02 come to about 1 s, and the rounding in the sum decides whether the fiftieth
  // frame is already above the limit or a fifty-first is needed.
  float timer = 0.0f;
  int frames = 0;
  // Equality keeps the loop going, so a limit of 0 still gives one frame: 0 is not above 0, 0.02
  // is.
  while (!(timer > seconds)) {
    timer += GuardFixture::kStep;
    ++frames;
  }
  return frames;
}

class Guards : public GuardFixture {
 protected:
  // The first traced frame at which the guard took the state, at or after frame `from`.
  std::uint64_t FrameOfState(const std::string& guard, const std::string& state, std::uint64_t from = 0) {
    // The trace is read in the order it was written, so the first match is the earliest. `from`
    // skips the times the guard took the same state before the moment under test, such as the
    // patrol it started the level with.
    for (const nlohmann::json& entry : Traced("enemy"))
      if (entry["object"] == guard && entry["state"] == state && entry["frame"].get<std::uint64_t>() >= from)
        return entry["frame"];
    // ADD_FAILURE marks the test failed but lets it run on. The 0 returned keeps the callers
    // going; those that subtract a starting frame from it wrap round to a huge unsigned number, so
    // their comparison fails as well.
    ADD_FAILURE() << guard << " never took " << state;
    return 0;
  }

  // Sends the guard after the target directly, whether or not it sees it. The order matters:
  // ChasingState() is read after CreateNewChasingState, so the guard enters the state made for
  // this target and not one left from an earlier chase.
  void Chase(game::Enemy& guard, engine::Object& target) {
    guard.CreateNewChasingState(target);
    guard.ChangeState(guard.ChasingState());
  }

  // The engine's frame counter, on the same count as the "frame" field of the traced lines, so the
  // two can be subtracted from each other.
  std::uint64_t Frame() { return GetEngine().GetTime().Frame(); }
};

// ---- Content ---------------------------------------------------------------------------------

struct FaultCase {
  const char* name;
  // An item of the roster's JSON list, as LoadYard pastes it under "Enemies".
  std::string guard;
  // The whole text of the error, file prefix included, since the test compares it for equality and
  // not for a part.
  std::string message;
};

class GuardContent : public Guards, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(GuardContent, DataThatWouldCrashOrHangIsALoadErrorNamingFileObjectAndField) {
  // Started outside the try block, so that an error in starting up is not taken for the load error
  // under test. LoadYard finds the harness there and does not start another.
  Start();
  try {
    LoadYard(GetParam().guard);
    // Reached when the yard loaded without a throw. An exception of another type is not caught
    // here and fails the test by itself.
    FAIL() << "loaded";
  } catch (const engine::LoadError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

const Vec3 kAt{0, 0, 0};
// Faults of a component written in the guard's template are told in the template's file, but a
// fault in a value the level set in the copy's overrides is the level's.
const std::string kGuardFile = SNEAK_TEST_FIXTURES "/guards/templates/Guard.json: ";
// "yard" is the name LoadYard hands over with its scene text, so it stands where a file's path
// would.
const std::string kYardFile = "yard: ";
// Two metres ahead of kAt along +z, the way the guard faces.
const std::vector<Vec3> kOnePoint{{0, 0, 2}};

// Guard() can override the guard's root and its cone but not its other children, so the faults in
// Mark and Model are written out as JSON. The two Model cases expect the template's file although
// the level set the controller: the component that complains is EnemyAnimations, which the level
// did not touch. The last argument turns each case's name into part of the test's name, so names
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Faults, GuardContent,
    ::testing::Values(
        FaultCase{"NoPatrolPoints", GuardFixture::Guard("Guard", kAt, {}),
                  kGuardFile + "Enemies/Guard: Enemy._patrolPointsContainer: the container holds no patrol point: the guard "
                  "needs at least one"},
        FaultCase{"NoConeRenderer", GuardFixture::Guard("Guard", kAt, kOnePoint, {{"_fovRenderer", nullptr}}),
                  kYardFile + "Enemies/Guard: Enemy._fovRenderer: names no renderer for the vision cone"},
        FaultCase{"NoMarkImage",
                  R"({"template": "Guard", "name": "Guard", "addChildren": {"Points": [{"name": "P"}]},
                      "overrides": {"Mark": {"EnemyImpressions": {"_image": null}}}})",
                  kYardFile + "Enemies/Guard/Mark: EnemyImpressions._image: names no image for the mark"},
        FaultCase{"NoController",
                  R"({"template": "Guard", "name": "Guard", "addChildren": {"Points": [{"name": "P"}]},
                      "overrides": {"Model": {"Animator": {"_controller": null}}}})",
                  kGuardFile + "Enemies/Guard/Model: EnemyAnimations._animator: needs an Animator with a controller on its "
                  "own object"},
        FaultCase{"RunShorterThanTheBlow",
                  R"({"template": "Guard", "name": "Guard", "addChildren": {"Points": [{"name": "P"}]},
                      "overrides": {"Model": {"Animator": {"_controller": "hasty"}}}})",
                  kGuardFile + "Enemies/Guard/Model: EnemyAnimations._animator: the controller \"hasty\": its Run clip (0.3 s) "
                  "must last longer than the moment of its Capture event (0.35 s), or the attack ends before the blow "
                  "lands"},
        FaultCase{"NoNoiseThreshold", GuardFixture::Guard("Guard", kAt, kOnePoint, {{"_noiseAmountToHear", 1.5}}),
                  kYardFile + "Enemies/Guard: Enemy._noiseAmountToHear: must be between 0 and 1"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Guards, AGuardOutsideTheRosterIsALoadError) {
  Start();
  try {
    // The roster stays empty and the guard goes in as one of the other root objects, so there is
    // no EnemiesContainer above it.
    LoadYard("", {0, 0, -6}, GuardFixture::Guard("Stray", kAt, kOnePoint));
    FAIL() << "loaded";
  } catch (const engine::LoadError& e) {
    // The path is plain "Stray", without "Enemies/", and the prefix is the template's, as the
    // level overrode nothing on this guard.
    EXPECT_EQ(std::string(e.what()),
              kGuardFile + "Stray: Enemy._enemiesContainer: the guard must stand under the level's EnemiesContainer");
  }
}

// ---- Run speed ---------------------------------------------------------------------------------

TEST_F(Guards, TheRunSpeedGrowsByTheIncreaseForEachPassWithinZeroToNine) {
  // One guard of the roster: its base speed, what SetRunSpeed is given, and the speed that must
  // come out.
  struct Case {
    float runSpeed;
    int passes;
    float percent;
    float expected;
  };
  // The increase is linear in the passes, not compounded: 4 × (1 + 2 × 0.1) = 4.8, where
  // compounding would give 4.84. Then come both limits: 8 × 1.5 = 12 is cut to 9, and 4 × (1 − 2)
  // = −4 is raised to 0. No passes leave the speed as it was.
  const Case cases[] = {{4, 2, 0.1f, 4.8f}, {8, 5, 0.1f, 9.0f}, {4, 0, 0.1f, 4.0f}, {4, 1, -2.0f, 0.0f}};
  std::string roster;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The items land in a JSON list, so the comma goes between guards and not after the last.
    if (i > 0) roster += ",";
    roster += Guard("Guard " + std::to_string(i), {3.0f * static_cast<float>(i), 0, 0}, {{3.0f * static_cast<float>(i), 0, 2}},
                    {{"_runSpeed", cases[i].runSpeed}});
  }
  LoadYard(roster);
  // The level's start sets the guards' speeds too, as the next test shows, so it is let pass
  // before the calls below set their own.
  Run(1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    game::Enemy& guard = GuardNamed("Guard " + std::to_string(i));
    guard.SetRunSpeed(cases[i].passes, cases[i].percent);
    EXPECT_FLOAT_EQ(guard.RunSpeed(), cases[i].expected);
    // The next chase is made with it.
    Chase(guard, Hero());
    // The agent's speed is read as well as the guard's, which shows that the limited value reaches
    // the movement and not just the getter.
    EXPECT_FLOAT_EQ(AgentOf(guard).Speed(), cases[i].expected);
  }
}

TEST_F(Guards, TheLevelControllerTellsTheGuardsTheirPassesAtTheStart) {
  // Two scenes and the repeat range from scene 1: level 3 is the second pass after the first.
  game::PlayerResources::SetupData({3, 0, 0, 0});
  // Loaded after SetupData, so the level number is in place by the time the passes are worked out.
  LoadYard(Guard("Guard", kAt, kOnePoint));
  Run(1);
  // at() throws on an empty list, so a missing trace line fails the test instead of being read
  // past the end.
  EXPECT_EQ(Traced("speed").at(0)["passes"], 2);
  // The template's 4 with two passes of 0.1 each: 4 × 1.2.
  EXPECT_FLOAT_EQ(GuardNamed("Guard").RunSpeed(), 4.8f);
}

// ---- Patrol ------------------------------------------------------------------------------------

TEST_F(Guards, APatrolVisitsItsPointsInChildOrderAndGoesRound) {
  // Both guards are blind, so the hero standing in the yard cannot draw them off their patrol.
  LoadYard(BlindGuard("Walker", {0, 0, 0}, {{0, 0, 3}, {3, 0, 3}, {3, 0, 0}}) + "," + BlindGuard("Sentry", {-5, 0, 0}, {{-5, 0, 2}}));
  // Reaching point 0 for the second time takes about 13.2 m (three legs of 3 m and a diagonal of
  // 4.2 m), some 6.6 s at the patrol speed of 2. The rest of the ten seconds is for the waits at
  // the points.
  RunFor(10.0f);
  const std::vector<nlohmann::json> walker = Traced("patrol", "Walker", "point");
  // Guards the begin() + 4 below, which would run past the end of a shorter list. Later visits are
  // not compared, as their number depends on the waits.
  ASSERT_GE(walker.size(), 4u);
  EXPECT_EQ(std::vector<nlohmann::json>(walker.begin(), walker.begin() + 4), (std::vector<nlohmann::json>{0, 1, 2, 0}));
  // One point: the guard walks to it and stands there, sent to it again after every wait.
  EXPECT_EQ(Traced("patrol", "Sentry", "point"), (std::vector<nlohmann::json>{0}));
  game::Enemy& sentry = GuardNamed("Sentry");
  // Near the point and not exactly on it: an agent may stop a little short.
  EXPECT_NEAR(glm::distance(sentry.GetTransform().Position(), Vec3{-5, 0, 2}), 0.0f, 0.2f);
  EXPECT_TRUE(AnimatorOf(sentry).GetBool(game::Animations::Idle));
  EXPECT_FALSE(AnimatorOf(sentry).GetBool(game::Animations::Walk));
  EXPECT_EQ(std::string(sentry.StateName()), "Patrolling");
  // The points stay where they were put while the guard walks.
  EXPECT_EQ(harness_->Find("Enemies/Walker/Points"), nullptr) << "the container left the guard for the scene's root";
  // Both guards' containers carry this name once they are at the root, and the lookup has to give
  // the walker's: the sentry's has a single child, so it has no Child(1) to compare.
  ASSERT_NE(harness_->Find("Points"), nullptr);
  EXPECT_EQ(harness_->Find("Points")->GetTransform().Child(1)->Position(), (Vec3{3, 0, 3}));
}

// ---- Hearing and sight --------------------------------------------------------------------------

// A guard at the origin looking along +z (8 m, 90°) hears and sees the hero standing or moving
// sideways: behind it (within its radius, outside its angle), far behind (outside the radius),
// or ahead with or without a wall between them. What the guard does first tells what it made of
// it: Detection for a hero heard, Chasing for one seen, Patrolling on for neither.
struct SenseCase {
  const char* name;
  std::vector<Key> keys;
  // Empty means no override, so the keys alone drive the hero.
  std::optional<engine::Vec2> stick;
  // Written into the guard's _noiseAmountToHear; a noise must be above it, not equal to it, to be
  // heard.
  float threshold;
  Vec3 hero;
  bool wall;
  // The state expected after the opening patrol, or "Patrolling" where no other state should
  // follow.
  const char* first;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of the bytes of
// the struct.
void PrintTo(const SenseCase& c, std::ostream* os) { *os << c.name; }

// About 4.3 m from the guard, inside its 8 m, but behind its back.
const Vec3 kBehind{-1.5f, 0, -4};
// About 10.1 m away, past the radius.
const Vec3 kFarBehind{-1.5f, 0, -10};
// About 5.2 m away and some 17° off the guard's line of sight, inside the cone in both distance
// and angle.
const Vec3 kAhead{-1.5f, 0, 5};

class Senses : public Guards, public ::testing::WithParamInterface<SenseCase> {};

TEST_P(Senses, AGuardHearsANoiseAboveItsThresholdWithinItsRadiusThroughWallsAndSeesOnlyInPlainView) {
  const SenseCase& c = GetParam();
  // Stands at z 3, between the guard at 0 and the hero at 5, and spans x from −5 to 5, so a hero
  // stepping sideways from x −1.5 does not come out from behind it at once.
  const std::string wall =
      R"({"name": "Wall", "layer": "Obstacles", "position": [0, 1, 3], "components": [{"type": "BoxCollider", "_size": [10, 3, 0.5]}]})";
  // The one patrol point is the guard's own place, so it has nowhere to walk and its cone keeps
  // facing +z. With a point elsewhere it would turn, and "behind" and "ahead" would lose their
  // meaning.
  LoadYard(Guard("Guard", kAt, {kAt}, {{"_noiseAmountToHear", c.threshold}}), c.hero, c.wall ? wall : "");
  engine::Input& input = GetEngine().GetInput();
  // Input is set after loading and before the first frame, so the hero moves, or stands still, for
  // the whole second.
  for (Key key : c.keys) input.SetKey(key, true);
  input.SetStickOverride(c.stick);
  RunFor(1.0f);
  const std::vector<nlohmann::json> states = Traced("enemy", "Guard", "state");
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.front(), "Patrolling");
  // A single traced state means that the guard went on patrolling, so the first state stands in
  // for the missing second.
  EXPECT_EQ(states.size() > 1 ? states[1] : states.front(), c.first);
  if (std::string(c.first) == "Chasing") {
    // The yard holds one guard, so entry 1 of the unfiltered trace is the same change as
    // states[1].
    EXPECT_EQ(Traced("enemy").at(1)["target"], "Hero");
  }
}

// The thresholds are chosen in pairs around each noise. With shift it is 0.5: not heard at 0.5,
// heard at 0.49. A stick pushed 0.3 is heard at 0.29 and not at 0.4, although the key held with it
// would be loud enough alone. A still hero makes 0, which is not above a threshold of 0.
INSTANTIATE_TEST_SUITE_P(
    Noise, Senses,
    ::testing::Values(
        SenseCase{"ShiftKeysAtTheThresholdAreNotHeard", {Key::LShift, Key::Right}, {}, 0.5f, kBehind, false, "Patrolling"},
        SenseCase{"ShiftKeysJustAboveTheThresholdAreHeard", {Key::LShift, Key::Right}, {}, 0.49f, kBehind, false, "Detection"},
        SenseCase{"KeysWithoutShiftAreLouder", {Key::Right}, {}, 0.99f, kBehind, false, "Detection"},
        SenseCase{"TheStickBeatsTheKeys", {Key::Right}, engine::Vec2{0.3f, 0.0f}, 0.4f, kBehind, false, "Patrolling"},
        SenseCase{"TheStickAboveTheThresholdIsHeard", {Key::Right}, engine::Vec2{0.3f, 0.0f}, 0.29f, kBehind, false,
                  "Detection"},
        SenseCase{"AStillHeroIsNeverHeard", {}, {}, 0.0f, kBehind, false, "Patrolling"},
        SenseCase{"OutsideTheRadiusNothingIsHeard", {Key::Right}, {}, 0.0f, kFarBehind, false, "Patrolling"},
        SenseCase{"BehindAWallInsideTheRadiusTheHeroIsHeard", {Key::Right}, {}, 0.4f, kAhead, true, "Detection"},
        SenseCase{"AHeroInPlainViewIsChased", {}, {}, 0.4f, kAhead, false, "Chasing"},
        SenseCase{"AHeroBehindAWallIsNotSeen", {}, {}, 0.4f, kAhead, true, "Patrolling"}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Timed states ------------------------------------------------------------------------------

TEST_F(Guards, DetectionLastsExactlyItsWait) {
  // Blind, so that the hero coming into view cannot cut the wait short with a chase.
  LoadYard(BlindGuard("Guard", kAt, kOnePoint, {{"_waitToResumePatrolling", 1.0}}));
  Run(5);
  game::Enemy& guard = GuardNamed("Guard");
  guard.ChangeState(guard.DetectionState());
  // Taken with no frame run since the change, so the difference below counts the frames the timer
  // had to add up.
  const std::uint64_t began = Frame();
  EXPECT_EQ(AgentOf(guard).Destination(), guard.GetTransform().Position()) << "it stops";
  EXPECT_TRUE(AnimatorOf(guard).GetBool(game::Animations::Detection));
  RunFor(3.0f);
  // Searching from the frame after the change passes over the patrol the guard was on before it.
  EXPECT_EQ(FrameOfState("Guard", "Patrolling", began + 1) - began, static_cast<std::uint64_t>(FramesUntilAbove(1.0f)));
}

TEST_F(Guards, AChaseWithNothingInViewEndsInDetectionAfterItsTimeToLoseTheTarget) {
  // The hero stands 8 m off so that reach cannot end the chase first: at speed 4 the guard covers
  // about 2 m in the half second.
  LoadYard(BlindGuard("Guard", kAt, kOnePoint, {{"_timeToFinishChasing", 0.5}}), {0, 0, -8});
  Run(5);
  game::Enemy& guard = GuardNamed("Guard");
  Chase(guard, Hero());
  const std::uint64_t began = Frame();
  EXPECT_EQ(Traced("enemy").back()["target"], "Hero");
  EXPECT_FLOAT_EQ(AgentOf(guard).Speed(), 4.0f);
  EXPECT_TRUE(AnimatorOf(guard).GetBool(game::Animations::Run));
  RunFor(2.0f);
  EXPECT_EQ(FrameOfState("Guard", "Detection", began + 1) - began, static_cast<std::uint64_t>(FramesUntilAbove(0.5f)));
}

TEST_F(Guards, AChaseOfTheHeroDropsToDetectionOnTheFrameItHidesWhileAChaseOfAPrisonerGoesOn) {
  LoadYard(Guard("Hunter", {-4, 0, 0}, {{-4, 0, 2}}) + "," + Guard("Warden", {8, 0, 8}, {{8, 0, 10}}), {0, 0, 0},
           R"({"template": "Zone", "name": "Zone", "position": [3, 0.5, 0]},
              {"name": "Prisoner", "position": [8, 0, -8]})");
  Run(5);
  Chase(GuardNamed("Hunter"), Hero());
  Chase(GuardNamed("Warden"), *harness_->Find("Prisoner"));
  // Drops what was traced so far, so the search for "Detection" below starts at this chase.
  ForgetTrace();
  GetEngine().GetInput().SetKey(engine::Key::Right, true);
  // Checked after each frame, so the loop stops on the very frame in which the hero becomes
  // hidden. The limit of 40 frames (0.8 s) keeps a hero that never hides from hanging the test.
  for (int i = 0; i < 40 && !Hero().GetComponent<game::PlayerDisguise>()->IsHiding(); ++i) Run(1);
  ASSERT_TRUE(Hero().GetComponent<game::PlayerDisguise>()->IsHiding());
  const std::uint64_t hidden = Frame();
  // The same frame, not the next: the hunter may not chase a hidden hero for even one frame more.
  EXPECT_EQ(FrameOfState("Hunter", "Detection"), hidden);
  Run(10);
  // The hero's hiding must not matter to a guard whose target is someone else.
  EXPECT_EQ(std::string(GuardNamed("Warden").StateName()), "Chasing");
}

TEST_F(Guards, WithinReachAChaseTurnsIntoAnAttackThatLastsAsLongAsTheStateTheGuardAttackedFrom) {
  // The post stands away from the hero and serves as the second target further down.
  LoadYard(Guard("Guard", kAt, kOnePoint), {0, 0, 3}, R"({"name": "Post", "position": [3, 0, -3]})");
  Run(5);
  game::Enemy& guard = GuardNamed("Guard");
  Chase(guard, Hero());
  // Three seconds at most; 3 m at speed 4 need less than one.
  for (int i = 0; i < 150 && guard.CurrentState() != guard.AttackState(); ++i) Run(1);
  const std::vector<nlohmann::json> states = Traced("enemy", "Guard", "state");
  ASSERT_GE(states.size(), 3u);
  // Just the last two states are compared: the hero stands in the guard's view, so it may have
  // begun a chase of its own before the one set here.
  EXPECT_EQ(std::vector<nlohmann::json>(states.end() - 2, states.end()),
            (std::vector<nlohmann::json>{"Chasing", "Attack"}));
  EXPECT_EQ(Traced("enemy").back()["target"], "Hero");
  EXPECT_EQ(guard.GetTargetToAttack(), &Hero());
  EXPECT_TRUE(AnimatorOf(guard).GetBool(game::Animations::Attack));
  EXPECT_EQ(AgentOf(guard).Destination(), guard.GetTransform().Position()) << "it stops where it is";

  // From the run (0.7 s) and from standing (2 s); the post's blow lands nowhere.
  engine::Object& post = *harness_->Find("Post");
  struct Case {
    const char* fromState;
    float length;
  };
  for (const Case c : {Case{"Run", 0.7f}, Case{"Idle", 2.0f}}) {
    SCOPED_TRACE(c.fromState);
    // Without a state, nothing of the guard's writes the animator's switches while the test sets
    // them by hand.
    guard.ChangeState(nullptr);
    engine::Animator& animator = AnimatorOf(guard);
    for (std::int32_t bool_ : {game::Animations::Attack, game::Animations::Run, game::Animations::Walk})
      animator.SetBool(bool_, false);
    // With the three switches off, the animator comes to rest in Idle; with Run on, in Run.
    animator.SetBool(game::Animations::Run, std::string(c.fromState) == "Run");
    // Gives the animator 0.4 s to finish its transition, since the length of the attack is taken
    // from the state it is in when the attack begins.
    Run(20);
    ASSERT_EQ(animator.CurrentStateName(), c.fromState);
    // The target goes in before the state is entered, or the attack would still be aimed at the
    // hero.
    guard.SetupTarget(&post);
    guard.ChangeState(guard.AttackState());
    const std::uint64_t began = Frame();
    RunFor(c.length + 0.5f);
    // The guard returns to its patrol when the attack is over, so the frames up to that patrol are
    // the attack's length. Counting from began + 1 also keeps the second round from finding the
    // patrol of the first.
    EXPECT_EQ(FrameOfState("Guard", "Patrolling", began + 1) - began, static_cast<std::uint64_t>(FramesUntilAbove(c.length)));
  }
}

// ---- The cone's colours ------------------------------------------------------------------------

// The yard's palettes are "Standard" and "Dim" (tests/fixtures/guards/data/Palettes.json): the
// cone wears the palette's colour and pattern of the guard's state, easing from one state's
// colour to the next over ConeTint::kDuration (the pattern changes at once), and a palette
// chosen in play repaints it at once, even half way through an ease.
TEST_F(Guards, TheConeWearsThePalettesColourOfTheGuardsStateEasingThereAndFollowsTheChoice) {
  LoadYard(BlindGuard("Guard", kAt, kOnePoint), {0, 0, -12});
  Run(2);
  game::Enemy& guard = GuardNamed("Guard");
  // Held by reference, so each check below reads the colour as it is at that moment.
  const engine::Material& cone = *harness_->Get<engine::MeshRenderer>("Enemies/Guard/Cone")->GetMaterial(0);
  const engine::Color patrolling{1, 1, 0, 128.0f / 255.0f};
  const engine::Color chasing{1, 0, 0, 0.2f};
  EXPECT_EQ(cone.GetColor(), patrolling) << "the first colour stands at once";
  EXPECT_EQ(cone.GetPattern(), engine::Material::Pattern::None);

  Chase(guard, Hero());
  EXPECT_EQ(cone.GetColor(), patrolling) << "no snap in the frame of the change";
  EXPECT_EQ(cone.GetPattern(), engine::Material::Pattern::Diagonal);
  // Frame by frame the green and the alpha fall towards the chase's, never past them, and
  // arrive exactly once the ease's time is over.
  const int frames = static_cast<int>(std::ceil(game::ConeTint::kDuration / kStep - 1e-4f));
  float green = patrolling.g;
  // One frame fewer than the ease lasts, as in the last one the colour arrives and is no longer
  // strictly between the two.
  for (int i = 0; i < frames - 1; ++i) {
    Run(1);
    SCOPED_TRACE(i);
    EXPECT_LT(cone.GetColor().g, green);
    EXPECT_GT(cone.GetColor().g, chasing.g);
    EXPECT_GT(cone.GetColor().a, chasing.a);
    green = cone.GetColor().g;
  }
  Run(1);
  EXPECT_EQ(cone.GetColor(), chasing);
  Run(5);
  EXPECT_EQ(cone.GetColor(), chasing) << "and stays";

  guard.ChangeState(guard.DetectionState());
  Run(2);
  // Makes sure the ease has left the chase's colour, so that the palette is really changed half
  // way.
  ASSERT_NE(cone.GetColor(), chasing);
  game::ColorPalette& palette = *GetEngine().GetSystem<game::ColorPalette>();
  palette.Choose(palette.Find("Dim"));
  const engine::Color dimDetection = palette.ConeColor(game::ConeState::Detection);
  EXPECT_EQ(cone.GetColor(), dimDetection) << "the palette chosen shows at once";
  // An ease still running would have moved the colour within these ten frames.
  Run(10);
  EXPECT_EQ(cone.GetColor(), dimDetection) << "the ease under way gave way to it";
  Chase(guard, Hero());
  RunFor(game::ConeTint::kDuration + 0.05f);
  // 0x33 / 255 is 0.2, so red tells this palette's chase from the 1.0 of the other.
  EXPECT_NEAR(cone.GetColor().r, 0x33 / 255.0f, 1e-4f) << "the chase's colour in the palette chosen";
  EXPECT_EQ(cone.GetPattern(), engine::Material::Pattern::Diagonal);
}

// ---- Feedback ----------------------------------------------------------------------------------

// The flash over a guard's body: every renderer but the cone's turns towards the flash colour,
// at full strength at once and gone after its time.
class Flashes : public Guards {
 protected:
  // The alpha of the flash colour is the strength of the flash: 0 leaves the body as it is.
  float FlashOn(const std::string& path) {
    return harness_->Get<engine::MeshRenderer>(path)->GetMaterial(0)->GetColor(engine::Material::kFlashColor).a;
  }
  // Frames until the guard's flash is over, at most `limit`.
  int FramesOfFlash(game::Enemy& guard, int limit) {
    int frames = 0;
    // A flash that does not end gives back `limit`, which the callers' upper bounds then refuse.
    while (guard.Flash().Running() && frames < limit) {
      Run(1);
      ++frames;
    }
    return frames;
  }
};

// A guard that sees the hero flashes and sounds once, in the frame its chase begins; the chase
// going on is no new sighting, and neither is a chase a camera's alarm sends it on; lost and
// seen again, it is.
TEST_F(Flashes, AGuardFlashesAndSoundsOnceAsItSpotsTheHeroAndNotForAChaseItIsSentOn) {
  LoadYard(Guard("Guard", kAt, {kAt}), kAhead);
  game::Enemy& guard = GuardNamed("Guard");
  // No chase is forced here: the guard has to spot the hero by itself. The state is checked before
  // each frame, so the loop leaves right after the frame in which the chase begins.
  for (int i = 0; i < 50 && std::string(guard.StateName()) != "Chasing"; ++i) Run(1);
  ASSERT_EQ(std::string(guard.StateName()), "Chasing");
  EXPECT_TRUE(guard.Flash().Running());
  EXPECT_GT(FlashOn("Enemies/Guard/Model/Torso"), 0.8f);
  EXPECT_EQ(FlashOn("Enemies/Guard/Cone"), 0.0f) << "the cone keeps its own colour";
  // Traced lets through lines that carry no "object" too, so another sound traced that way would
  // show up here and fail the comparison.
  EXPECT_EQ(Traced("sound", "spotted", "clip"), (std::vector<nlohmann::json>{"spotted"}));
  Run(5);
  EXPECT_LT(FlashOn("Enemies/Guard/Model/Torso"), 0.8f) << "fading";
  EXPECT_GT(FlashOn("Enemies/Guard/Model/Torso"), 0.0f);
  // 0.35 s is 17.5 frames, so 18; five have run already, which leaves 13 and one to spare.
  EXPECT_LE(FramesOfFlash(guard, 100), 14) << "over 0.35 s after it began";
  EXPECT_EQ(FlashOn("Enemies/Guard/Model/Torso"), 0.0f);
  RunFor(0.2f);
  EXPECT_EQ(std::string(guard.StateName()), "Chasing");
  EXPECT_FALSE(guard.Flash().Running()) << "the chase goes on: no new sighting";
  // Enters a new chase the way an alarm does, without a sighting.
  Chase(guard, Hero());
  EXPECT_FALSE(guard.Flash().Running()) << "as a camera's alarm sends it";
  EXPECT_EQ(Traced("sound", "spotted", "clip").size(), 1u);

  // The hero is still in view, so the guard finds it again by its own sight within a few frames.
  guard.ChangeState(guard.DetectionState());
  for (int i = 0; i < 10 && std::string(guard.StateName()) != "Chasing"; ++i) Run(1);
  EXPECT_GT(FlashOn("Enemies/Guard/Model/Torso"), 0.8f) << "lost and seen again";
  EXPECT_EQ(Traced("sound", "spotted", "clip").size(), 2u);
}

TEST_F(Flashes, AKilledGuardFlashesWhiteAndTheFlashEnds) {
  LoadYard(Guard("Guard", kAt, kOnePoint), {0, 0, -3});
  Run(5);
  game::Enemy& guard = GuardNamed("Guard");
  guard.Kill();
  // Read with no frame run since the kill, so the flash is at its full strength and can be
  // compared exactly.
  const engine::Color flash = harness_->Get<engine::MeshRenderer>("Enemies/Guard/Model/Torso")
                                  ->GetMaterial(0)
                                  ->GetColor(engine::Material::kFlashColor);
  EXPECT_EQ(flash, engine::Color::White());
  const int frames = FramesOfFlash(guard, 100);
  // Ten to fifteen frames are 0.2 to 0.3 s.
  EXPECT_GE(frames, 10) << "long enough to be seen";
  EXPECT_LE(frames, 15) << "a flash, not a colour";
  EXPECT_EQ(FlashOn("Enemies/Guard/Model/Torso"), 0.0f);
}

// ---- The level's end and the revive ------------------------------------------------------------

TEST_F(Guards, AGameOverHaltsEveryGuardAndARevivePatrolsEveryLivingOneFromItsFirstPoint) {
  LoadYard(Guard("Walker", kAt, {{0, 0, 3}, {3, 0, 3}, {3, 0, 0}}) + "," + Guard("Fallen", {-5, 0, 0}, {{-5, 0, 2}}));
  RunFor(3.0f);
  game::Enemy& walker = GuardNamed("Walker");
  ASSERT_GE(Traced("patrol", "Walker", "point").size(), 1u) << "on the way to a later point";
  game::Enemy& fallen = GuardNamed("Fallen");
  // Killed before the game is over, so that both the halt and the revive meet a guard that is
  // already down.
  fallen.Kill();

  game::GameManager::ChangeGameState(game::GameState::GameOver);
  for (game::Enemy* guard : {&walker, &fallen}) {
    SCOPED_TRACE(guard->GetObject().Name());
    // No frame has run since the change of state: the guards react within the call itself.
    EXPECT_EQ(guard->CurrentState(), nullptr);
    engine::Animator& animator = AnimatorOf(*guard);
    EXPECT_TRUE(animator.GetBool(game::Animations::Idle)) << "written also for a fallen guard";
    for (std::int32_t off : {game::Animations::Run, game::Animations::Detection, game::Animations::Walk})
      EXPECT_FALSE(animator.GetBool(off));
  }
  EXPECT_EQ(AgentOf(walker).Speed(), 0.0f);
  EXPECT_EQ(AgentOf(walker).Destination(), walker.GetTransform().Position());
  EXPECT_FALSE(AgentOf(fallen).EnabledSelf()) << "the fallen guard's agent is left alone";
  // A second to come to rest before the place is noted; the next second then shows that it does
  // not drift.
  RunFor(1.0f);
  const Vec3 halted = walker.GetTransform().Position();
  RunFor(1.0f);
  EXPECT_NEAR(glm::distance(walker.GetTransform().Position(), halted), 0.0f, 1e-3f);

  game::GameManager::ChangeGameState(game::GameState::Revive);
  EXPECT_EQ(std::string(walker.StateName()), "Patrolling");
  // The halt had set the speed to 0, so the patrol must set it again or the guard would stand
  // still with a destination.
  EXPECT_FLOAT_EQ(AgentOf(walker).Speed(), 2.0f);
  EXPECT_NEAR(glm::distance(AgentOf(walker).Destination(), Vec3{0, 0, 3}), 0.0f, 0.1f) << "from point 0";
  EXPECT_EQ(fallen.CurrentState(), nullptr) << "a fallen guard stays down";
  EXPECT_TRUE(fallen.IsDead());
}

TEST_F(Guards, ACompletedLevelStopsEveryGuard) {
  LoadYard(Guard("Guard", kAt, {{0, 0, 3}, {3, 0, 3}}));
  RunFor(1.0f);
  game::Enemy& guard = GuardNamed("Guard");
  // Attacking when the level ends, so that the Attack switch is on and the loop below shows it
  // being cleared.
  guard.ChangeState(guard.AttackState());
  game::GameManager::ChangeGameState(game::GameState::LevelCompleted);
  EXPECT_EQ(guard.CurrentState(), nullptr);
  EXPECT_EQ(AgentOf(guard).Speed(), 0.0f);
  engine::Animator& animator = AnimatorOf(guard);
  EXPECT_TRUE(animator.GetBool(game::Animations::Idle));
  for (std::int32_t off : {game::Animations::Run, game::Animations::Detection, game::Animations::Walk, game::Animations::Attack})
    EXPECT_FALSE(animator.GetBool(off));
  // The trace writes "none" when a guard is left without a state.
  EXPECT_EQ(Traced("enemy", "Guard", "state").back(), "none");
}

// ---- Death -------------------------------------------------------------------------------------

TEST_F(Guards, AKilledGuardFallsAsARagdollPushedAwayFromTheHeroInTheOrderOfItsDeath) {
  // The hero stands behind the guard, out of its view, so the guard is still on patrol when killed
  // and the push away from the hero points along +z.
  LoadYard(Guard("Guard", kAt, kOnePoint), {0, 0, -3});
  RunFor(0.5f);
  game::Enemy& guard = GuardNamed("Guard");
  engine::RigidBody& torso = *harness_->Get<engine::RigidBody>("Enemies/Guard/Model/Torso");
  EXPECT_TRUE(torso.IsKinematic()) << "the ragdoll waits inside the living guard";
  EXPECT_FALSE(torso.EnabledSelf());
  EXPECT_FALSE(harness_->Get<engine::Collider>("Enemies/Guard/Model/Head")->EnabledSelf());

  // The roster's last guard is gone before the ragdoll falls.
  bool ragdollHeldAtTheLastDeath = false;
  // The yard's one guard is also the roster's last, so this runs inside Kill() and notes whether
  // the torso was still held at that moment.
  engine::Subscription last = Roster().OnAllEnemiesDestroid.Subscribe([&] { ragdollHeldAtTheLastDeath = torso.IsKinematic(); });
  ForgetTrace();
  guard.Kill();
  // The flag starts false, so this also proves that the roster announced its last death.
  EXPECT_TRUE(ragdollHeldAtTheLastDeath);
  // The guard leaves its state first, then the roster counts it out, then the kill is told. "kill"
  // stands bare because its line has none of the fields that Journal adds.
  EXPECT_EQ(Journal({"enemy", "enemies", "kill"}), (Lines{"enemy none", "enemies 0", "kill"}));
  EXPECT_EQ(Traced("kill").at(0)["coins"], 3);
  EXPECT_TRUE(guard.IsDead());
  EXPECT_FALSE(harness_->Find("Enemies/Guard/Cone")->ActiveSelf()) << "the cone is gone";
  EXPECT_FALSE(AgentOf(guard).EnabledSelf());
  EXPECT_FALSE(AnimatorOf(guard).EnabledSelf());
  EXPECT_FALSE(harness_->Get<engine::Collider>("Enemies/Guard")->EnabledSelf()) << "no invisible body left standing";
  EXPECT_FALSE(harness_->Get<engine::BlobShadow>("Enemies/Guard")->EnabledSelf()) << "no shadow left standing";
  EXPECT_FALSE(harness_->Find("Enemies/Guard/Pointer/Arrow")->ActiveSelf()) << "its pointer is hidden";
  EXPECT_EQ(harness_->Get<engine::CameraShaker>("Yard/Camera")->Shakes().ActiveCount(), 1);
  EXPECT_FALSE(torso.IsKinematic());
  EXPECT_GT(torso.Velocity().z, 3.5f) << "pushed away from the hero, behind it";
  // Its coins, from the level's pool, thrown up and out from a unit above where it stood.
  std::vector<engine::RigidBody*> coins;
  // Coins in play are active objects at the scene's root; being active is what tells them from
  // those waiting in the pool.
  for (engine::Object* root : GetEngine().ActiveScene()->Roots())
    if (root->ActiveSelf() && root->GetComponent<game::Money>()) coins.push_back(root->GetComponent<engine::RigidBody>());
  ASSERT_EQ(coins.size(), 3u);
  for (const engine::RigidBody* coin : coins) {
    // No frame has run since the kill, so the coins are still at the point they are thrown from.
    EXPECT_NEAR(glm::distance(coin->GetTransform().Position(), guard.GetTransform().Position() + Vec3{0, 1, 0}), 0.0f, 1e-4f);
    const Vec3 v = coin->Velocity();
    // The limit holds for the length of the sideways speed as a whole, not for x and z each.
    EXPECT_LE(glm::length(engine::Vec2{v.x, v.z}), 2.0f + 1e-4f) << "at most _xzSpeed out";
    EXPECT_GE(v.y, 0.0f);
    EXPECT_LE(v.y, 4.0f) << "at most _ySpeed up";
  }

  // Time for the body to fall and for the physics to put it to sleep.
  RunFor(4.0f);
  const Vec3 head = harness_->Find("Enemies/Guard/Model/Head")->GetTransform().Position();
  EXPECT_LT(head.y, 0.6f) << "fallen";
  EXPECT_GT(head.z, 0.5f) << "away from the hero";
  EXPECT_TRUE(torso.IsSleeping()) << "settled";

  // Once down, the guard stays down.
  guard.Kill();
  // A second kill must not pay out or count the guard again.
  EXPECT_EQ(Traced("kill").size(), 1u);
  // The revive sends living guards back on patrol, so it is the one change of the game's state
  // that could wrongly raise a fallen one.
  game::GameManager::ChangeGameState(game::GameState::Revive);
  EXPECT_EQ(guard.CurrentState(), nullptr);
}

}  // namespace
