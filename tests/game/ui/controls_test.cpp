// The small controls of the HUD: the restart button waits for its interstitial, the sound
// button flips, applies and saves the switch with its icon, and one event system outlives
// every scene load.

#include "../GameFixture.h"
#include "engine/audio/Audio.h"
#include "engine/services/OverlayPublisher.h"
#include "engine/services/PublisherSystem.h"
#include "engine/services/ScriptedPublisher.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/GameComponents.h"
#include "game/flow/SingleEventSystem.h"
#include "game/ui/Helper.h"
#include "game/ui/RestartButton.h"

namespace {

using game::PlayerData;
using game::PlayerResources;

class Controls : public gametest::GameFixture {
 protected:
  // Queues the click and runs the one frame that takes it. It doesn't report whether the button
  // accepted the click, so callers check the effects instead.
  void Click(const char* button) {
    GetEngine().GetInput().QueueClick(button);
    harness_->Step();
  }
  // Booting traces two scene loads, so 2 means that nothing has reloaded since and 3 means one
  // restart.
  int SceneLoads() { return static_cast<int>(TraceLines("scene").size()); }
  float ListenerVolume() { return GetEngine().GetSystem<engine::Audio>()->Device().ListenerVolume(); }
  std::string SoundIcon() { return harness_->Get<engine::UIImage>("HUD/Top/SoundButton")->GetSprite()->name; }
};

TEST_F(Controls, RestartWithNoAdvertReloadsTheLevelInTheFrameOfTheTap) {
  Boot();
  // Read before the click, whose single step runs the next frame: the reload must be traced with
  // exactly that number.
  const auto frame = GetEngine().GetTime().Frame() + 1;
  Click("RestartButton");
  EXPECT_EQ(SceneLoads(), 3);
  EXPECT_EQ(TraceLines("scene").back(), R"({"frame":)" + std::to_string(frame) + R"(,"event":"scene","index":1,"name":"Level"})");
  EXPECT_TRUE(harness_->Find("HUD/Top")->ActiveSelf()) << "the new scene's panel is up again";
}

TEST_F(Controls, RestartWaitsForTheAdvertToCloseAndHidesThePanelFirst) {
  Boot();
  engine::ScriptedPublisher::Answers hold;
  // The publisher keeps the advert's closing callback until ReleaseCallbacks, which lets the test
  // look at the time in between.
  hold.holdCallbacks = true;
  auto publisher = std::make_unique<engine::ScriptedPublisher>(hold, &GetEngine().GetTrace());
  // Taken before the move: the publisher system owns the object from then on, and the reference is
  // good only while that publisher stays installed.
  engine::ScriptedPublisher& fake = *publisher;
  GetEngine().GetSystem<engine::PublisherSystem>()->Replace(std::move(publisher));

  Click("RestartButton");
  harness_->Step(3);
  EXPECT_EQ(SceneLoads(), 2) << "nothing happens until the advert closes";
  ASSERT_EQ(fake.HeldCallbacks(), 1u);
  EXPECT_EQ(fake.Calls().front(), (nlohmann::ordered_json{{"call", "ShowInterstitial"}, {"delay", -1.0}, {"force", false}}));

  fake.ReleaseCallbacks();
  // Checked before any further frame, because the release itself hides the panel. A frame later
  // the old panel would be gone with its scene.
  EXPECT_FALSE(harness_->Find("HUD/Top")->ActiveSelf());
  harness_->Step();
  EXPECT_EQ(SceneLoads(), 3);
}

TEST_F(Controls, ADisabledRestartButtonHasNoListeners) {
  Boot();
  harness_->Get<game::RestartButton>("HUD/Top/RestartButton")->SetEnabled(false);
  // Disabling the component takes its listener off the button, so the click below has nothing to
  // call and the count of loads stays at 2.
  EXPECT_EQ(harness_->Get<engine::Button>("HUD/Top/RestartButton")->OnClick().ListenerCount(), 0u);
  Click("RestartButton");
  harness_->Step();
  EXPECT_EQ(SceneLoads(), 2);
}

TEST_F(Controls, TheSoundButtonMutesStoresSavesAndShowsTheSwitchThenUndoesIt) {
  // Stored before boot so that the game starts from it. A switch of 0 means sound on and 1 means
  // muted.
  StoreBefore("s", R"({"Level":2,"MoneyAmount":15,"SoundSwitcher":0,"UpgradeLevel":1})");
  Boot();
  EXPECT_EQ(SoundIcon(), "SoundOn");
  EXPECT_EQ(info_, (std::vector<std::string>{"Yep"})) << "the one diagnostic line, as the control is set up";

  Click("SoundButton");
  EXPECT_EQ(ListenerVolume(), 0.0f);
  EXPECT_EQ(PlayerResources::GetPlayerData(), (PlayerData{2, 15, 1, 1}));
  // The file is read straight after the click, so the switch has to be saved at once, with the
  // level, money and upgrade level unchanged.
  EXPECT_EQ(OnDisk("s"), R"({"Level":2,"MoneyAmount":15,"SoundSwitcher":1,"UpgradeLevel":1})");
  EXPECT_EQ(SoundIcon(), "SoundOff");

  Click("SoundButton");
  EXPECT_EQ(ListenerVolume(), 1.0f);
  EXPECT_EQ(PlayerResources::GetPlayerData().SoundSwitcher, 0);
  EXPECT_EQ(OnDisk("s"), R"({"Level":2,"MoneyAmount":15,"SoundSwitcher":0,"UpgradeLevel":1})");
  EXPECT_EQ(SoundIcon(), "SoundOn");
  // One line from the set-up and two more over the two clicks.
  EXPECT_EQ(info_.size(), 3u);
}

// The desktop publisher's settings menu shows and flips the game's one sound switch: what one
// control changes, the other shows, both ways.
TEST_F(Controls, TheSettingsMenuAndTheSoundButtonAgreeOnTheSwitch) {
  StoreBefore("s", R"({"Level":2,"MoneyAmount":15,"SoundSwitcher":0,"UpgradeLevel":1})");
  // The overlay needs an engine to be built on, so the engine starts first. Boot follows the
  // replacement, so this publisher is already in place when the game's scenes load.
  Start();
  auto overlay = std::make_unique<engine::OverlayPublisher>(GetEngine(), engine::OverlayPublisher::Options{});
  engine::OverlayPublisher& menu = *overlay;
  GetEngine().GetSystem<engine::PublisherSystem>()->Replace(std::move(overlay));
  Boot();
  // Looks the label up afresh on each call, in the persistent scene where the overlay lives.
  // Without a label it answers "no menu", so a missing menu shows as a failed comparison and not
  // as a null read.
  auto menuSays = [&] {
    const engine::Object* label = GetEngine().PersistentScene().Find(
        "PublisherOverlay/Settings/SettingsPanel/SettingsSound/SettingsSoundLabel");
    return label ? label->GetComponent<engine::Text>()->GetText() : std::string("no menu");
  };

  menu.ShowSettings();
  harness_->Step();
  EXPECT_EQ(menuSays(), "Sound: On");
  // The menu's button must have the whole effect of the HUD's: volume, stored data, file and icon
  // are all checked after it.
  Click("SettingsSound");
  EXPECT_EQ(menuSays(), "Sound: Off");
  EXPECT_EQ(ListenerVolume(), 0.0f);
  EXPECT_EQ(PlayerResources::GetPlayerData(), (PlayerData{2, 15, 1, 1}));
  EXPECT_EQ(OnDisk("s"), R"({"Level":2,"MoneyAmount":15,"SoundSwitcher":1,"UpgradeLevel":1})");
  EXPECT_EQ(SoundIcon(), "SoundOff") << "the HUD's button shows what the menu switched";

  Click("SettingsClose");
  Click("SoundButton");
  EXPECT_EQ(ListenerVolume(), 1.0f);
  menu.ShowSettings();
  harness_->Step();
  EXPECT_EQ(menuSays(), "Sound: On") << "the menu shows what the HUD's button switched";

  // Flipped by the HUD while the menu is open (a scripted click reaches under the overlay).
  Click("SoundButton");
  // The menu isn't shown again before this check, so its open label has to follow a change made
  // elsewhere.
  EXPECT_EQ(menuSays(), "Sound: Off");
  EXPECT_EQ(OnDisk("s"), R"({"Level":2,"MoneyAmount":15,"SoundSwitcher":1,"UpgradeLevel":1})");
}

TEST_F(Controls, OnlyThePersistentEventSystemOutlivesTheLevelsOwn) {
  Boot();
  harness_->Step();
  // Gathers the event systems of both scenes into one list. The active scene is asked for on each
  // call, since the restart below replaces it.
  auto count = [&] {
    std::vector<engine::EventSystem*> all;
    GetEngine().PersistentScene().FindComponents(all);
    GetEngine().ActiveScene()->FindComponents(all);
    return all;
  };
  // An ASSERT, because the next line takes the first element.
  ASSERT_EQ(count().size(), 1u);
  EXPECT_TRUE(game::SingleEventSystem::IsInPersistentScene(*count()[0]));
  EXPECT_EQ(harness_->Find("HUD/EventSystem"), nullptr);

  // The reloaded level brings its HUD again, so its own event system must give way a second time;
  // the extra frame leaves time for that.
  Click("RestartButton");
  harness_->Step();
  EXPECT_EQ(count().size(), 1u);
  EXPECT_TRUE(game::SingleEventSystem::IsInPersistentScene(*count()[0]));
}

TEST_F(Controls, ThePointerIsOverTheUiOnAButtonAndNotBetweenThem) {
  Boot();
  // The restart button sits in the top right corner; the middle of the top edge is bare.
  GetEngine().GetInput().TouchDown(0, {480, 60});
  // The touch counts only once a frame has run, so each position gets its own step before the
  // question.
  harness_->Step();
  EXPECT_TRUE(game::Helper::IsOverUI(GetEngine()));
  GetEngine().GetInput().TouchUp(0, {480, 60});
  // A second finger, number 1, lands at x 270, the middle of the 540-wide picture, after the first
  // has lifted.
  GetEngine().GetInput().TouchDown(1, {270, 200});
  harness_->Step();
  EXPECT_FALSE(game::Helper::IsOverUI(GetEngine()));
}

TEST(LoneEventSystem, IsKeptWhereverItLives) {
  // This test runs without the fixture, so it clears the game's static state itself before
  // building its own harness.
  gametest::ResetGameStatics();
  // The scene text names its components by type, so the engine's and the game's must both be
  // registered before it loads.
  engine::Harness h({}, [](engine::Engine& e) {
    engine::InstallEngine(e, {});
    game::RegisterGameComponents(e.Registry());
  });
  h.LoadSceneText(R"({"objects": [{"name": "Keeper", "components": [{"type": "SingleEventSystem"}]},
                                  {"name": "Events", "components": [{"type": "EventSystem"}]}]})");
  h.Step();
  ASSERT_NE(h.Find("Events"), nullptr);
  // An object queued for destruction can still be found, so finding it isn't enough to show that
  // it was kept.
  EXPECT_FALSE(h.Find("Events")->IsDestroyQueued());
}

}  // namespace
