// Remote doors and their switches, props that break, the getaway car and the radar dish, in
// rooms built from the game's own templates.

#include <algorithm>

#include "../LevelFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/LoadError.h"
#include "game/level/CarAnimation.h"
#include "game/level/DestructableObject.h"
#include "game/level/DoorDistance.h"
#include "game/player/Animations.h"
#include "game/ui/UIIconPointer.h"

namespace {

using engine::Key;
using engine::Vec3;
using Names = std::vector<std::string>;

// The arrow on the HUD that a switch's pointer moves about.
constexpr const char* kSwitchArrow = R"({"name": "Switch Arrow", "components": [{"type": "UIRect"}],
                                          "children": [{"name": "Icon", "components": [{"type": "UIRect"}]}]})";

// The clips played, the hero's footsteps left out.
Names WithoutFootsteps(Names clips) {
  // Works on its own copy of the list and keeps the order of what remains, so the result can be
  // compared as a sequence.
  std::erase(clips, "footstep");
  return clips;
}

// Only x and z of the position are used; the height is written as 0. The door is the name of the
// object whose animator the switch drives, and the pointer's two paths lead to kSwitchArrow, so
// the level must be loaded with that on its HUD.
std::string SwitchAt(Vec3 at, const char* door = "Shutter Door") {
  return R"({"template": "Switch", "name": "Switch", "position": [)" + std::to_string(at.x) + ", 0, " +
         std::to_string(at.z) + R"(], "overrides": {"": {"DoorDistance": {"_animator": ")" + door +
         R"("}, "UIIconPointer": {"_pointerIconTransform": "HUD/Pointers/Switch Arrow", "_iconItself": "HUD/Pointers/Switch Arrow/Icon"}}}})";
}

// Pairs a shutter with the switch that opens it. The DoorDistance sits on the switch while the
// state to watch is on the door's animator, so the tests follow a touch from the switch through
// the "remote" trace line to the animators of the door and the lever.
class RemoteDoors : public gametest::LevelFixture {
 protected:
  // A shutter 3 m ahead of the hero and its switch 3 m behind.
  void LoadDoorAndSwitch() {
    LoadLevel(R"({"template": "RemoteDoor", "name": "Shutter Door", "position": [0, 0, 3]},)" + SwitchAt({0, 0, -3}),
              {}, kSwitchArrow);
  }
  engine::Animator& Door() { return *harness_->Get<engine::Animator>("Shutter Door"); }
  engine::Animator& Lever() { return *harness_->Get<engine::Animator>("Switch/Lever"); }
  game::DoorDistance& Remote() { return *harness_->Get<game::DoorDistance>("Switch"); }
};

TEST_F(RemoteDoors, TheShutterItselfDoesNotOpenOnlyItsSwitchDoes) {
  LoadDoorAndSwitch();
  // Walks straight at the shutter, which must neither open nor let the hero past z 3.
  Walk(Key::Up, 60);
  EXPECT_LT(Hero().GetTransform().Position().z, 3.0f) << "the shutter stops the hero";
  EXPECT_TRUE(TraceLines("remote").empty());
  EXPECT_EQ(Door().CurrentStateName(), "Closed");

  // The hero is still in front of the shutter, so it has up to six metres to go back to the switch
  // at z -3.
  Walk(Key::Down, 90);
  const std::vector<std::string> remote = TraceLines("remote");
  ASSERT_EQ(remote.size(), 1u);
  // The text runs from a comma to the closing brace, so it pins the event, the object and the
  // action as the last fields, in that order, and leaves the fields before them open.
  EXPECT_NE(remote[0].find(R"(,"event":"remote","object":"Switch","what":"open"})"), std::string::npos) << remote[0];
  // The trace line comes with the touch, but the animators need time to reach their open states.
  Run(60);
  EXPECT_EQ(Door().CurrentStateName(), "Open");
  EXPECT_EQ(Lever().CurrentStateName(), "Open");
  EXPECT_TRUE(Remote().IsOpen());
  Walk(Key::Up, 150);
  EXPECT_GT(Hero().GetTransform().Position().z, 4.0f) << "the open doorway lets the hero through";
}

TEST_F(RemoteDoors, AnOpenDoorTouchedAgainStaysSilentAndItsSwitchActsOnce) {
  LoadDoorAndSwitch();
  int opened = 0;
  // The callback holds a reference to the counter, which is declared first and so outlives the
  // subscription.
  const engine::Subscription counting = Remote().OnDoorOpeningTriggers.Subscribe([&] { ++opened; });
  Walk(Key::Down, 60);
  ASSERT_EQ(opened, 1);
  EXPECT_TRUE(harness_->Get<game::UIIconPointer>("Switch")->IsDisabled()) << "the used switch hides its pointer";
  EXPECT_FALSE(harness_->Find("HUD/Pointers/Switch Arrow")->ActiveSelf());

  // The way back is ten frames longer than the way out, so the hero does meet the switch again
  // each time.
  for (int again = 0; again < 2; ++again) {
    Walk(Key::Up, 30);
    Walk(Key::Down, 40);
  }
  // One more touch, made directly, so the check does not rest only on where the hero happens to
  // walk.
  Remote().Interact();
  Run(30);
  EXPECT_EQ(opened, 1) << "the door's event comes once";
  EXPECT_EQ(WithoutFootsteps(Traced("sound", "clip")), Names{"shutter"}) << "the door's sound plays once";
  EXPECT_EQ(TraceLines("remote").size(), 1u);
  EXPECT_EQ(Lever().CurrentStateName(), "Open");
  // A flag still set here would mean that a later touch asked for another pull while the lever was
  // already open.
  EXPECT_FALSE(Lever().GetBool(game::Animations::Open)) << "no second pull waits on the lever";
}

// Breaks props by walking into them and measures the push on bodies nearby. The stone is level
// with the bush in x and beyond it in z, so a push from the bush shows up as positive z velocity
// while the hero itself walks along x.
class Destructibles : public gametest::LevelFixture {
 protected:
  // A bush 3 m to the right of the hero, and a loose stone on the Debris layer 1.1 m past it.
  void LoadBush() {
    LoadLevel(R"({"template": "Bush", "name": "Bush", "position": [3, 0, 0]},
                 {"name": "Stone", "layer": "Debris", "position": [3, 0.25, 1.1], "scale": [0.5, 0.5, 0.5],
                  "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}]})");
  }
  // Walks for the frames given and waits half a second: the stone's fastest speed away from the
  // bush meanwhile.
  float FastestStoneAway(Key key, int frames) {
    const engine::RigidBody& stone = *harness_->Get<engine::RigidBody>("Stone");
    float fastest = 0.0f;
    Press(key);
    // The extra 25 frames of 0.02 s are the half second of waiting. The key goes up before the
    // frame numbered by the argument, so it is held for exactly that many frames.
    for (int i = 0; i < frames + 25; ++i) {
      if (i == frames) Release(key);
      Run(1);
      // The maximum starts at 0, so a stone that moves toward the bush or lies still gives 0 and
      // not a negative speed.
      fastest = std::max(fastest, stone.Velocity().z);
    }
    return fastest;
  }
};

TEST_F(Destructibles, WalkingIntoABushTwiceRustlesItTwiceAndPushesTheLooseBodiesBothTimes) {
  LoadBush();
  // Lets the loose stone settle, so that its own fall is not measured as a push.
  Run(30);
  // The three calls depend on their order: the hero walks into the bush, steps back out of it, and
  // walks in again.
  EXPECT_GT(FastestStoneAway(Key::Right, 30), 0.3f) << "the first break throws the stone away from the bush";
  EXPECT_LT(FastestStoneAway(Key::Left, 45), 0.05f) << "walking away throws nothing";
  EXPECT_GT(FastestStoneAway(Key::Right, 40), 0.3f) << "the second touch throws it again";

  EXPECT_EQ(WithoutFootsteps(Traced("sound", "clip")), (Names{"leaves", "leaves"}));
  const std::vector<std::string> destroyed = TraceLines("destroyed");
  // Stops the test unless both breaks were traced, since the loop checks the first line by a
  // stricter rule than the second.
  ASSERT_EQ(destroyed.size(), 2u) << "kicking the clumps about breaks nothing more";
  // First the stone and the bush's own clumps; then the stone and whatever clumps lie near.
  for (std::size_t i = 0; i < destroyed.size(); ++i) {
    const nlohmann::json entry = nlohmann::json::parse(destroyed[i]);
    EXPECT_EQ(entry["object"], "Bush");
    // The first break must push at least seven bodies. The second needs only one, as the clumps
    // may have scattered out of reach by then.
    EXPECT_GE(entry["pushed"].get<int>(), i == 0 ? 7 : 1) << destroyed[i];
  }

  // The outer "Bush" is the placed object and the inner one the child that carries the
  // DestructableObject. The whole model hangs under that child, the broken one beside it.
  EXPECT_FALSE(harness_->Find("Bush/Bush/Whole")->ActiveSelf());
  EXPECT_TRUE(harness_->Find("Bush/Broken")->ActiveSelf());
  EXPECT_TRUE(harness_->Get<game::DestructableObject>("Bush/Bush")->IsBroken());
}

TEST_F(Destructibles, ACrateStopsTheHeroUntilItSplintersIntoPlanks) {
  LoadLevel(R"({"template": "Crate", "name": "Crate", "position": [3, 0, 0]})");
  Walk(Key::Right, 60);
  EXPECT_GT(Hero().GetTransform().Position().x, 3.0f) << "the broken crate lets the hero through";
  EXPECT_EQ(WithoutFootsteps(Traced("sound", "clip")), Names{"crate"});
  // Reading with at() throws when nothing was traced, which fails the test instead of reading past
  // the end of the list.
  EXPECT_EQ(nlohmann::json::parse(TraceLines("destroyed").at(0))["pushed"], 5) << "its five planks";
  EXPECT_FALSE(harness_->Find("Crate/Crate/Whole")->ActiveSelf());
}

// The curve is a JSON list of keys, each a point of the clip from 0 to 1 and a factor. The
// expected volumes are that factor times the engine sound's own volume of 0.8.
struct FadeCase {
  const char* name;
  const char* curve;
  float peak;  // the engine's volume a second into the drive
  float end;   // and from the end of its clip on
};

class CarFade : public gametest::LevelFixture, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(CarFade, TheEngineFadesByItsCurveOverTheClipAndThenStops) {
  const FadeCase& c = GetParam();
  LoadLevel(std::string(R"({"template": "GetawayCar", "name": "Car", "position": [0, 0, 10],
                            "overrides": {"": {"CarAnimation": {"_volumeOverTime": )") + c.curve + "}}}}");
  Run(5);
  auto& car = *harness_->Get<game::CarAnimation>("Car");
  auto& engineSound = *harness_->Get<engine::AudioSource>("Car/Chassis/Engine");
  // The animator stays switched off until Play, which keeps the parked car from starting its drive
  // on its own.
  EXPECT_FALSE(harness_->Get<engine::Animator>("Car")->EnabledSelf()) << "parked";
  const Vec3 parked = harness_->Find("Car/Chassis")->GetTransform().Position();
  Run(10);
  // Compared exactly, since a parked car must not move at all during the ten frames.
  EXPECT_EQ(harness_->Find("Car/Chassis")->GetTransform().Position(), parked);

  car.Play();
  // These checks run before any frame does, so Play itself must start the animation, both sounds
  // and both exhausts.
  EXPECT_TRUE(car.IsLeaving());
  EXPECT_TRUE(harness_->Get<engine::Animator>("Car")->EnabledSelf());
  EXPECT_TRUE(engineSound.IsPlaying());
  EXPECT_TRUE(harness_->Get<engine::AudioSource>("Car/Chassis/Door")->IsPlaying());
  for (const char* exhaust : {"Car/Chassis/Exhaust Left", "Car/Chassis/Exhaust Right"})
    EXPECT_TRUE(harness_->Get<engine::ParticleSystem>(exhaust)->IsPlaying()) << exhaust;
  EXPECT_EQ(Traced("car", "object"), Names{"Car"});

  Run(50);  // a second of 0.02 s frames
  // One second is a quarter of the four-second clip. The first curve has its key of 1 at 0.25, and
  // the flat one is 1 everywhere, so both expect 1 times 0.8.
  EXPECT_NEAR(engineSound.Volume(), c.peak, 0.01f);
  Run(150);  // just under four seconds
  // With the 50 frames before, 200 have passed, which are four seconds. The tolerance is wider
  // here because the fade may be a frame or so short of its end.
  EXPECT_NEAR(engineSound.Volume(), c.end, 0.02f);
  Run(5);
  const float last = engineSound.Volume();
  // Half volume differs from the end of both cases, 0 and 0.8, so a fade that still wrote the
  // volume would show within the next frames.
  engineSound.SetVolume(0.5f);
  Run(20);
  EXPECT_EQ(engineSound.Volume(), 0.5f) << "the fade has ended (it left " << last << ")";
  EXPECT_NEAR(glm::distance(harness_->Find("Car/Chassis")->GetTransform().Position(), parked), 42.0f, 0.01f)
      << "the car has driven off";
}

// The first case rises and then falls to silence, while the second stays flat and shows that the
// curve scales the set volume instead of replacing it.
INSTANTIATE_TEST_SUITE_P(Curves, CarFade,
                         ::testing::Values(FadeCase{"TheTemplatesRevThenFade", "[[0, 0.7], [0.25, 1], [1, 0]]", 0.8f, 0.0f},
                                           FadeCase{"FlatKeepsTheDesignersVolume", "[[0, 1], [1, 1]]", 0.8f, 0.8f}),
                         [](const auto& p) { return std::string(p.param.name); });

using AmbientProps = gametest::LevelFixture;

TEST_F(AmbientProps, TheRadarDishTurnsToItsTargetEveryFrameAndPipsEverySweep) {
  LoadLevel(R"({"name": "Target", "position": [4, 0, 8]},
               {"template": "RadarDish", "name": "Radar", "position": [0, 0, 8],
                "overrides": {"Head": {"LookAt": {"_target": "Target"}}}})");
  engine::Transform& head = harness_->Find("Radar/Head")->GetTransform();
  engine::Transform& target = harness_->Find("Target")->GetTransform();
  // Compares unit vectors, so the distance to the target does not matter, only the direction.
  const auto facesTarget = [&] {
    return glm::distance(head.Forward(), glm::normalize(target.Position() - head.Position())) < 1e-4f;
  };
  EXPECT_TRUE(facesTarget());
  // The targets lie to one side, straight ahead and high above, and the dish gets a single frame
  // for each, so it may not swing round slowly.
  for (const Vec3 at : {Vec3{-5, 0, 3}, Vec3{0, 0, 20}, Vec3{1, 6, 8}}) {
    target.SetPosition(at);
    Run(1);
    EXPECT_TRUE(facesTarget()) << at.x << " " << at.y << " " << at.z;
  }
  // The target stays where the loop left it, so the ten frames must leave the transform's version
  // as it is.
  const std::uint32_t still = head.Version();
  Run(10);
  EXPECT_EQ(head.Version(), still) << "a target that stays puts the dish at rest";

  ForgetTrace();
  // The window is just longer than one sweep of three seconds, so it must hold a pip. A second one
  // would fit only if the first came within its opening 0.2 s.
  harness_->RunFor(3.2f, kStep);
  EXPECT_EQ(Traced("sound", "clip"), (Names{"pip"})) << "one pip a three-second sweep";
}

// The message is only a part of the expected error text, but it names the object's path, the
// component and the field, so an error about something else does not pass.
struct FaultCase {
  const char* name;
  const char* objects;
  const char* message;
};

class PropFaults : public gametest::LevelFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(PropFaults, APropMissingWhatItActsOnIsALoadError) {
  const FaultCase& c = GetParam();
  try {
    // Every case gets the switch's arrow on its HUD. The switch case needs it, so that its pointer
    // is complete and the load fails over the missing door.
    LoadLevel(c.objects, {}, kSwitchArrow);
    FAIL() << "expected a load error";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

// Each case spoils one thing only: a reference left out, a part with nothing above it to act on, a
// model named as its own broken version, or a curve with no keys. The radar's fault is reported on
// "Radar/Head" because its LookAt sits on that child.
INSTANTIATE_TEST_SUITE_P(
    Content, PropFaults,
    ::testing::Values(
        FaultCase{"SwitchForNoDoor",
                  R"({"template": "Switch", "name": "Switch", "overrides": {"": {"UIIconPointer":
                      {"_pointerIconTransform": "HUD/Pointers/Switch Arrow", "_iconItself": "HUD/Pointers/Switch Arrow/Icon"}}}})",
                  "Switch: DoorDistance._animator: names no animator of the door this switch opens"},
        FaultCase{"LeverUnderNoDoor", R"({"name": "Lever", "components": [{"type": "Switcher"}]})",
                  "Lever: Switcher._doorDistance: no DoorDistance on this object or above it"},
        FaultCase{"RadarWithoutTarget", R"({"template": "RadarDish", "name": "Radar"})",
                  "Radar/Head: LookAt._target: names no object to turn towards"},
        FaultCase{"BushBrokenIntoItself",
                  R"({"template": "Bush", "name": "Bush", "overrides": {"Bush": {"DestructableObject": {"_brokenModel": "Bush/Bush/Whole"}}}})",
                  "Bush/Bush: DestructableObject._brokenModel: is the whole model too"},
        FaultCase{"CarWithoutCurve",
                  R"({"template": "GetawayCar", "name": "Car", "overrides": {"": {"CarAnimation": {"_volumeOverTime": []}}}})",
                  "Car: CarAnimation._volumeOverTime: needs at least one key"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
