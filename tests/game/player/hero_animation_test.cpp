// The hero's animation and footsteps: the animator's speed, stance, hugging and crawling from the
// hero's situation, the attacks and the shot that lands on its frame, capture and revival, the
// footsteps' volume and silence, and the dust under the hero. The room's hero crouches at 0.4
// and crawls at 0.8 of its speed; its controller has the shipped attack clips.

#include <cmath>

#include "../ArmedHeroFixture.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/GameManager.h"
#include "game/player/Animations.h"

namespace {

using engine::Key;
using engine::Vec2;
using game::Animations;
using game::GameManager;
using game::GameState;
using game::WeaponType;
using gametest::GuardAt;
using gametest::WeaponAt;

// The length of a diagonal of two full inputs of 1 each.
constexpr float kRoot2 = 1.41421356f;

// Sets up the hero's input, cover and weapons, and reads the result from the animator's parameters
// and state and from the traced sounds. Parameters and states do not change together: a flag can
// be set a few frames before its state is reached, which is why several tests check the flags
// first and run on before they ask for the state.
class HeroAnimation : public gametest::ArmedHeroFixture {
 protected:
  float Float(std::int32_t id) { return Animator().GetFloat(id); }
  bool Bool(std::int32_t id) { return Animator().GetBool(id); }
  std::string State() { return std::string(Animator().CurrentStateName()); }
  // The clips played, footsteps left out.
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    for (const std::string& clip : Traced("sound", "clip"))
      if (clip != "step") out.push_back(clip);
    return out;
  }
  // The volume of each traced footstep.
  std::vector<float> Steps() {
    std::vector<float> out;
    for (const std::string& line : TraceLines("sound")) {
      const auto j = nlohmann::json::parse(line);
      // Footsteps are picked by the traced object here, while Sounds leaves them out by the clip.
      if (j["object"] == "step") out.push_back(j["volume"].get<float>());
    }
    return out;
  }
};

struct InputCase {
  const char* name;
  std::vector<Key> keys;
  std::optional<Vec2> stick;
  float speed;  // the animator's Speed
  float step;   // the volume of a footstep
};

// Runs each input for one frame and compares two results of it: the speed given to the animator
// and the volume of a footstep taken at that moment.
class Inputs : public HeroAnimation, public ::testing::WithParamInterface<InputCase> {};

TEST_P(Inputs, GiveTheAnimatorsSpeedAndTheFootstepsVolume) {
  const InputCase& c = GetParam();
  LoadRoom();
  for (Key key : c.keys) Press(key);
  Stick(c.stick);
  Run(1);
  EXPECT_NEAR(Float(Animations::Speed), c.speed, 1e-5f);
  ForgetTrace();
  // With parentheses this is the fixture's accessor to the hero's component, while "Animations::"
  // before a parameter names the class, because a name in front of "::" is never looked up as a
  // function. Calling the step directly gives exactly one, without waiting for the stride to reach
  // it.
  Animations().PerformStep();
  ASSERT_EQ(Steps().size(), 1u);
  EXPECT_NEAR(Steps().front(), c.step, 1e-5f);
}

// While the hero moves, the step is as loud as its speed: two keys are cut from about 1.41 to 1,
// and Shift scales a full push to 0.4. At rest the speed is 0 but the step is not silent; it plays
// at 1, or at 0.4 with Shift held.
INSTANTIATE_TEST_SUITE_P(
    Hero, Inputs,
    ::testing::Values(InputCase{"StandingStillStepsAtFullVolume", {}, {}, 0.0f, 1.0f},
                      InputCase{"OneKey", {Key::Right}, {}, 1.0f, 1.0f},
                      InputCase{"TwoKeysAreClampedToOne", {Key::Up, Key::D}, {}, 1.0f, 1.0f},
                      InputCase{"HalfPushedStick", {}, Vec2{0.0f, 0.5f}, 0.5f, 0.5f},
                      InputCase{"ShiftWithTheStickFullyPushed", {Key::LShift}, Vec2{1.0f, 0.0f}, 0.4f, 0.4f},
                      InputCase{"ShiftWithAKey", {Key::LShift, Key::W}, {}, 0.4f, 0.4f},
                      InputCase{"ShiftAloneStepsAtTheCrouchVolume", {Key::LShift}, {}, 0.0f, 0.4f}),
    [](const auto& p) { return std::string(p.param.name); });

// A wide bush to the left: the hero runs into it and through it, and back out.
TEST_F(HeroAnimation, RunningStepsTwiceAStrideAndGoesQuietInCoverAndAfterTheLevelEnds) {
  // The bush covers x -16 to -8, so the first second is run in the open and the steps can be
  // counted before the hero goes in.
  LoadRoom(R"({"template": "HidingSpot", "name": "Spot", "position": [-12, 1, 0], "scale": [8, 2, 8]})");
  Press(Key::Left);
  Run(50);
  EXPECT_EQ(Steps().size(), 2u) << "a step each half second of the one-second stride";
  Run(30);
  ASSERT_TRUE(Disguise().IsHiding()) << "in the bush";
  ForgetTrace();
  Run(50);
  // Checked again after the run, because the hero keeps moving and the silence proves something
  // only if it was in the bush throughout.
  ASSERT_TRUE(Disguise().IsHiding());
  EXPECT_TRUE(Steps().empty()) << "silent while hiding";
  Release(Key::Left);
  Press(Key::Right);
  Run(90);
  // The hero must be out of the bush first, or the silence after the level ends could be put down
  // to the cover.
  ASSERT_FALSE(Disguise().IsHiding());
  GameManager::ChangeGameState(GameState::LevelCompleted);
  ForgetTrace();
  // 100 frames are two seconds, in which a hero running on would take about four steps.
  Run(100);
  EXPECT_TRUE(Steps().empty()) << "silent after the level ends";
  EXPECT_EQ(Float(Animations::Speed), 0.0f) << "with the key still held";
}

TEST_F(HeroAnimation, AHidingSpotPlaysTheHideAndLeaveSounds) {
  LoadRoom(R"({"template": "HidingSpot", "name": "Spot", "position": [2.5, 1, 0], "scale": [2, 2, 2]})");
  Press(Key::Right);
  Run(30);
  Release(Key::Right);
  ASSERT_TRUE(Disguise().IsHiding());
  Press(Key::Left);
  Run(40);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"hide", "unhide"}));
}

// No weapon stands for an empty hand, and the two flags are the animator's stances expected for
// the case.
struct StanceCase {
  const char* name;
  std::optional<WeaponType> equiped;
  bool rifle;
  bool pistol;
};

class Stances : public HeroAnimation, public ::testing::WithParamInterface<StanceCase> {};

TEST_P(Stances, FollowTheWeaponInHand) {
  const StanceCase& c = GetParam();
  LoadRoom(WeaponAt("Knife", "Knife", -10, -10) + "," + WeaponAt("Pistol", "Pistol", -12, -10) + "," +
           WeaponAt("Rifle", "Rifle", -14, -10));
  for (const char* weapon : {"Knife", "Pistol", "Rifle"}) PickUp(weapon);
  Weapons().Equip(c.equiped.value_or(WeaponType::Knife));
  // The empty-hand case has taken the knife just above and equips the same weapon a second time;
  // neither stance may be set after that.
  if (!c.equiped) Weapons().Equip(WeaponType::Knife);
  EXPECT_EQ(Bool(Animations::Rifle), c.rifle);
  EXPECT_EQ(Bool(Animations::Pistol), c.pistol);
}

// The knife has no stance flag here, so it expects the same two values as the empty hand.
INSTANTIATE_TEST_SUITE_P(Hero, Stances,
                         ::testing::Values(StanceCase{"EmptyHand", std::nullopt, false, false},
                                           StanceCase{"Knife", WeaponType::Knife, false, false},
                                           StanceCase{"Pistol", WeaponType::Pistol, false, true},
                                           StanceCase{"Rifle", WeaponType::Rifle, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(HeroAnimation, CrawlingWithARifleDropsTheStanceAndLeavingTheZoneRestoresIt) {
  // The rifle lies well away from the hero's path, and the zone covers x 2.5 to 5.5.
  LoadRoom(WeaponAt("Rifle", "Rifle", -10, -10) + "," +
           R"({"template": "ColorZone", "name": "Zone", "position": [4, 0.5, 0], "scale": [3, 1, 3]})");
  PickUp("Rifle");
  ASSERT_TRUE(Bool(Animations::Rifle));
  Press(Key::Right);
  Run(25);
  ASSERT_TRUE(Disguise().IsHiding());
  EXPECT_TRUE(Bool(Animations::Crawl));
  EXPECT_FALSE(Bool(Animations::Rifle));
  EXPECT_FALSE(Bool(Animations::Pistol));
  // The flags are already set; the animator gets five more frames to move into the crawl.
  Run(5);
  EXPECT_EQ(State(), "Crawl");
  // The key gives a full input of 1, and 1 times 0.8 is the rate of the crawl.
  EXPECT_NEAR(Float(Animations::Multiplier), 0.8f, 1e-5f) << "full speed times the crawling factor";
  Run(90);
  ASSERT_FALSE(Disguise().IsHiding());
  EXPECT_FALSE(Bool(Animations::Crawl));
  // The rifle was never put away, so its stance must come back without equipping it again.
  EXPECT_TRUE(Bool(Animations::Rifle));
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"pickup", "hide", "unhide"}));
}

// Across a zone the body moves freely, so its velocity is the input's: along the diagonal the
// two keys give an input of the square root of two, which Direction keeps.
TEST_F(HeroAnimation, InCoverTwoKeysGiveADirectionBeyondOne) {
  // The zone reaches 6 to each side of its centre, which keeps the hero inside it for the whole
  // test.
  LoadRoom(R"({"template": "ColorZone", "name": "Zone", "position": [0, 0.5, 0], "scale": [12, 1, 12]})");
  Press(Key::Right);
  Press(Key::Up);
  Run(5);
  ASSERT_TRUE(Disguise().IsHiding());
  EXPECT_NEAR(Float(Animations::Direction), kRoot2, 1e-4f);
  // The same two keys give a speed cut to 1 while the direction keeps its 1.41, so the two values
  // must not be taken for each other.
  EXPECT_NEAR(Float(Animations::Speed), 1.0f, 1e-5f);
  Release(Key::Right);
  Release(Key::Up);
  Run(2);
  EXPECT_EQ(Float(Animations::Multiplier), 0.0f) << "a crawl at rest holds still";
}

TEST_F(HeroAnimation, HuggingAWallPlaysTheHugAndLeavingItTheStanceAgain) {
  LoadRoom(WeaponAt("Pistol", "Pistol", -10, -10) + "," +
           R"({"template": "ColorWall", "name": "Wall", "position": [1.5, 1, 0]})");
  PickUp("Pistol");
  Press(Key::Right);
  Run(10);
  ASSERT_TRUE(Disguise().IsHiding());
  EXPECT_TRUE(Bool(Animations::Hide));
  EXPECT_FALSE(Bool(Animations::Pistol));
  // The flag comes with the contact, and the state follows a moment later.
  Run(2);
  EXPECT_EQ(State(), "Hug");
  Release(Key::Right);
  Press(Key::Left);
  Run(10);
  EXPECT_FALSE(Bool(Animations::Hide));
  EXPECT_TRUE(Bool(Animations::Pistol));
}

TEST_F(HeroAnimation, AttackClipsAreTheWeaponsCooldownsByName) {
  LoadRoom();
  EXPECT_NEAR(Animations().GetAnimationTime(WeaponType::Knife), 0.6f, 1e-6f);
  EXPECT_NEAR(Animations().GetAnimationTime(WeaponType::Pistol), 0.8f, 1e-6f);
  EXPECT_NEAR(Animations().GetAnimationTime(WeaponType::Rifle), 1.0f, 1e-6f);
  // The number 7 is none of the three weapons above, and the answer is 0 instead of an error.
  EXPECT_EQ(Animations().GetAnimationTime(static_cast<WeaponType>(7)), 0.0f);
}

// A knife strikes with its sound at once and leaves the shot to play as it was: a later Shoot
// frame plays the last gun's sound, and a guard already dead is not killed again.
TEST_F(HeroAnimation, AKnifeSoundsAtOnceAndAShotLandsOnlyOnALivingTarget) {
  // The pistol has a single use, so one shot empties it and makes room for the knife. The guards
  // stand on either side, the second one nearer.
  LoadRoom(WeaponAt("Pistol", "Pistol", -10, -10, R"({"_useAmount": 1})") + "," + WeaponAt("Knife", "Knife", -12, -10) + "," +
           GuardAt("First", 2.5f, 0) + "," + GuardAt("Second", -1.5f, 0));
  game::Enemy& first = Arm("First");
  game::Enemy& second = Arm("Second");
  PickUp("Pistol");
  Run(1);
  EXPECT_EQ(State(), "PistolShot");
  // The shot has started but not landed. Killing the guard now makes the target dead by the time
  // the shot's frame comes.
  first.Kill();
  Run(20);
  // The shot is traced even though it kills nobody, so the number of shots and the number of kills
  // have to be checked apart.
  ASSERT_EQ(TraceLines("shot").size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(TraceLines("shot").front())["killed"], false) << "killed meanwhile";
  EXPECT_EQ(TraceLines("kill").size(), 1u) << "its coins and its count come once";
  PickUp("Knife");
  // Forgets the pistol's shot but not its case, which falls later and so opens the next list of
  // sounds.
  ForgetTrace();
  Run(20);
  ASSERT_EQ(Weapons().EquipedWeapon(), &WeaponNamed("Knife")) << "the emptied pistol made way";
  EXPECT_TRUE(second.IsDead());
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"shell", "knife"})) << "the pistol's case, then the knife at once";
  // Stands in for a late Shoot frame. It takes the current target, the second guard, but the sound
  // of the last gun, since the knife left that unchanged; the guard is dead already and so is not
  // killed again.
  Animations().Shoot();
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"shell", "knife", "pistol"})) << "the last gun's shot";
  EXPECT_EQ(nlohmann::json::parse(TraceLines("shot").back())["target"], "Second");
  EXPECT_EQ(nlohmann::json::parse(TraceLines("shot").back())["killed"], false);
}

TEST_F(HeroAnimation, AShotWhoseTargetIsGonePlaysNothingAndKillsNothing) {
  LoadRoom(WeaponAt("Pistol", "Pistol", -10, -10) + "," + GuardAt("Guard", 2.5f, 0));
  Arm("Guard");
  PickUp("Pistol");
  // One frame starts the attack while the guard still exists; it is destroyed before the shot
  // lands.
  Run(1);
  harness_->Find("Guard")->Destroy();
  ForgetTrace();
  Run(30);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"shell"})) << "no shot, only the case after it";
  // The shot is still traced once, with a null target, so whatever reads the trace has to allow
  // for a shot without one.
  ASSERT_EQ(TraceLines("shot").size(), 1u);
  const auto shot = nlohmann::json::parse(TraceLines("shot").front());
  EXPECT_TRUE(shot["target"].is_null());
  EXPECT_EQ(shot["killed"], false);
}

// A second capture while the hero lies dead leaves its trigger untaken; the revive clears it,
// so the revived hero stays on its feet.
TEST_F(HeroAnimation, ARevivedHeroGetsUpAndStaysUp) {
  LoadRoom();
  GameManager::ChangeGameState(GameState::GameOver);
  Run(5);
  EXPECT_EQ(State(), "Death");
  GameManager::ChangeGameState(GameState::GameOver);
  Run(5);
  GameManager::ChangeGameState(GameState::Revive);
  // Thirty frames give a trigger left over time to send the hero back down, so ending in
  // locomotion shows that it was cleared.
  Run(30);
  EXPECT_EQ(State(), "Locomotion");
}

struct DustCase {
  const char* name;
  std::optional<Vec2> stick;
  const char* cover;
  float lifetime;
  float rate;
  float size;
  float fast;  // how far toward the fast colour
};

class Dust : public HeroAnimation, public ::testing::WithParamInterface<DustCase> {};

TEST_P(Dust, FollowsTheHerosSpeed) {
  const DustCase& c = GetParam();
  LoadRoom(c.cover);
  Stick(c.stick);
  Run(10);
  const engine::ParticleSystem& dust = *harness_->Get<engine::ParticleSystem>("Hero/Dust");
  EXPECT_NEAR(dust.StartLifetime(), c.lifetime, 1e-3f);
  EXPECT_NEAR(dust.EmissionRate(), c.rate, 1e-3f);
  EXPECT_NEAR(dust.StartSize(), c.size, 1e-3f);
  // The colours run from slow to fast: at 0.25 the green is 0.7 plus a quarter of 0.2, or 0.75,
  // and the alpha is 0.2 plus a quarter of 0.4, or 0.3. Only these two channels are compared.
  const engine::Color expected = engine::Lerp({0.8f, 0.7f, 0.6f, 0.2f}, {1.0f, 0.9f, 0.8f, 0.6f}, c.fast);
  EXPECT_NEAR(dust.StartColor().g, expected.g, 1e-3f);
  EXPECT_NEAR(dust.StartColor().a, expected.a, 1e-3f);
}

// Lifetime and rate follow the speed in a straight line, while size and colour follow its square:
// at half speed the lifetime is midway between 1 and 0.4, or 0.7, but the size is 1 plus 2.5 times
// 0.25, or 1.625. The hiding case moves slowly and still expects the values of a hero at rest.
INSTANTIATE_TEST_SUITE_P(
    Hero, Dust,
    ::testing::Values(DustCase{"AtRestNone", {}, "", 1.0f, 0.0f, 1.0f, 0.0f},
                      DustCase{"AtFullSpeed", Vec2{1.0f, 0.0f}, "", 0.4f, 5.0f, 3.5f, 1.0f},
                      DustCase{"AtHalfSpeed", Vec2{0.5f, 0.0f}, "", 0.7f, 2.5f, 1.625f, 0.25f},
                      DustCase{"NoneWhileHiding", Vec2{0.2f, 0.0f},
                               R"({"template": "ColorZone", "name": "Zone", "position": [0, 0.5, 0], "scale": [12, 1, 12]})", 1.0f,
                               0.0f, 1.0f, 0.0f}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
