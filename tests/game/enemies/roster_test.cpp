// The guards together and what they show: the roster's counts and pointers, the capture moment
// of an attack, the mark over a guard's head, and the patrol loop in the debug overlay.

#include "GuardFixture.h"
#include "engine/ui/UIImage.h"
#include "game/enemies/EnemyAnimations.h"
#include "game/enemies/EnemyImpressions.h"
#include "game/enemies/PatrolPointsVisualization.h"
#include "game/flow/GameManager.h"
#include "game/player/Animations.h"

namespace {

using engine::Vec3;
using Lines = std::vector<std::string>;

// Loads a small yard of guards as JSON, drives them by hand through kills, state changes and
// capture calls, and compares what comes out with exact lists. Evidence comes two ways: local
// vectors filled by the roster's events, and the trace, which the fixture reads back by event
// name. Handlers are subscribed after LoadYard, because the roster must exist, but before the
// first Run, because the opening count is announced there. Tests that judge an attack call
// ForgetTrace at the point from which lines should count.
class Roster : public gametest::GuardFixture {
 protected:
  // Three guards four units apart on x, each with one patrol point two units ahead. The commas
  // join them as elements of one JSON list, so the result goes straight into LoadYard.
  static std::string Three() {
    return Guard("A", {-4, 0, 0}, {{-4, 0, 2}}) + "," + Guard("B", {0, 0, 0}, {{0, 0, 2}}) + "," +
           Guard("C", {4, 0, 0}, {{4, 0, 2}});
  }

  // Forces the attack without waiting for the guard to notice anyone. The target is set before the
  // state changes, so it is already in place when the attack begins.
  void Attack(game::Enemy& guard, engine::Object& target) {
    guard.SetupTarget(&target);
    guard.ChangeState(guard.AttackState());
  }

  // Both lookups are dereferenced unchecked, so they suit only guards that carry a mark and its
  // image.
  game::EnemyImpressions& MarkOf(game::Enemy& guard) { return *guard.GetComponentInChildren<game::EnemyImpressions>(); }
  engine::UIImage& MarkImageOf(game::Enemy& guard) { return *guard.GetComponentInChildren<engine::UIImage>(true); }
};

// ---- The roster --------------------------------------------------------------------------------

TEST_F(Roster, CountsItsGuardsAtTheStartAndAfterEveryDeathAndTellsOfTheLast) {
  LoadYard(Three());
  std::vector<int> counts;
  int allGone = 0;
  engine::SubscriptionSet heard;
  // The qualifier is needed: inside these tests the bare name Roster means the test class, which
  // hides the fixture's method of the same name.
  heard.Add(GuardFixture::Roster().OnEnemyKilled.Subscribe([&](int left) { counts.push_back(left); }));
  heard.Add(GuardFixture::Roster().OnAllEnemiesDestroid.Subscribe([&] {
    ++allGone;
    // The -1 marks the last-guard event in the same list as the counts, so the comparison also
    // proves that it comes after the 0.
    counts.push_back(-1);
  }));
  Run(1);
  EXPECT_EQ(GuardFixture::Roster().Count(), 3);
  // The middle guard dies first, so the count cannot depend on the order in which the guards are
  // listed.
  for (const char* name : {"B", "A", "C"}) GuardNamed(name).Kill();
  EXPECT_EQ(counts, (std::vector<int>{3, 2, 1, 0, -1}));
  EXPECT_EQ(allGone, 1);
  // The trace holds the same four counts but no -1, which exists only in this test's list.
  EXPECT_EQ(Traced("enemies", "", "left"), (std::vector<nlohmann::json>{3, 2, 1, 0}));
}

TEST_F(Roster, ListsOnlyItsDirectChildren) {
  // Direct sits right under the roster, while Nested is one level deeper, inside the plain object
  // Squad.
  LoadYard(Guard("Direct", {-3, 0, 0}, {{-3, 0, 2}}) + R"(, {"name": "Squad", "children": [)" +
           Guard("Nested", {3, 0, 0}, {{3, 0, 2}}) + "]}");
  std::vector<int> counts;
  engine::Subscription heard = GuardFixture::Roster().OnEnemyKilled.Subscribe([&](int left) { counts.push_back(left); });
  Run(1);
  harness_->Get<game::Enemy>("Enemies/Squad/Nested")->Kill();
  // The first 1 is the opening count; the second shows that Nested's death is still announced,
  // with the number unchanged.
  EXPECT_EQ(counts, (std::vector<int>{1, 1})) << "a grandchild is not counted, and its death leaves the count";
  EXPECT_TRUE(harness_->Find("Enemies/Squad/Nested/Pointer/Arrow")->ActiveSelf() == false);
  GuardFixture::Roster().EnablePointers();
  EXPECT_FALSE(harness_->Find("Enemies/Squad/Nested/Pointer/Arrow")->ActiveSelf()) << "not pointed at";
}

TEST_F(Roster, ShowsAndHidesThePointersOfItsLivingGuards) {
  LoadYard(Three());
  Run(1);
  GuardNamed("A").Kill();
  // Hiding them all first gives a known start: an arrow seen up later was raised by
  // EnablePointers.
  GuardFixture::Roster().DisablePointers();
  for (const char* name : {"A", "B", "C"})
    EXPECT_FALSE(harness_->Find(std::string("Enemies/") + name + "/Pointer/Arrow")->ActiveSelf()) << name;
  GuardFixture::Roster().EnablePointers();
  EXPECT_FALSE(harness_->Find("Enemies/A/Pointer/Arrow")->ActiveSelf()) << "the dead stay unpointed";
  EXPECT_TRUE(harness_->Find("Enemies/B/Pointer/Arrow")->ActiveSelf());
  EXPECT_TRUE(harness_->Find("Enemies/C/Pointer/Arrow")->ActiveSelf());
}

TEST_F(Roster, AnEmptyRosterAnnouncesNoneAndNeverItsLastGuard) {
  LoadYard("");
  std::vector<int> counts;
  int allGone = 0;
  engine::SubscriptionSet heard;
  heard.Add(GuardFixture::Roster().OnEnemyKilled.Subscribe([&](int left) { counts.push_back(left); }));
  heard.Add(GuardFixture::Roster().OnAllEnemiesDestroid.Subscribe([&] { ++allGone; }));
  Run(3);
  // Three frames bring a single 0, so the opening count is not repeated, and reaching zero without
  // a death does not raise the last-guard event.
  EXPECT_EQ(counts, (std::vector<int>{0}));
  EXPECT_EQ(allGone, 0);
}

// ---- The capture -------------------------------------------------------------------------------

TEST_F(Roster, ACaughtHeroEndsTheLevelBeforeTheKickIsHeard) {
  LoadYard(Guard("Guard", {0, 0, 0}, {{0, 0, 2}}), {0, 0, 1});
  Run(3);
  // Drops the lines of the start-up frames, so the journal below begins with the attack.
  ForgetTrace();
  Attack(GuardNamed("Guard"), Hero());
  RunFor(1.0f);
  // The order is part of the check: the capture, then the state it causes, then the sound.
  EXPECT_EQ(Journal({"capture", "state", "sound"}), (Lines{"capture Hero", "state GameOver", "sound kick"}));
  EXPECT_FALSE(AnimatorOf(GuardNamed("Guard")).GetBool(game::Animations::Attack));
}

TEST_F(Roster, TwoGuardsCatchingTheHeroAtOnceEndTheLevelOnce) {
  // Each guard stands about 1.28 units from the hero (0.8 across, 1 ahead), so neither has an
  // advantage.
  LoadYard(Guard("Left", {-0.8f, 0, 0}, {{-0.8f, 0, 2}}) + "," + Guard("Right", {0.8f, 0, 0}, {{0.8f, 0, 2}}), {0, 0, 1});
  Run(3);
  ForgetTrace();
  Attack(GuardNamed("Left"), Hero());
  Attack(GuardNamed("Right"), Hero());
  RunFor(1.5f);
  EXPECT_EQ(Journal({"capture", "state"}), (Lines{"capture Hero", "state GameOver"}));
  // Sounds are counted apart from the journal: the second guard's blow must add no kick either.
  EXPECT_EQ(TraceLines("sound").size(), 1u);
}

TEST_F(Roster, ABlowThatComesOnceTheLevelIsOverLandsNowhere) {
  LoadYard(Guard("Guard", {0, 0, 0}, {{0, 0, 2}}), {0, 0, 1});
  Run(3);
  game::Enemy& guard = GuardNamed("Guard");
  Attack(guard, Hero());
  // Forgotten after the attack has begun but before the win, so the win's own state line is the
  // one line expected below.
  ForgetTrace();
  game::GameManager::ChangeGameState(game::GameState::LevelCompleted);
  // The clip's capture moment in the frame the level was won.
  guard.GetComponentInChildren<game::EnemyAnimations>()->Capture();
  EXPECT_EQ(Journal({"capture", "state", "sound"}), (Lines{"state LevelCompleted"}));
  EXPECT_FALSE(AnimatorOf(guard).GetBool(game::Animations::Attack)) << "the kick still ends";
}

TEST_F(Roster, ACaptureAfterTheKickerDiedLandsNowhere) {
  LoadYard(Guard("Guard", {0, 0, 0}, {{0, 0, 2}}), {0, 0, 1});
  Run(3);
  game::Enemy& guard = GuardNamed("Guard");
  Attack(guard, Hero());
  guard.Kill();
  // The death may write lines of its own; forgetting them here leaves just what the late capture
  // does.
  ForgetTrace();
  guard.GetComponentInChildren<game::EnemyAnimations>()->Capture();
  EXPECT_TRUE(TraceLines("capture").empty());
  EXPECT_TRUE(TraceLines("state").empty());
}

// ---- The mark ----------------------------------------------------------------------------------

TEST_F(Roster, TheMarkAsksOnDetectionAlarmsOnAChaseAndHidesItselfAfterItsTime) {
  // A blind guard with the hero ten units behind it changes state only when the test says so.
  LoadYard(BlindGuard("Guard", {0, 0, 0}, {{0, 0, 2}}), {0, 0, -10});
  Run(3);
  game::Enemy& guard = GuardNamed("Guard");
  EXPECT_EQ(MarkOf(guard).Shown(), game::EnemyImpressions::Mark::Hidden);

  guard.ChangeState(guard.DetectionState());
  Run(1);
  EXPECT_EQ(MarkOf(guard).Shown(), game::EnemyImpressions::Mark::Question);
  EXPECT_EQ(MarkImageOf(guard).GetColor(), (engine::Color{1, 1, 1, 1}));

  // The chasing state is built for its target first; ChasingState() then hands over that new
  // state.
  guard.CreateNewChasingState(Hero());
  guard.ChangeState(guard.ChasingState());
  Run(1);
  EXPECT_EQ(MarkOf(guard).Shown(), game::EnemyImpressions::Mark::Exclamation);
  EXPECT_EQ(MarkImageOf(guard).GetColor(), (engine::Color{1, 0, 0, 1}));
  // Half-way through the exclamation's second, a question mark; the first countdown hides it.
  RunFor(0.5f);
  guard.ChangeState(guard.DetectionState());
  Run(1);
  EXPECT_EQ(MarkOf(guard).Shown(), game::EnemyImpressions::Mark::Question);
  // This brings the time since the exclamation to about 1.1 seconds, past its one second, while
  // the question has stood for only about 0.6. A countdown restarted by the question would still
  // show it here.
  RunFor(0.6f);
  EXPECT_EQ(MarkOf(guard).Shown(), game::EnemyImpressions::Mark::Hidden);
  // The trace was never cleared, so the list also shows that the hidden mark at the start writes
  // no line and that one mark replaces another without hiding between them.
  EXPECT_EQ(Traced("mark", "Guard", "mark"),
            (std::vector<nlohmann::json>{"question", "exclamation", "question", "hidden"}));

  // Turned to the screen whichever way the guard looks.
  guard.GetTransform().SetRotation(engine::FromYaw(130.0f));
  Run(1);
  const engine::Vec3 camera = harness_->Find("Yard/Camera")->GetTransform().Forward();
  // For unit vectors 0.9999 allows less than one degree between the mark's direction and the
  // camera's.
  EXPECT_GT(glm::dot(harness_->Find("Enemies/Guard/Mark")->GetTransform().Forward(), camera), 0.9999f);
}

// ---- The patrol loop in the debug overlay ------------------------------------------------------

TEST_F(Roster, ThePatrolLoopIsDrawnFromPointToPointAndBackToTheFirst) {
  LoadYard(Guard("Guard", {0, 0, 0}, {{0, 0, 3}, {3, 0, 3}, {3, 0, 0}}));
  Run(1);
  engine::Object& points = *harness_->Find("Points");
  auto& loop = points.AddComponent<game::PatrolPointsVisualization>();
  engine::DebugGeometry lines;
  loop.DrawLoop(lines);
  // Three sides plus two strokes for each of the three crosses: 3 + 3 * 2 = 9.
  ASSERT_EQ(lines.lines.size(), 9u) << "three sides and a cross at each point";
  std::vector<std::pair<Vec3, Vec3>> sides;
  // Length tells sides from crosses: the sides measure 3, 3 and about 4.24, and the strokes of a
  // cross are no longer than 1.
  for (const auto& line : lines.lines)
    if (glm::distance(line.a, line.b) > 1.0f) sides.emplace_back(line.a, line.b);
  const Vec3 lift{0, 0.05f, 0};
  // Order and direction count here, and the last pair is the closing side, from the third point
  // back to the first.
  EXPECT_EQ(sides, (std::vector<std::pair<Vec3, Vec3>>{{Vec3{0, 0, 3} + lift, Vec3{3, 0, 3} + lift},
                                                       {Vec3{3, 0, 3} + lift, Vec3{3, 0, 0} + lift},
                                                       {Vec3{3, 0, 0} + lift, Vec3{0, 0, 3} + lift}}));
}

}  // namespace
