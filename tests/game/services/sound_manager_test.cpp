// The sound manager plays the child sources that hold a clip, plays footsteps on its step
// source, and applies and flips the stored sound switch as the listener volume. Under every
// shipped level its ambient loop plays, follows the switch, the pause and the level's end.

#include "../GameFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "game/flow/GameManager.h"
#include "game/services/SoundManager.h"
#include "game/services/SoundSwitch.h"
#include "game/shop/BuyWeaponButton.h"

namespace {

using game::PlayerData;
using game::PlayerResources;

class Sounds : public gametest::GameFixture {
 protected:
  game::SoundManager& Manager() { return *harness_->Get<game::SoundManager>("Services/SoundManager"); }
  // Looks a source up by its child name under the manager, so a test can watch one source apart
  // from the others.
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

  // Lets the clip run on first; without time on the clock, the zero below would prove no restart.
  harness_->Step(6);
  ASSERT_GT(Source("Blip A").Time(), 0.05f);
  Manager().PlaySound(Clip("blip"));
  // Read before another step runs, so a restarted source stands at exactly 0.
  EXPECT_EQ(Source("Blip A").Time(), 0.0f) << "a playing source restarts";

  Manager().PlaySound(Clip("jingle"));
  Manager().PlaySound(Clip("step"));
  EXPECT_TRUE(Source("Jingle").IsPlaying()) << "the designer's own sources are children like any other";
  // Two blips played twice make 4, and the jingle and the step add one each.
  EXPECT_EQ(TraceLines("sound").size(), 6u) << "one line for every source played";
}

TEST_F(Sounds, AClipThatNoSourceHoldsPlaysNothing) {
  Boot();
  // Bears the name of a clip the sources hold but is another object, so a match by name would
  // wrongly play the two blips.
  const auto elsewhere = std::make_shared<engine::AudioClip>("blip", 8000, std::vector<float>(800, 0.0f));
  Manager().PlaySound(elsewhere);
  // A null clip matches no source either and is passed over without a trace line.
  Manager().PlaySound(nullptr);
  for (const char* child : {"Blip A", "Thud", "Blip B", "Step", "Jingle"}) EXPECT_FALSE(Source(child).IsPlaying());
  EXPECT_TRUE(TraceLines("sound").empty());
}

TEST_F(Sounds, AStepPlaysAtHalfTheVolumeAndAPitchNearOne) {
  Boot();
  // Volume 0 still starts the source, only silently. Halving a float is exact, so the volume can
  // be compared with EXPECT_EQ; the pitch is held to a range instead.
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
  // Stopped by hand, so that the check after the second raise cannot see the first jingle still
  // running.
  Source("Jingle").Stop();
  // The second raise reaches a disabled manager, which must leave the jingle silent although the
  // event itself still fires.
  Manager().SetEnabled(false);
  button.OnWeaponUpgraded.Raise();
  EXPECT_FALSE(Source("Jingle").IsPlaying());
}

// The stored switch is 0 for sound and anything else for mute, as the 7 shows: it starts at volume
// 0 and toggles to 0, not to some other number.
struct SwitchCase {
  int stored;
  float volumeAtStart;
  int afterToggle;
};

class SoundSwitch : public Sounds, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundSwitch, IsAppliedAtStartThenToggledAndSaved) {
  const SwitchCase& c = GetParam();
  // The record must be on disk before Boot, which reads it. It has no UpgradeLevel, which
  // therefore loads as 0 and is written out with the rest on the first save.
  StoreBefore("s", R"({"Level":2,"MoneyAmount":15,"SoundSwitcher":)" + std::to_string(c.stored) + "}");
  Boot();
  EXPECT_EQ(ListenerVolume(), c.volumeAtStart);
  EXPECT_EQ(Source("Blip A").Volume(), 1.0f) << "muting never touches a source's own volume";

  Manager().ToggleSound();
  // The volume is either 0 or 1, so one minus the start value is the flipped one: stored 0 goes
  // from 1 to 0.
  EXPECT_EQ(ListenerVolume(), 1.0f - c.volumeAtStart);
  EXPECT_EQ(PlayerResources::GetPlayerData(), (PlayerData{2, 15, c.afterToggle, 0}));
  EXPECT_EQ(OnDisk("s"), R"({"Level":2,"MoneyAmount":15,"SoundSwitcher":)" + std::to_string(c.afterToggle) +
                             R"(,"UpgradeLevel":0})");

  Manager().ToggleSound();
  EXPECT_EQ(ListenerVolume(), c.volumeAtStart == 0.0f ? 0.0f : 1.0f);
  // Toggling writes only 0 or 1. A stored 7 goes to 0 and then to 1, so the second toggle restores
  // the mute but not the 7.
  EXPECT_EQ(PlayerResources::GetPlayerData().SoundSwitcher, 1 - c.afterToggle);
}

INSTANTIATE_TEST_SUITE_P(Stored, SoundSwitch,
                         ::testing::Values(SwitchCase{0, 1.0f, 1}, SwitchCase{1, 0.0f, 0}, SwitchCase{7, 0.0f, 0}),
                         [](const auto& p) { return "Switch" + std::to_string(p.param.stored); });

TEST_F(Sounds, AChildWithoutASourceIsALoadError) {
  // Only starts the engine, since the faulty scene is handed over as text. "Step" has its source
  // and "Silent" has none, so the error must name the second child.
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
    // Compared whole: the scene's name, the object, the field and the child all have to stand in
    // the message.
    EXPECT_STREQ(e.what(),
                 "faulty: Sound: SoundManager._audioSources: the child \"Silent\" has no AudioSource: every child of "
                 "the sound manager is a sound");
  }
}

// The ambience of the shipped levels, through the shared services every level holds.
class Ambience : public gametest::GameFixture {
 protected:
  // Runs on the shipped content, so these tests hold for the levels as players get them.
  Ambience() : GameFixture(SNEAK_CONTENT_DIR) {}
  engine::AudioSource& Loop() { return *harness_->Get<engine::AudioSource>("Services/Ambience"); }
  // Long enough for any fade of the shipped ambience to end.
  void AfterTheFade() { harness_->Step(60); }
  // A fragment of a trace line with its keys in the order they are written; Traced looks for it
  // inside the whole line.
  std::string AmbienceLine(const char* clip, bool playing) {
    return std::string(R"("event":"ambience","object":"Ambience","clip":")") + clip + R"(","playing":)" +
           (playing ? "true" : "false") + "}";
  }
  // The index counts every ambience line since the start, stops included: 0 is the first start, 1
  // the first stop. An index past the end gives false instead of reading outside the list.
  bool Traced(const std::string& line, std::size_t index) {
    const auto lines = TraceLines("ambience");
    return index < lines.size() && lines[index].find(line) != std::string::npos;
  }
};

TEST_F(Ambience, EveryLevelPlaysItsLoopFromLoadUnderTheEffects) {
  Boot();
  // Scene 0 is no level, so the levels run from 1 to the count less one. Boot has already opened
  // level 1, and only the later ones are loaded in the loop.
  const int levels = GetEngine().SceneCount() - 1;
  for (int level = 1; level <= levels; ++level) {
    SCOPED_TRACE(level);
    if (level > 1) {
      GetEngine().LoadSceneNow(level);
      harness_->Step(2);
    }
    ASSERT_TRUE(Loop().IsPlaying());
    ASSERT_TRUE(Loop().Clip() && Loop().Clip()->SeamlessLoop());
    EXPECT_TRUE(Loop().Loop());
    EXPECT_LT(Loop().Volume(), 0.1f) << "it fades in as the level appears";
    AfterTheFade();
    EXPECT_TRUE(Loop().IsPlaying());
    EXPECT_FLOAT_EQ(Loop().Volume(), 0.3f) << "well under the effects, which play at 1";
  }
  // The trace runs on over all the levels, so a loop started twice, or a stop traced on leaving a
  // level, would make the number too high.
  EXPECT_EQ(TraceLines("ambience").size(), static_cast<std::size_t>(levels)) << "one start a level";
  EXPECT_TRUE(Traced(AmbienceLine("hum", true), 0));
}

TEST_F(Ambience, TheSoundSwitchStopsItAndStartsItAgain) {
  Boot();
  AfterTheFade();
  game::SoundSwitch::Toggle(GetEngine());
  EXPECT_FALSE(Loop().IsPlaying()) << "muted, the loop does not run at all";
  EXPECT_TRUE(Traced(AmbienceLine("hum", false), 1));
  harness_->Step(5);
  game::SoundSwitch::Toggle(GetEngine());
  EXPECT_TRUE(Loop().IsPlaying());
  EXPECT_TRUE(Traced(AmbienceLine("hum", true), 2));
  AfterTheFade();
  EXPECT_FLOAT_EQ(Loop().Volume(), 0.3f);
}

TEST_F(Ambience, ALevelOpenedMutedStaysQuietUntilTheSwitchComesOn) {
  StoreBefore("s", R"({"Level":1,"MoneyAmount":0,"SoundSwitcher":1,"UpgradeLevel":0})");
  Boot();
  AfterTheFade();
  EXPECT_FALSE(Loop().IsPlaying());
  // Empty rather than a start and a stop: the loop never began, not even for a frame.
  EXPECT_TRUE(TraceLines("ambience").empty());
  game::SoundSwitch::Toggle(GetEngine());
  EXPECT_TRUE(Loop().IsPlaying());
}

TEST_F(Ambience, APauseHoldsItWhereItIs) {
  Boot();
  harness_->Step(10);
  GetEngine().SetPaused(engine::PauseReason::Menu, true);
  // One step with the pause already set before the time is taken, so the 30 steps that follow are
  // compared with a settled value.
  harness_->Step(1);
  const float held = Loop().Time();
  harness_->Step(30);
  EXPECT_EQ(Loop().Time(), held);
  // Held and stopped are different states: a paused loop still counts as playing, which is why it
  // goes on from the same place afterwards.
  EXPECT_TRUE(Loop().IsPlaying());
  GetEngine().SetPaused(engine::PauseReason::Menu, false);
  harness_->Step(2);
  EXPECT_GT(Loop().Time(), held);
}

TEST_F(Ambience, ALossFadesItOutUnderTheStingAndAReviveBringsItBack) {
  Boot();
  AfterTheFade();
  game::GameManager::ChangeGameState(game::GameState::GameStarted);
  game::GameManager::ChangeGameState(game::GameState::GameOver);
  ASSERT_FALSE(TraceLines("sound").empty());
  EXPECT_NE(TraceLines("sound").back().find(R"("object":"lose","clip":"lose")"), std::string::npos);
  EXPECT_TRUE(harness_->Get<engine::AudioSource>("Services/SoundManager/lose")->IsPlaying());
  // Ten steps land inside the fade, where the volume is already below 0.3; only after the longer
  // wait must the loop have stopped.
  harness_->Step(10);
  EXPECT_LT(Loop().Volume(), 0.3f);
  AfterTheFade();
  EXPECT_FALSE(Loop().IsPlaying());
  EXPECT_TRUE(Traced(AmbienceLine("hum", false), 1));

  // Two toggles leave the switch on again, so the silence that follows comes from the lost level
  // and not from a mute.
  game::SoundSwitch::Toggle(GetEngine());
  game::SoundSwitch::Toggle(GetEngine());
  EXPECT_FALSE(Loop().IsPlaying()) << "the switch brings no loop back while the level stands lost";

  // The revive alone starts the loop, with no toggle needed, and it fades back to its usual 0.3.
  game::GameManager::ChangeGameState(game::GameState::Revive);
  EXPECT_TRUE(Loop().IsPlaying());
  AfterTheFade();
  EXPECT_FLOAT_EQ(Loop().Volume(), 0.3f);
}

TEST_F(Ambience, AWinFadesItOutWithoutTheLoseSting) {
  Boot();
  game::GameManager::ChangeGameState(game::GameState::GameStarted);
  harness_->Step(10);
  game::GameManager::ChangeGameState(game::GameState::LevelCompleted);
  AfterTheFade();
  EXPECT_FALSE(Loop().IsPlaying());
  // Goes over every sound traced since the start, so a lose sting at any moment of the win would
  // be found.
  for (const std::string& line : TraceLines("sound")) EXPECT_EQ(line.find(R"("clip":"lose")"), std::string::npos);
}

// A level picks another loop by name; a name that is no sound, or a sound that is no loop, is a
// fault of the level naming its file, the object and the field.
TEST_F(Ambience, ALevelChoosesItsLoopAndAnUnknownOneIsAContentError) {
  // Brings the engine up on a shipped level first; each scene text below then takes the place of
  // the scene before it.
  Boot();
  // The least a level holds: the shared services, the HUD and the hero.
  const auto level = [](const char* loop) {
    return std::string(R"({"objects": [
        {"template": "LevelServices", "name": "Services",
         "overrides": {"Ambience": {"LevelAmbience": {"_loop": ")") +
           loop + R"("}}}},
        {"template": "Hud", "name": "HUD"},
        {"name": "Context", "components": [{"type": "PlayerMovementInstaller", "_playerMovement": "Hero"},
                                           {"type": "FloatingJoystickInstaller", "_floatingJoystick": "HUD/Joystick"}]},
        {"template": "Hero", "name": "Hero"}]})";
  };
  // Gives the text of the load error, or an empty string when the level loads, so one helper
  // serves both the good and the bad names.
  const auto errorOf = [&](const char* loop) -> std::string {
    try {
      harness_->LoadSceneText(level(loop), "scenes/Windy.json");
    } catch (const engine::LoadError& e) {
      return e.what();
    }
    return "";
  };
  for (const char* loop : {"wind", "machinery", "hum"}) {
    SCOPED_TRACE(loop);
    ASSERT_EQ(errorOf(loop), "");
    harness_->Step(2);
    EXPECT_TRUE(Loop().IsPlaying());
    // The clip bears the name the level chose, which shows that the override won over the
    // template's own loop.
    EXPECT_EQ(Loop().Clip()->Name(), loop);
  }
  const std::string unknown = errorOf("rain");
  // A search backwards from position 0 can only match at the very start, so this asks whether the
  // message begins with the file, object and field.
  EXPECT_EQ(unknown.rfind("scenes/Windy.json: Services/Ambience: LevelAmbience._loop: ", 0), 0u) << unknown;
  EXPECT_NE(unknown.find("sounds/rain.json"), std::string::npos) << unknown;
  // This sound exists, so the fault is another one: its recipe is not marked as a loop, and the
  // message says which setting is wanting.
  EXPECT_EQ(errorOf("pistol"),
            "scenes/Windy.json: Services/Ambience: LevelAmbience._loop: \"pistol\" is no loop: its "
            "recipe does not set \"loop\": true");
}

}  // namespace
