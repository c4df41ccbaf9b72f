// The exit and the level's objective: a wall across the room with the exit's gateway in it, 4 m
// ahead of the hero, in rooms built from the game's own templates.

#include "../LevelFixture.h"
#include "engine/anim/Animator.h"
#include "engine/scene/LoadError.h"
#include "game/enemies/EnemiesContainer.h"
#include "game/flow/GameManager.h"
#include "game/level/CarAnimation.h"
#include "game/level/Exit.h"
#include "game/level/PrisonersContainer.h"
#include "game/player/Animations.h"

namespace {

using engine::Key;
using Names = std::vector<std::string>;

// Loads a level with one of three objectives, then raises the containers' events or walks the
// hero, and follows the result through the gates, the game state and the car. The objective
// decides which event the exit answers: the prisoner count, the last guard's end, or none when it
// starts open. Opening sets the gate animator's flag and, except at the start, plays a sound; a
// touch on the open exit then completes the level and sends the car off. The trace helpers read
// the whole run, so expected lists include what was traced while loading.
class ExitFixture : public gametest::LevelFixture {
 protected:
  // The objective is pasted into the scene text as the exit's _exitState, so it must be a valid
  // value of that field. The wall halves, 8 wide and centred on x = -6 and 6, leave -2 to 2 for
  // the gateway. Extra objects in "more" follow the last one directly and must begin with a comma.
  void LoadExit(const char* objective, const std::string& more = {}) {
    LoadLevel(std::string(R"({"template": "Exit", "name": "Exit", "position": [0, 0, 4],
                              "overrides": {"Way Out": {"Exit": {"_exitState": ")") + objective + R"("}}}},
                 {"name": "Wall West", "layer": "Obstacles", "position": [-6, 1.25, 4], "scale": [8, 2.5, 0.5],
                  "components": [{"type": "BoxCollider"}]},
                 {"name": "Wall East", "layer": "Obstacles", "position": [6, 1.25, 4], "scale": [8, 2.5, 0.5],
                  "components": [{"type": "BoxCollider"}]})" + more,
              engine::Vec3{0.0f}, {}, std::string(objective) == "Prisoners" ? kCagedPrisoners : "");
  }

  // A prisoners' level has its prisoners caged far behind the hero, out of its way.
  static constexpr const char* kCagedPrisoners = R"("PrisonersContainer": [
      {"template": "Prisoner", "name": "Prisoner 1", "position": [-20, 0, -20]},
      {"template": "Prisoner", "name": "Prisoner 2", "position": [-16, 0, -20]},
      {"template": "Prisoner", "name": "Prisoner 3", "position": [-12, 0, -20]}])";

  game::Exit& TheExit() { return *harness_->Get<game::Exit>("Exit/Way Out"); }
  engine::Animator& Gates() { return *harness_->Get<engine::Animator>("Exit/Gates"); }
  game::CarAnimation& Car() { return *harness_->Get<game::CarAnimation>("Exit/Car"); }
  // The "open" flag of every exit line traced, in order.
  std::vector<bool> GatesTraced() {
    std::vector<bool> open;
    for (const std::string& line : TraceLines("exit")) open.push_back(nlohmann::json::parse(line)["open"]);
    return open;
  }
  std::vector<std::string> Sounds() { return Traced("sound", "clip"); }
  std::vector<std::string> States() { return Traced("state", "state"); }
};

struct StartCase {
  // Serves as the _exitState value, the expected trace text and the test's name, so it may hold
  // only letters and digits.
  const char* objective;
  bool open;
};

class ExitStart : public ExitFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ExitStart, OnlyAnOpenLevelStartsWithOpenGatesAndNoneWithTheObjectivesSound) {
  const StartCase& c = GetParam();
  LoadExit(c.objective);
  // Gives the gates time to finish swinging, since the state name and the angle below are those of
  // a gate at rest.
  Run(90);
  EXPECT_EQ(TheExit().IsOpen(), c.open);
  EXPECT_EQ(Gates().GetBool(game::Animations::Open), c.open);
  EXPECT_EQ(Gates().CurrentStateName(), c.open ? "Open" : "Closed");
  // The exit traces its state once at the start, closed or open, so each list of gate changes in
  // these tests begins with that entry.
  EXPECT_EQ(GatesTraced(), std::vector<bool>{c.open});
  EXPECT_EQ(nlohmann::json::parse(TraceLines("exit").at(0))["objective"], c.objective);
  EXPECT_TRUE(Sounds().empty()) << Sounds().front();
  const engine::Transform& left = harness_->Find("Exit/Gates/Left")->GetTransform();
  // The angle is taken from the leaf's local rotation, so it is measured against the gate's own
  // frame: 0 is shut and -95 degrees is swung open.
  EXPECT_NEAR(engine::YawOf(left.LocalRotation() * engine::kForward), c.open ? -95.0f : 0.0f, 1e-3f)
      << "an open gate has swung out about its post";
}

INSTANTIATE_TEST_SUITE_P(Objectives, ExitStart,
                         ::testing::Values(StartCase{"Open", true}, StartCase{"Prisoners", false},
                                           StartCase{"Enemies", false}),
                         [](const auto& p) { return std::string(p.param.objective); });

TEST_F(ExitFixture, InAPrisonerLevelTheLastRescueOpensTheGatesARecaptureShutsThemAndANewRescueOpensThemAgain) {
  LoadExit("Prisoners");
  auto& prisoners = *harness_->Get<game::PrisonersContainer>("Services/PrisonersContainer");
  // The counts are raised on the event itself while the prisoners stay in their cages, so only the
  // exit's answer is tested. Any count above 0 must leave the gates shut.
  for (const int left : {3, 2, 1}) prisoners.OnPrisonersAmountChanged.Raise(left);
  EXPECT_FALSE(TheExit().IsOpen());
  prisoners.OnPrisonersAmountChanged.Raise(0);
  EXPECT_TRUE(TheExit().IsOpen());
  EXPECT_EQ(Sounds(), Names{"objectives"});
  prisoners.OnPrisonersAmountChanged.Raise(1);
  EXPECT_FALSE(TheExit().IsOpen()) << "a re-capture shuts the gates";
  EXPECT_FALSE(Gates().GetBool(game::Animations::Open));
  prisoners.OnPrisonersAmountChanged.Raise(0);
  EXPECT_TRUE(TheExit().IsOpen());
  prisoners.OnPrisonersAmountChanged.Raise(0);
  EXPECT_EQ(Sounds(), (Names{"objectives", "objectives"})) << "each opening sounds once, a repeated count not again";
  // Only changes are traced: the start, the first 0, the recapture at 1 and the second 0. The
  // counts 3, 2 and 1 and the repeated 0 add no line.
  EXPECT_EQ(GatesTraced(), (std::vector<bool>{false, true, false, true}));
}

TEST_F(ExitFixture, InAGuardLevelTheLastKillOpensTheGatesForGood) {
  LoadExit("Enemies");
  auto& guards = *harness_->Get<game::EnemiesContainer>("Services/EnemiesContainer");
  auto& prisoners = *harness_->Get<game::PrisonersContainer>("Services/PrisonersContainer");
  // In a prisoners' level this count would open the gates.
  prisoners.OnPrisonersAmountChanged.Raise(0);
  EXPECT_FALSE(TheExit().IsOpen()) << "prisoners are not this level's objective";
  guards.OnAllEnemiesDestroid.Raise();
  EXPECT_TRUE(TheExit().IsOpen());
  guards.OnAllEnemiesDestroid.Raise();
  // A count of 1 would shut the gates in a prisoners' level; here they must stay open, and the
  // second guard event must not sound again.
  prisoners.OnPrisonersAmountChanged.Raise(1);
  EXPECT_TRUE(TheExit().IsOpen());
  EXPECT_EQ(Sounds(), Names{"objectives"});
}

TEST_F(ExitFixture, ATouchOnAClosedGateDoesNothing) {
  LoadExit("Enemies");
  Walk(Key::Up, 180);
  EXPECT_LT(Hero().GetTransform().Position().z, 4.0f) << "the gates keep the hero out";
  // The list may be empty, and back() on an empty vector is undefined, so emptiness is tested
  // first.
  EXPECT_TRUE(States().empty() || States().back() != "LevelCompleted");
  EXPECT_FALSE(Car().IsLeaving());
  EXPECT_TRUE(TraceLines("car").empty());
}

TEST_F(ExitFixture, TouchingTheExitCompletesTheLevelOnceAndTheCarDrivesOff) {
  LoadExit("Open");
  // Lets the gates swing out of the way before the hero walks into the gateway.
  Run(60);
  Walk(Key::Up, 70);
  EXPECT_EQ(States(), (Names{"Preporations", "GameStarted", "LevelCompleted"}));
  EXPECT_TRUE(Car().IsLeaving());
  EXPECT_EQ(Traced("car", "object"), Names{"Car"});
  EXPECT_TRUE(harness_->Get<engine::Animator>("Exit/Car")->EnabledSelf());

  // A second touch made by a direct call, so it does not depend on where the hero stands by now.
  TheExit().Interact();
  Run(240);
  EXPECT_EQ(States(), (Names{"Preporations", "GameStarted", "LevelCompleted"})) << "the level is won once";
  EXPECT_EQ(TraceLines("car").size(), 1u) << "the car drives off once";
}

TEST_F(ExitFixture, ATouchAfterACaptureNeitherWinsNorStartsTheCar) {
  LoadExit("Open");
  game::GameManager::ChangeGameState(game::GameState::GameOver);
  TheExit().Interact();
  Run(10);
  // GameStarted is absent because the capture is forced straight after loading, before the hero
  // has walked.
  EXPECT_EQ(States(), (Names{"Preporations", "GameOver"}));
  EXPECT_FALSE(Car().IsLeaving());
}

TEST_F(ExitFixture, AnExitWithoutItsGatesIsALoadError) {
  try {
    LoadLevel(R"({"template": "Exit", "name": "Exit", "overrides": {"Way Out": {"Exit": {"_exitOpenAnimator": null}}}})");
    // Reached only if the load succeeds. FAIL returns from the test rather than throwing, so the
    // handler below does not catch it.
    FAIL() << "expected a load error";
  } catch (const engine::LoadError& e) {
    // The message names the object's path, then the component and field, then the reason, so a
    // level's maker can find the entry.
    EXPECT_NE(std::string(e.what()).find("Exit/Way Out: Exit._exitOpenAnimator: names no animator for the exit gates"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
