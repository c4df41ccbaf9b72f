// The pause menu of the game's levels, shown in the proving levels (the first a plain room to walk
// in): Escape or the pad's start button opens and closes it, the game stands still meanwhile, and
// its buttons resume, restart and open the settings.

#include "../GameFixture.h"
#include "engine/services/OverlayPublisher.h"
#include "engine/services/PublisherSystem.h"
#include "engine/services/ScriptedPublisher.h"
#include "game/ui/PauseMenu.h"

namespace {

using engine::Key;
using engine::PadButton;
using engine::PauseReason;

// Runs the game on the proving levels and drives the menu through engine input alone. The helpers
// step the harness themselves, so an assertion after a tap or click sees the state once those
// frames have run.
class PauseMenuTest : public gametest::GameFixture {
 protected:
  PauseMenuTest() : GameFixture(SNEAK_PROVING_LEVELS) {}

  game::PauseMenu& Menu() { return *harness_->Get<game::PauseMenu>("Services/PauseMenu"); }
  engine::Vec3 HeroAt() { return harness_->Find("Hero")->GetTransform().Position(); }
  // Takes two frames: the key goes down in one and up in the next, so a second tap of the same key
  // counts as a new press.
  void Tap(Key key) {
    GetEngine().GetInput().SetKey(key, true);
    harness_->Step();
    GetEngine().GetInput().SetKey(key, false);
    harness_->Step();
  }
  void Tap(PadButton button) {
    GetEngine().GetInput().SetPadButton(button, true);
    harness_->Step();
    GetEngine().GetInput().SetPadButton(button, false);
    harness_->Step();
  }
  void Click(const char* button) {
    GetEngine().GetInput().QueueClick(button);
    harness_->Step();
  }
};

TEST_F(PauseMenuTest, EscapeStopsTheLevelWhereItIsAndEscapeAgainPlaysOn) {
  Boot();
  GetEngine().GetInput().SetKey(Key::Up, true);
  harness_->Step(10);
  Tap(Key::Escape);
  ASSERT_TRUE(Menu().IsOpen());
  EXPECT_TRUE(GetEngine().IsPausedFor(PauseReason::Menu));
  EXPECT_TRUE(harness_->Find("Services/PauseMenu/Panel")->ActiveInHierarchy());
  // Up has been held since before the menu opened, so the position is read only after Tap's two
  // frames, once the pause is in force. The comparison below is exact: any drift over the 120
  // frames fails it.
  const engine::Vec3 at = HeroAt();
  harness_->Step(120);
  EXPECT_EQ(HeroAt(), at) << "the hero stands still with the key held";

  // Up is still down here, so the hero walks on with no new input.
  Tap(Key::Escape);
  EXPECT_FALSE(Menu().IsOpen());
  EXPECT_FALSE(GetEngine().IsPaused());
  harness_->Step(10);
  EXPECT_GT(HeroAt().z, at.z + 0.5f) << "and walks on";
  EXPECT_EQ(TraceLines("pause").size(), 2u);
}

TEST_F(PauseMenuTest, APadOpensItWithStartAndItsButtonsWithTheirLetters) {
  Boot();
  GetEngine().GetInput().SetPadConnected(true);
  Tap(PadButton::Start);
  ASSERT_TRUE(Menu().IsOpen());
  EXPECT_TRUE(harness_->Find("Services/PauseMenu/Panel/Box/PauseResume/Pad")->ActiveSelf())
      << "the pad's letters show while a pad is plugged in";
  Tap(PadButton::A);
  EXPECT_FALSE(Menu().IsOpen()) << "A resumes";
  Tap(PadButton::Start);
  Tap(PadButton::Start);
  EXPECT_FALSE(Menu().IsOpen()) << "start closes it too";
  // Opens the menu again, so that B has an open one to close.
  Tap(PadButton::Start);
  Tap(PadButton::B);
  EXPECT_FALSE(Menu().IsOpen()) << "so does B";
}

TEST_F(PauseMenuTest, RestartReloadsTheLevelAtOnceAndLeavesNoPauseBehind) {
  Boot();
  Tap(Key::Escape);
  Click("PauseRestart");
  harness_->Step();
  EXPECT_EQ(TraceLines("scene").size(), 3u) << "boot, the level, the level again";
  EXPECT_FALSE(GetEngine().IsPaused());
  EXPECT_FALSE(Menu().IsOpen());
}

TEST_F(PauseMenuTest, SettingsOpenOverTheMenuAndTheirEscapeIsTheirs) {
  Start();
  engine::OverlayPublisher::Options options;
  // Swapped in between Start and Boot, so the level comes up with this publisher already in place.
  GetEngine().GetSystem<engine::PublisherSystem>()->Replace(std::make_unique<engine::OverlayPublisher>(GetEngine(), options));
  Boot();
  Tap(Key::Escape);
  Click("PauseSettings");
  harness_->Step();
  EXPECT_TRUE(GetEngine().IsPausedFor(PauseReason::Settings));
  // Two pauses are held at this point, Settings and Menu, and one Escape may lift only the first.
  // The checks therefore ask by reason, as IsPaused alone could not tell which one remains.
  Tap(Key::Escape);
  EXPECT_FALSE(GetEngine().IsPausedFor(PauseReason::Settings)) << "Escape closed the settings";
  EXPECT_TRUE(Menu().IsOpen()) << "and left the pause menu open under them";
  EXPECT_TRUE(GetEngine().IsPausedFor(PauseReason::Menu));
}

TEST_F(PauseMenuTest, AMenuLeftOpenWhenTheLevelEndsLeavesNoPauseBehind) {
  Boot();
  Tap(Key::Escape);
  // Loads the next level directly, so the menu gets no key or button that would close it first.
  harness_->Get<game::LevelController>("Services/LevelController")->LoadNext();
  harness_->Step(2);
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 2);
  EXPECT_FALSE(GetEngine().IsPaused());
}

// An advert that shows for a while pauses the level under it.
TEST_F(PauseMenuTest, AnAdvertPausesTheLevelUnderIt) {
  Start();
  std::string error;
  // The advert stays up for 30 frames. The hero's position is read after 1 and again after 21,
  // both under the advert; the last 20 steps reach 41, which leaves about ten frames to walk the
  // half unit.
  GetEngine().GetSystem<engine::PublisherSystem>()->Replace(engine::ScriptedPublisher::ForAdsFlag("none@30", error));
  Boot();
  GetEngine().GetInput().SetKey(Key::Up, true);
  harness_->Step(5);
  GetEngine().GetSystem<engine::PublisherSystem>()->Services().ShowInterstitial({}, -1.0f, false);
  harness_->Step();
  const engine::Vec3 at = HeroAt();
  harness_->Step(20);
  EXPECT_EQ(HeroAt(), at);
  harness_->Step(20);
  EXPECT_GT(HeroAt().z, at.z + 0.5f) << "the level runs on once the advert closes";
}

}  // namespace
