/*
 * Plays the hero's and guard's controllers from the game's content on a bare AnimatorPlayback,
 * with no scene or engine around it. A test opens a controller, sets parameters as the game would,
 * advances time in fixed frames, and then looks at the state reached and the operations called.
 * The fixture gathers those calls in calls_ in the order they came, which is how the tests check
 * the order of clip events.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorPlayback.h"
#include "engine/anim/ControllerReader.h"

// The game's own controllers, played the way the hero's and the guards' components drive them.
namespace {

using engine::AnimatorPlayback;
using Kind = engine::AnimatorController::ParameterKind;

constexpr float kFrame = 1.0f / 60.0f;

class GameController : public testing::Test {
 protected:
  // Loads a controller and records every operation its clips call. The list is not emptied here,
  // so a test that opens more than once clears it itself. A failed ASSERT leaves this function but
  // not the test that called it.
  void Open(const std::string& name) {
    engine::ControllerLoad load = engine::ControllerReader::ReadFile(std::string(SNEAK_CONTENT_DIR) + "/animators/" +
                                                                     name + ".json");
    ASSERT_TRUE(load) << load.error;
    controller_ = load.controller;
    animator_.SetController(controller_);
    animator_.BindOperations([this](std::string_view op) -> AnimatorPlayback::Operation {
      // The name is copied into the closure, because the view handed in need not live as long as
      // the operation.
      return [this, op = std::string(op)] { calls_.push_back(op); };
    });
  }

  void ExpectParameters(const std::vector<std::pair<const char*, Kind>>& expected) {
    for (const auto& [name, kind] : expected) {
      const int index = controller_->FindParameter(engine::HashName(name));
      // A negative index means the parameter is not declared; the ASSERT stops before it is used
      // as a subscript below.
      ASSERT_GE(index, 0) << name;
      EXPECT_EQ(controller_->Parameters()[static_cast<std::size_t>(index)].kind, kind) << name;
    }
  }

  void Play(float seconds) {
    // Plays whole frames until the time is reached, so it may run over by part of a frame: 0.31
    // seconds takes 19 frames, about 0.317.
    for (float t = 0.0f; t < seconds; t += kFrame) animator_.Update(kFrame);
  }

  std::shared_ptr<engine::AnimatorController> controller_;
  AnimatorPlayback animator_;
  std::vector<std::string> calls_;
};

TEST_F(GameController, HeroDeclaresWhatItsComponentsSet) {
  Open("hero");
  ExpectParameters({{"Crawl", Kind::Bool}, {"Hide", Kind::Bool}, {"Speed", Kind::Float},
                    {"Direction", Kind::Float}, {"Multiplier", Kind::Float}, {"GameOver", Kind::Trigger},
                    {"Pistol", Kind::Bool}, {"Rifle", Kind::Bool}, {"Knife", Kind::Trigger},
                    {"PistolShot", Kind::Trigger}, {"RifleShot", Kind::Trigger}, {"Revive", Kind::Trigger}});
  // The weapons' cooldown comes from the attack clip's length, so a length of 0 would leave no
  // pause between two attacks.
  for (const char* attack : {"Knife", "PistolShot", "RifleShot"}) EXPECT_GT(animator_.ClipLength(attack), 0.0f);
}

TEST_F(GameController, HeroShotKillsThenSoundsThenSwapsAndReturnsToItsStance) {
  Open("hero");
  animator_.SetBool("Pistol", true);
  Play(0.5f);
  EXPECT_EQ(animator_.CurrentStateName(), "PistolLocomotion");
  animator_.SetTrigger("PistolShot");
  // The time beyond the clip leaves room for the change back to the stance, which is checked last.
  Play(animator_.ClipLength("PistolShot") + 0.3f);
  // The comparison fixes the order and the number of calls, so an event firing twice fails as
  // well.
  EXPECT_EQ(calls_, (std::vector<std::string>{"Shoot", "TriggerAfterShotSound", "TryToEquipNextWeapon"}));
  EXPECT_EQ(animator_.CurrentStateName(), "PistolLocomotion");
}

TEST_F(GameController, HeroStepsOnlyWhileMoving) {
  Open("hero");
  Play(2.0f);
  EXPECT_TRUE(calls_.empty());
  animator_.SetFloat("Speed", 1.0f);
  // Two times 0.6 seconds plus one frame, about 1.217 seconds, so that a step due close to 1.2 is
  // not lost to rounding in the frame sum.
  Play(0.6f * 2.0f + kFrame);
  EXPECT_EQ(calls_, std::vector<std::string>(4, "PerformStep"));
}

TEST_F(GameController, HeroCrawlsOutOfARifleStanceAndBackIntoIt) {
  Open("hero");
  animator_.SetBool("Rifle", true);
  Play(0.5f);
  animator_.SetBool("Rifle", false);
  animator_.SetBool("Pistol", false);
  // The stance goes off and the crawl on with no update between them, so the playback meets all
  // three changes in the same frame.
  animator_.SetBool("Crawl", true);
  Play(0.5f);
  EXPECT_EQ(animator_.CurrentStateName(), "Crawl");
  // The state and the pose it shows are named separately, so the pose is checked as well.
  EXPECT_EQ(animator_.Pose().samples[0].pose, "crawl");
  animator_.SetBool("Crawl", false);
  animator_.SetBool("Rifle", true);
  Play(0.5f);
  EXPECT_EQ(animator_.CurrentStateName(), "RifleLocomotion");
}

TEST_F(GameController, HeroFallsOnGameOverFromAnyStateAndGetsUpOnRevive) {
  Open("hero");
  animator_.SetBool("Hide", true);
  Play(0.3f);
  EXPECT_EQ(animator_.CurrentStateName(), "Hug");
  animator_.SetTrigger("GameOver");
  // Two seconds later the hero must still be lying there: nothing leads out of Death until Revive
  // is set.
  Play(2.0f);
  EXPECT_EQ(animator_.CurrentStateName(), "Death");
  EXPECT_EQ(animator_.Pose().samples[0].pose, "fall");
  // Hide is still set from before the fall; left on, it could lead the hero back to Hug after
  // getting up.
  animator_.SetBool("Hide", false);
  animator_.SetTrigger("Revive");
  Play(0.3f);
  EXPECT_EQ(animator_.CurrentStateName(), "Locomotion");
}

TEST_F(GameController, GuardDeclaresWhatItsComponentsSet) {
  Open("guard");
  ExpectParameters({{"Walk", Kind::Bool}, {"Idle", Kind::Bool}, {"Run", Kind::Bool}, {"Attack", Kind::Bool},
                    {"Detection", Kind::Bool}});
}

// A guard's attack lasts as long as the state it attacked from; the blow has to land
// inside that time, whichever state it was.
TEST_F(GameController, GuardCapturesBeforeItsAttackTimeRunsOut) {
  for (const char* from : {"Run", "Walk", "Idle", "Detection"}) {
    Open("guard");
    // Drops the calls of the previous round, which would otherwise end the loop below before its
    // first frame.
    calls_.clear();
    for (const char* mood : {"Run", "Walk", "Idle", "Detection"}) animator_.SetBool(mood, false);
    animator_.SetBool(from, true);
    Play(1.0f);
    // Makes sure the round really starts from the state it names; otherwise the length read below
    // would belong to another one.
    ASSERT_EQ(animator_.CurrentStateName(), from);

    animator_.SetBool("Run", false);
    animator_.SetBool("Walk", false);
    animator_.SetBool("Attack", true);
    // Read before the next update, while the state attacked from is still current. One line later
    // in time it could be the attack's own length, and the test would prove nothing.
    const float attackLength = animator_.CurrentStateLength();
    float timer = 0.0f;
    // Stops at the first call or once the time is used up, so a blow that never lands ends the
    // loop with an empty list and fails below.
    while (calls_.empty() && timer <= attackLength) {
      animator_.Update(kFrame);
      timer += kFrame;
    }
    EXPECT_EQ(calls_, std::vector<std::string>{"Capture"}) << "attacking out of " << from;
    EXPECT_LE(timer, attackLength) << "attacking out of " << from;
  }
}

TEST_F(GameController, GuardShowsEachMoodItsComponentsSet) {
  Open("guard");
  // Sets all five moods at once, so nothing is left over from the call before, then gives the
  // change 0.3 seconds to finish.
  const auto set = [&](bool idle, bool walk, bool run, bool detection, bool attack) {
    animator_.SetBool("Idle", idle);
    animator_.SetBool("Walk", walk);
    animator_.SetBool("Run", run);
    animator_.SetBool("Detection", detection);
    animator_.SetBool("Attack", attack);
    Play(0.3f);
    return std::string(animator_.CurrentStateName());
  };
  // The five calls share one animator, so each starts from the mood before it: the second, for
  // example, tests the way from Walk to Detection.
  EXPECT_EQ(set(false, true, false, false, false), "Walk");
  EXPECT_EQ(set(false, false, false, true, false), "Detection");
  EXPECT_EQ(set(false, false, true, false, false), "Run");
  EXPECT_EQ(set(false, false, false, false, true), "Attack");
  EXPECT_EQ(set(true, false, false, false, false), "Idle");
}

}  // namespace
