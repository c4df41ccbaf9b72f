// The sound manager plays the child sources that hold a clip, plays footsteps on its step
// source, and applies and flips the stored sound switch as the listener volume.

#include "../GameFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "game/services/SoundManager.h"
#include "game/shop/BuyWeaponButton.h"

namespace {

using game::PlayerData;
using game::PlayerResources;

class Sounds : public gametest::GameFixture {
 protected:
  game::SoundManager& Manager() { return *harness_->Get<game::SoundManager>("Services/SoundManager"); }
  engine::AudioSource& Source(const char* child) {
    return *harness_->Get<engine::AudioSource>(std::string("Services/SoundManager/") + child);
  }
  std::shared_ptr<engine::AudioClip> Clip(const char* name) { return GetEngine().GetAssets().Get<engine::AudioClip>(name); }
  float ListenerVolume() { return GetEngine().GetSystem<engine::Audio>()->Device().ListenerVolume(); }
};

TEST_F(Sounds, EverySourceHoldingTheClipPlaysFromTheStart) {
  Boot();
  Manager().PlaySound(Clip("blip"));
  EXPECT_TRUE(Source("Blip A").IsPlaying());
  EXPECT_TRUE(Source("Blip B").IsPlaying());
  EXPECT_FALSE(Source("Thud").IsPlaying());

  harness_->Step(6);
  ASSERT_GT(Source("Blip A").Time(), 0.05f);
  Manager().PlaySound(Clip("blip"));
  EXPECT_EQ(Source("Blip A").Time(), 0.0f) << "a playing source restarts";

  Manager().PlaySound(Clip("jingle"));
  Manager().PlaySound(Clip("step"));
  EXPECT_TRUE(Source("Jingle").IsPlaying()) << "the designer's own sources are children like any other";
  EXPECT_EQ(TraceLines("sound").size(), 6u) << "one line for every source played";
}

TEST_F(Sounds, AClipThatNoSourceHoldsPlaysNothing) {
  Boot();
  const auto elsewhere = std::make_shared<engine::AudioClip>("blip", 8000, std::vector<float>(800, 0.0f));
  Manager().PlaySound(elsewhere);
  Manager().PlaySound(nullptr);
  for (const char* child : {"Blip A", "Thud", "Blip B", "Step", "Jingle"}) EXPECT_FALSE(Source(child).IsPlaying());
  EXPECT_TRUE(TraceLines("sound").empty());
}

TEST_F(Sounds, AStepPlaysAtHalfTheVolumeAndAPitchNearOne) {
  Boot();
  for (float volume : {1.0f, 0.0f, 0.6f}) {
    Manager().PlayStepSound(volume);
    EXPECT_TRUE(Source("Step").IsPlaying());
    EXPECT_EQ(Source("Step").Volume(), volume * 0.5f);
    EXPECT_GE(Source("Step").Pitch(), 0.9f);
    EXPECT_LE(Source("Step").Pitch(), 1.1f);
  }
}

TEST_F(Sounds, ABoughtUpgradePlaysTheJingleWhileTheManagerIsEnabled) {
  Boot();
  auto& button = *harness_->Get<game::BuyWeaponButton>("HUD/Controller/Upgrade");
  button.OnWeaponUpgraded.Raise();
  EXPECT_TRUE(Source("Jingle").IsPlaying());
  Source("Jingle").Stop();
  Manager().SetEnabled(false);
  button.OnWeaponUpgraded.Raise();
  EXPECT_FALSE(Source("Jingle").IsPlaying());
}

struct SwitchCase {
  int stored;
  float volumeAtStart;
  int afterToggle;
};

class SoundSwitch : public Sounds, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundSwitch, IsAppliedAtStartThenToggledAndSaved) {
  const SwitchCase& c = GetParam();
  StoreBefore("s", R"({"Level":2,"MoneyAmount":15,"SoundSwitcher":)" + std::to_string(c.stored) + "}");
  Boot();
  EXPECT_EQ(ListenerVolume(), c.volumeAtStart);
  EXPECT_EQ(Source("Blip A").Volume(), 1.0f) << "muting never touches a source's own volume";

  Manager().ToggleSound();
  EXPECT_EQ(ListenerVolume(), 1.0f - c.volumeAtStart);
  EXPECT_EQ(PlayerResources::GetPlayerData(), (PlayerData{2, 15, c.afterToggle, 0}));
  EXPECT_EQ(OnDisk("s"), R"({"Level":2,"MoneyAmount":15,"SoundSwitcher":)" + std::to_string(c.afterToggle) +
                             R"(,"UpgradeLevel":0})");

  Manager().ToggleSound();
  EXPECT_EQ(ListenerVolume(), c.volumeAtStart == 0.0f ? 0.0f : 1.0f);
  EXPECT_EQ(PlayerResources::GetPlayerData().SoundSwitcher, 1 - c.afterToggle);
}

INSTANTIATE_TEST_SUITE_P(Stored, SoundSwitch,
                         ::testing::Values(SwitchCase{0, 1.0f, 1}, SwitchCase{1, 0.0f, 0}, SwitchCase{7, 0.0f, 0}),
                         [](const auto& p) { return "Switch" + std::to_string(p.param.stored); });

TEST_F(Sounds, AChildWithoutASourceIsALoadError) {
  Start();
  try {
    harness_->LoadSceneText(R"({"objects": [
      {"name": "Sound", "components": [{"type": "SoundManager", "_stepAudio": "Sound/Step", "_upgradeSound": "Sound/Step"}],
       "children": [{"name": "Step", "components": [{"type": "AudioSource", "clip": "step"}]}, {"name": "Silent"}]},
      {"template": "ShopButton", "name": "Shop"},
      {"name": "Context", "components": [{"type": "BuyWeaponButtonInstaller", "_buyWeaponButton": "Shop"}]}]})",
                            "faulty");
    FAIL() << "expected a load error";
  } catch (const engine::LoadError& e) {
    EXPECT_STREQ(e.what(),
                 "faulty: Sound: SoundManager._audioSources: the child \"Silent\" has no AudioSource: every child of "
                 "the sound manager is a sound");
  }
}

}  // namespace
