// Security cameras: the alarm's switch-off after the latest alarm (also when no guard heard it),
// the lock between a game over and the revive, the guards it sends after the hero whatever
// they were doing, the zone that only a hero entering it unhidden sets off, and content faults.
//
// The yard's camera (template Camera) alerts guards within 6 m and shows its alarm for 2 s.

#include "GuardFixture.h"
#include "game/enemies/CameraObject.h"
#include "game/flow/GameManager.h"
#include "game/player/Animations.h"

namespace {

using engine::Vec3;
using game::GameManager;
using game::GameState;
using Lines = std::vector<std::string>;

// A camera at `at`; zone: the overrides of its watched zone's box (a 1 m cube on the camera).
std::string CameraAt(Vec3 at, const std::string& zone = "{}") {
  return R"({"template": "Camera", "name": "Camera", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) +
         ", " + std::to_string(at.z) + R"(], "overrides": {"Zone": {"BoxCollider": )" + zone + "}}}";
}

class Cameras : public gametest::GuardFixture {
 protected:
  game::CameraObject& Camera() { return *harness_->Get<game::CameraObject>("Camera"); }
  bool Detected() { return harness_->Get<engine::Animator>("Camera/Model")->GetBool(game::Animations::Detected); }
  std::uint64_t Frame() { return GetEngine().GetTime().Frame(); }
  std::string StateOf(const std::string& guard) { return GuardNamed(guard).StateName(); }
  // The "guards" of each traced alarm.
  std::vector<int> Alarms() {
    std::vector<int> out;
    for (const nlohmann::json& alarm : Traced("alarm")) out.push_back(alarm["guards"]);
    return out;
  }
  void Walk(engine::Key key, bool down) { GetEngine().GetInput().SetKey(key, down); }
  bool Hiding() { return Hero().GetComponent<game::PlayerDisguise>()->IsHiding(); }
};

TEST_F(Cameras, TwoAlarmsOneSecondApartSwitchOffTwoSecondsAfterTheSecond) {
  LoadYard(Guard("Guard", {3, 0, 10}, {{3, 0, 12}}), {0, 0, -6}, CameraAt({0, 0, 10}));
  Run(1);
  Camera().TriggerAlarm();
  EXPECT_TRUE(Detected());
  RunFor(1.0f);
  Camera().TriggerAlarm();
  const std::uint64_t second = Frame();
  RunFor(1.9f);
  EXPECT_TRUE(Detected()) << "the first alarm's switch-off was called off by the second";
  EXPECT_TRUE(Traced("alarmOff").empty());
  RunFor(0.2f);
  EXPECT_FALSE(Detected());
  EXPECT_FALSE(Camera().AlarmOn());
  const std::vector<nlohmann::json> off = Traced("alarmOff");
  ASSERT_EQ(off.size(), 1u);
  EXPECT_EQ(off[0]["object"], "Camera");
  EXPECT_NEAR(static_cast<float>(off[0]["frame"].get<std::uint64_t>() - second) * kStep, 2.0f, 1.5f * kStep);
  EXPECT_EQ(Alarms(), (std::vector<int>{1, 1}));
  EXPECT_EQ(TraceLines("sound").size(), 2u) << "the alarm sounds with each alarm";
  EXPECT_NE(TraceLines("sound")[0].find("\"clip\":\"siren\""), std::string::npos);
}

TEST_F(Cameras, AnAlarmThatReachesNoLivingGuardSwitchesOffAllTheSame) {
  // One guard far out of reach, one fallen within it: nothing in the sphere is a living guard.
  LoadYard(Guard("Far", {20, 0, 0}, {{20, 0, 2}}) + "," + Guard("Fallen", {2, 0, 0}, {{2, 0, 2}}), {0, 0, -15},
           CameraAt({0, 0, 0}));
  Run(5);
  GuardNamed("Fallen").Kill();
  Camera().TriggerAlarm();
  EXPECT_TRUE(Detected());
  RunFor(2.1f);
  EXPECT_FALSE(Detected()) << "an alarm no guard heard does not show for the rest of the level";
  EXPECT_EQ(Traced("alarmOff").size(), 1u);
  EXPECT_EQ(Alarms(), (std::vector<int>{0}));
  EXPECT_EQ(StateOf("Far"), "Patrolling");
  EXPECT_EQ(GuardNamed("Fallen").CurrentState(), nullptr);
}

TEST_F(Cameras, AnAlarmDuringAGameOverDoesNothingAndWorksAgainAfterARevive) {
  LoadYard(Guard("Guard", {3, 0, 0}, {{3, 0, 2}}), {0, 0, -15}, CameraAt({0, 0, 0}));
  Run(5);
  // An alarm already on when the game is over still ends on time.
  Camera().TriggerAlarm();
  GameManager::ChangeGameState(GameState::GameOver);
  RunFor(2.1f);
  EXPECT_FALSE(Detected());
  ForgetTrace();

  Camera().TriggerAlarm();
  EXPECT_FALSE(Detected()) << "not even the animation";
  EXPECT_EQ(GuardNamed("Guard").CurrentState(), nullptr) << "the halted guard stays halted";
  RunFor(0.5f);
  EXPECT_TRUE(Traced("alarm").empty());
  EXPECT_TRUE(TraceLines("sound").empty());

  GameManager::ChangeGameState(GameState::Revive);
  Run(1);
  Camera().TriggerAlarm();
  EXPECT_TRUE(Detected());
  EXPECT_EQ(StateOf("Guard"), "Chasing");
  EXPECT_EQ(Alarms(), (std::vector<int>{1}));

  // A won level does not lock the camera.
  GameManager::ChangeGameState(GameState::LevelCompleted);
  ASSERT_EQ(GuardNamed("Guard").CurrentState(), nullptr);
  Camera().TriggerAlarm();
  EXPECT_EQ(StateOf("Guard"), "Chasing");
  EXPECT_EQ(Alarms(), (std::vector<int>{1, 1}));
}

TEST_F(Cameras, GuardsAttackingLookingAroundOrPatrollingAllChaseTheHeroAndTheDeadAndFarAreLeft) {
  LoadYard(Guard("Attacker", {3, 0, 0}, {{3, 0, 2}}) + "," + Guard("Looker", {-3, 0, 0}, {{-3, 0, 2}}) + "," +
               Guard("Walker", {0, 0, 3}, {{3, 0, 4}, {-3, 0, 4}}) + "," + Guard("Fallen", {0, 0, -3}, {{0, 0, -1}}) + "," +
               Guard("Far", {12, 0, 0}, {{12, 0, 2}}),
           {0, 0, -15}, CameraAt({0, 0, 0}) + R"(, {"name": "Post", "position": [4, 0, -1]})");
  Run(5);
  game::Enemy& attacker = GuardNamed("Attacker");
  attacker.SetupTarget(harness_->Find("Post"));
  attacker.ChangeState(attacker.AttackState());
  game::Enemy& looker = GuardNamed("Looker");
  looker.ChangeState(looker.DetectionState());
  GuardNamed("Fallen").Kill();
  ASSERT_EQ(StateOf("Attacker"), "Attack");
  ASSERT_EQ(StateOf("Looker"), "Detection");
  ForgetTrace();

  Camera().TriggerAlarm();
  EXPECT_EQ(Alarms(), (std::vector<int>{3}));
  for (const char* sent : {"Attacker", "Looker", "Walker"}) {
    SCOPED_TRACE(sent);
    EXPECT_EQ(StateOf(sent), "Chasing");
    EXPECT_EQ(Traced("enemy", sent, "target"), (std::vector<nlohmann::json>{"Hero"})) << "switched once, after the hero";
  }
  EXPECT_TRUE(GuardNamed("Fallen").IsDead());
  EXPECT_EQ(GuardNamed("Fallen").CurrentState(), nullptr);
  EXPECT_EQ(StateOf("Far"), "Patrolling");
  EXPECT_TRUE(Traced("enemy", "Far", "state").empty());
  EXPECT_TRUE(Traced("enemy", "Fallen", "state").empty());
}

TEST_F(Cameras, OnlyAHeroEnteringTheZoneUnhiddenSetsItOff) {
  // Walking right from x 0: into the colour zone (x 2.5 to 5.5) and hidden, into the camera's
  // zone (x 4 to 7) hidden, out of the colour zone unhidden but still in the camera's zone, and
  // out. Walking back left, it enters the camera's zone unhidden.
  LoadYard("", {0, 0, 0},
           CameraAt({5.5f, 0, 0}, R"({"_size": [3, 1, 1]})") + R"(, {"template": "Zone", "name": "Zone", "position": [4, 0.5, 0]})");
  Run(5);
  Walk(engine::Key::Right, true);
  bool hidInside = false;
  for (int i = 0; i < 400 && Hero().GetTransform().Position().x < 8.0f; ++i) {
    Run(1);
    const float x = Hero().GetTransform().Position().x;
    if (x > 4.5f && x < 5.0f) hidInside = hidInside || Hiding();
  }
  Walk(engine::Key::Right, false);
  ASSERT_GE(Hero().GetTransform().Position().x, 8.0f);
  EXPECT_TRUE(hidInside);
  EXPECT_TRUE(Traced("alarm").empty()) << "in hidden; out of hiding inside the zone is no entry";

  Walk(engine::Key::Left, true);
  for (int i = 0; i < 60 && Traced("alarm").empty(); ++i) Run(1);
  EXPECT_EQ(Alarms(), (std::vector<int>{0}));
  EXPECT_GT(Hero().GetTransform().Position().x, 6.5f) << "at the zone's edge";
  EXPECT_FALSE(Hiding());
  Run(20);
  Walk(engine::Key::Left, false);
  EXPECT_EQ(Alarms().size(), 1u) << "one alarm per entry";
}

struct FaultCase {
  const char* name;
  std::string objects;
  std::string message;
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class CameraContent : public Cameras, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(CameraContent, IsALoadErrorNamingObjectAndField) {
  Start();
  try {
    LoadYard("", {0, 0, -6}, GetParam().objects);
    FAIL() << "loaded";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CameraContent,
    ::testing::Values(
        FaultCase{"NoAnimator", R"({"name": "Bare", "components": [{"type": "CameraObject"}]})",
                  "Bare: CameraObject._animator: the camera needs an Animator on its object or below it"},
        FaultCase{"NegativeRadius",
                  R"({"template": "Camera", "name": "Camera", "overrides": {"": {"CameraObject": {"_alarmRadius": -1}}}})",
                  "Camera: CameraObject._alarmRadius: must be a distance of 0 or more"},
        FaultCase{"SolidZone", CameraAt({0, 0, 0}, R"({"_isTrigger": false})"),
                  "Camera/Zone: CameraDetection._zone: the watched zone needs a trigger collider"},
        FaultCase{"ZoneWithoutCamera",
                  R"({"name": "Zone", "components": [{"type": "BoxCollider", "_isTrigger": true}, {"type": "CameraDetection"}]})",
                  "Zone: CameraDetection._cameraObject: the watched zone must stand on or under a CameraObject"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
