// Boot, level start, next level and restart on a build of twelve scenes (boot and eleven
// levels) whose repeat range begins at scene 5 on both sides (R = F = 5).

#include <climits>

#include "../GameFixture.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/UIImage.h"
#include "game/enemies/EnemiesContainer.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameStart.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelOutcome.h"
#include "game/level/PrisonersContainer.h"
#include "game/player/PlayerMovement.h"
#include "game/services/Pool.h"
#include "game/services/SoundManager.h"
#include "game/shop/BuyWeaponButton.h"
#include "game/ui/UIManager.h"
#include "game/weapons/WeaponsSpawn.h"

namespace {

using game::GameManager;
using game::GameState;
using game::PlayerData;
using game::PlayerResources;
using gametest::SpeedListener;
using Heard = std::vector<std::pair<int, float>>;

// Launches the game on a prepared save and follows one record through three places: the text on
// disk, the data in memory and the scene it opens. Saves go in with StoreBefore ahead of Boot or
// Start, since the launch reads them. Stored builds the exact text the game writes, key order
// included, so it serves both as input and as the expected file. A relaunch is played by dropping
// the harness, resetting the game's statics and booting again, which leaves the disk as it was.
// The later tests raise game states directly, without an engine, or load small faulty scenes and
// compare the error text.
std::string Stored(const PlayerData& d) {
  return "{\"Level\":" + std::to_string(d.Level) + ",\"MoneyAmount\":" + std::to_string(d.MoneyAmount) +
         ",\"SoundSwitcher\":" + std::to_string(d.SoundSwitcher) + ",\"UpgradeLevel\":" +
         std::to_string(d.UpgradeLevel) + "}";
}

class LevelFlow : public gametest::GameFixture {
 protected:
  // Looked up afresh on each call, because loading a scene replaces the controller along with the
  // rest of the scene.
  game::LevelController& Controller() { return *harness_->Get<game::LevelController>("Services/LevelController"); }
  // The index in the build: 0 is the boot scene and 1 to 11 are the levels.
  int Scene() { return GetEngine().ActiveSceneIndex(); }
};

TEST_F(LevelFlow, FirstLaunchOpensLevelOneWithoutSavingAnything) {
  Boot();
  EXPECT_EQ(Scene(), 1);
  // The fields run level, money, sound switch, upgrade level, so a first launch differs from an
  // all-zero record in its level alone.
  EXPECT_EQ(PlayerResources::GetPlayerData(), (PlayerData{1, 0, 0, 0}));
  EXPECT_EQ(SpeedListener::Heard(), (Heard{{0, 0.1f}}));
  // OnDisk gives an optional, so false means that there is no such entry, not that its text is
  // empty.
  EXPECT_FALSE(OnDisk("s")) << "nothing is stored at boot";
  EXPECT_TRUE(TraceLines("save").empty());
}

// A stored level and what must follow from it. Up to 11 the scene equals the level; after that the
// seven scenes 5 to 11 repeat, so the scene is 5 + (level - 12) % 7 and the pass count is 1 +
// (level - 12) / 7.
struct LevelCase {
  int level;
  int scene;
  int passes;
};

class WorkedExample : public LevelFlow, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(WorkedExample, ALevelOpensItsSceneAndTheGuardsHearItsPassCount) {
  const LevelCase& c = GetParam();
  StoreBefore("s", Stored({c.level, 0, 0, 0}));
  Boot();
  EXPECT_EQ(Scene(), c.scene);
  // The whole list is compared, so the guards must hear the speed exactly once per level start.
  EXPECT_EQ(SpeedListener::Heard(), (Heard{{c.passes, 0.1f}}));
  EXPECT_EQ(PlayerResources::GetPlayerData().Level, c.level);
}

// Both edges of the first repeat: 11 is the last level before it, 12 wraps to scene 5, 18 gives 5
// + 6 = 11 while still on pass 1, and 19 starts pass 2 at scene 5.
INSTANTIATE_TEST_SUITE_P(Levels, WorkedExample,
                         ::testing::Values(LevelCase{11, 11, 0}, LevelCase{12, 5, 1}, LevelCase{18, 11, 1},
                                           LevelCase{19, 5, 2}),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

// One step to the next level: the stored record and the scene it opens, then the scene, record and
// pass count expected after LoadNext.
struct NextCase {
  const char* name;
  PlayerData stored;
  int scene;
  int nextScene;
  // Includes the 20 coins that the test adds in memory before moving on.
  PlayerData next;
  int passes;
};

class NextLevel : public LevelFlow, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextLevel, AdvancesSavesAndLoadsTheNextSceneWhereARelaunchAgrees) {
  const NextCase& c = GetParam();
  StoreBefore("s", Stored(c.stored));
  Boot();
  ASSERT_EQ(Scene(), c.scene);
  // Money picked up in the level is in memory only; the next level carries it.
  PlayerData picked = PlayerResources::GetPlayerData();
  picked.MoneyAmount += 20;
  // Changes the record in memory without writing it; the save made by LoadNext is what carries the
  // money to disk.
  PlayerResources::SetupData(picked);
  // Forgets what the boot raised, so the check below sees the next level's speed alone.
  SpeedListener::Heard().clear();

  Controller().LoadNext();
  EXPECT_EQ(PlayerResources::GetPlayerData(), c.next);
  // Checked before any frame is stepped: the record is advanced and saved at once, not when the
  // next scene opens.
  EXPECT_EQ(OnDisk("s"), Stored(c.next));
  // Two frames are needed: the scene opens in the first, and its guards hear their speed in the
  // second.
  harness_->Step(2);
  EXPECT_EQ(Scene(), c.nextScene);
  EXPECT_EQ(SpeedListener::Heard(), (Heard{{c.passes, 0.1f}}));

  // The statics outlive the engine, so both must go before the second boot; otherwise the record
  // left in memory could hide a wrong save.
  harness_.reset();
  gametest::ResetGameStatics();
  Boot();
  EXPECT_EQ(Scene(), c.nextScene) << "the boot scene opens the same scene for the saved level";
}

// Money goes from 10 to 30 in each case. Leaving scene 11 for level 12 wraps to scene 5 and resets
// upgrade level 3 to 0 but keeps the sound switch. Level 13 is already inside the range at scene
// 6, so moving on to 7 keeps the upgrades.
INSTANTIATE_TEST_SUITE_P(
    Levels, NextLevel,
    ::testing::Values(NextCase{"FirstPass", {2, 10, 0, 3}, 2, 3, {3, 30, 0, 3}, 0},
                      NextCase{"WrapResetsTheUpgrades", {11, 10, 1, 3}, 11, 5, {12, 30, 1, 0}, 1},
                      NextCase{"InsideTheRepeatRangeKeepsThem", {13, 10, 0, 3}, 6, 7, {14, 30, 0, 3}, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LevelFlow, TheLevelNumberStopsAtTheLargestInsteadOfWrappingRound) {
  StoreBefore("s", Stored({INT_MAX, 10, 0, 3}));
  Boot();
  // By the repeat rule, (2147483647 - 12) % 7 is 3, and 5 + 3 gives scene 8.
  ASSERT_EQ(Scene(), 8);
  Controller().LoadNext();
  harness_->Step(2);
  // The scene still moves on by one although the level number can't grow, so here the scene no
  // longer follows from the level.
  EXPECT_EQ(Scene(), 9);
  EXPECT_EQ(PlayerResources::GetPlayerData(), (PlayerData{INT_MAX, 10, 0, 3}));
}

TEST_F(LevelFlow, RestartReloadsTheLevelKeepingTheRecordAndRaisesPreporationsAgain) {
  // Kept aside to compare with the disk at the end: unlike LoadNext, a restart must not write the
  // record.
  const std::string stored = Stored({3, 40, 0, 1});
  StoreBefore("s", stored);
  Boot();
  int preporations = 0;
  // Subscribed after the boot, which has already raised its own Preporations, so the count of 1
  // belongs to the restart. The handler also has to survive the scene change, which it does
  // because the event is static.
  GameManager::OnPreporationsStarted.Add([&] { ++preporations; });
  PlayerData picked = PlayerResources::GetPlayerData();
  picked.MoneyAmount = 90;
  PlayerResources::SetupData(picked);

  Controller().Restart();
  harness_->Step(2);
  EXPECT_EQ(Scene(), 3);
  EXPECT_EQ(preporations, 1);
  EXPECT_EQ(PlayerResources::GetPlayerData(), (PlayerData{3, 90, 0, 1})) << "the money picked up stays in memory";
  // The disk still says 40 while memory says 90.
  EXPECT_EQ(OnDisk("s"), stored);
}

// A damaged record can hold a level below 1; the levels start over at 1 and the rest is kept.
struct LowLevelCase {
  const char* name;
  // Raw text rather than Stored(), so that a case can leave keys out or not be JSON at all.
  const char* stored;
  PlayerData record;
};

class LevelBelowOne : public LevelFlow, public ::testing::WithParamInterface<LowLevelCase> {};

TEST_P(LevelBelowOne, OpensLevelOne) {
  const LowLevelCase& c = GetParam();
  StoreBefore("s", c.stored);
  Boot();
  EXPECT_EQ(Scene(), 1);
  EXPECT_EQ(PlayerResources::GetPlayerData(), c.record);
  EXPECT_EQ(SpeedListener::Heard(), (Heard{{0, 0.1f}}));
}

// Keys missing from the text come out as 0, and levels from 0 down to the smallest int are raised
// to 1 with the other fields kept. The unreadable text yields a fresh record: the 5 in it is not
// picked up.
INSTANTIATE_TEST_SUITE_P(
    Records, LevelBelowOne,
    ::testing::Values(LowLevelCase{"AllZero", R"({"Level":0,"MoneyAmount":0,"SoundSwitcher":0,"UpgradeLevel":0})",
                                   {1, 0, 0, 0}},
                      LowLevelCase{"ZeroWithMoney", R"({"Level":0,"MoneyAmount":40})", {1, 40, 0, 0}},
                      LowLevelCase{"Negative", R"({"Level":-7,"MoneyAmount":5,"SoundSwitcher":1,"UpgradeLevel":2})",
                                   {1, 5, 1, 2}},
                      LowLevelCase{"Smallest", R"({"Level":-2147483648})", {1, 0, 0, 0}},
                      LowLevelCase{"Unreadable", "Level 5", {1, 0, 0, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

// sneak --scene K skips the boot scene; the start-up loads the stored progress instead, once and
// by the boot scene's rules, before the level comes alive, so the level shows it and its first
// save (a tap on the sound button) keeps it.
struct StartCase {
  const char* name;
  // Must not be an empty string, because the test reads its first character.
  const char* stored;  // nullptr: nothing stored
  // The scene passed to StartGame; 0 goes through the boot scene, which picks the level from the
  // record.
  int firstScene;
  // Equals firstScene for a start at a level, whatever level is stored; for a start at 0 it
  // follows from the record.
  int openedScene;
  PlayerData record;
};

class StartAtAScene : public LevelFlow, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartAtAScene, LoadsTheStoredProgressOnceAndTheFirstSaveKeepsIt) {
  const StartCase& c = GetParam();
  if (c.stored) StoreBefore("s", c.stored);
  // Start brings up the engine without opening a scene, which leaves that to StartGame, the
  // function under test.
  Start();
  game::StartGame(GetEngine(), c.firstScene);
  harness_->Step(2);
  EXPECT_EQ(Scene(), c.openedScene);
  EXPECT_EQ(PlayerResources::GetPlayerData(), c.record);
  // A switch of 0 means that sound is on, so a stored 1 must show the SoundOff sprite before
  // anything is tapped.
  EXPECT_EQ(harness_->Get<engine::UIImage>("HUD/Top/SoundButton")->GetSprite()->name,
            c.record.SoundSwitcher == 0 ? "SoundOn" : "SoundOff")
      << "the level came alive with the stored switch";

  // The click is only queued here; the following step handles it, and the save is made then.
  GetEngine().GetInput().QueueClick("SoundButton");
  harness_->Step();
  PlayerData toggled = c.record;
  toggled.SoundSwitcher = c.record.SoundSwitcher == 0 ? 1 : 0;
  // The save holds the whole record, so progress that had not been loaded would be overwritten
  // here by defaults. All four keys are written even where the stored text had two.
  EXPECT_EQ(OnDisk("s"), Stored(toggled));
  // Tells the damaged cases by their first character, since the readable records here start with a
  // brace. The null check comes first because one case stores nothing.
  const bool damaged = c.stored && std::string_view(c.stored).front() != '{';
  // Damaged text is set aside under its own name; a readable or absent record leaves no such copy.
  EXPECT_EQ(OnDisk("s.bad-1"), damaged ? std::optional<std::string>(c.stored) : std::nullopt);
  EXPECT_FALSE(OnDisk("s.bad-2")) << "the damaged text is kept once: the progress was read once";
}

// MutedAtALevel shows that the record does not choose the scene: level 7 is stored, scene 4 is
// asked for and opened, and the record stays at 7. The same stored text that opens scene 1 when
// asked for 1 opens scene 3 when started from the boot scene.
INSTANTIATE_TEST_SUITE_P(
    Starts, StartAtAScene,
    ::testing::Values(
        StartCase{"StoredAtALevel", R"({"Level":3,"MoneyAmount":50,"SoundSwitcher":0,"UpgradeLevel":0})", 1, 1,
                  {3, 50, 0, 0}},
        StartCase{"MutedAtALevel", R"({"Level":7,"MoneyAmount":5,"SoundSwitcher":1,"UpgradeLevel":2})", 4, 4,
                  {7, 5, 1, 2}},
        StartCase{"NothingStoredAtALevel", nullptr, 4, 4, {1, 0, 0, 0}},
        StartCase{"BelowOneAtALevel", R"({"Level":0,"MoneyAmount":40})", 3, 3, {1, 40, 0, 0}},
        StartCase{"DamagedAtALevel", "Level 5", 2, 2, {1, 0, 0, 0}},
        StartCase{"StoredAtBoot", R"({"Level":3,"MoneyAmount":50,"SoundSwitcher":0,"UpgradeLevel":0})", 0, 3,
                  {3, 50, 0, 0}},
        StartCase{"DamagedAtBoot", "Level 5", 0, 1, {1, 0, 0, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LevelFlow, TheTraceShowsABootAndARestartByTheRestartButton) {
  Boot();
  GetEngine().GetInput().QueueClick("RestartButton");
  // The boot has used frames 0 and 1, so these are frames 2 to 4; the last adds no line to the
  // trace.
  harness_->Step(3);
  // Boot scene and first level both open within frame 0, and the level comes alive in frame 1.
  // After the click in frame 2 the level alone is opened again, so frame 3 repeats the four lines
  // of frame 1 with no second game start reported.
  std::vector<std::string> expected = {
      R"({"frame":0,"event":"scene","index":0,"name":"Boot"})",
      R"({"frame":0,"event":"publisher","call":"ReportGameStart","level":1})",
      R"({"frame":0,"event":"scene","index":1,"name":"Level"})",
      R"({"frame":1,"event":"state","state":"Preporations"})",
      R"({"frame":1,"event":"speed","passes":0,"percent":0.1})",
      R"({"frame":1,"event":"enemies","left":0})",
      R"({"frame":1,"event":"prisoners","left":0})",
      R"({"frame":2,"event":"publisher","call":"ShowInterstitial","delay":-1.0,"force":false})",
      R"({"frame":2,"event":"publisher","call":"InterstitialDone"})",
      R"({"frame":2,"event":"click","object":"RestartButton","clicked":true})",
      R"({"frame":2,"event":"scene","index":1,"name":"Level"})",
      R"({"frame":3,"event":"state","state":"Preporations"})",
      R"({"frame":3,"event":"speed","passes":0,"percent":0.1})",
      R"({"frame":3,"event":"enemies","left":0})",
      R"({"frame":3,"event":"prisoners","left":0})",
  };
  std::vector<std::string> lines;
  std::istringstream in(trace_.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The whole trace is compared, so a new event, a changed field or a different order in these
  // frames shows up here.
  EXPECT_EQ(lines, expected);
  EXPECT_FALSE(OnDisk("s")) << "a restart saves nothing";
}

// The letters of the events heard as the states are raised, from a level begun afresh.
std::string EventsHeard(const std::vector<int>& raised) {
  // Clears handlers and any outcome left by an earlier run, which could otherwise suppress an
  // event.
  gametest::ResetGameStatics();
  std::string heard;
  GameManager::OnPreporationsStarted.Add([&] { heard += 'P'; });
  GameManager::OnGameStarted.Add([&] { heard += 'S'; });
  GameManager::OnLevelCompleted.Add([&] { heard += 'C'; });
  GameManager::OnRevived.Add([&] { heard += 'R'; });
  GameManager::OnGameOver.Add([&] { heard += 'O'; });
  // States come as plain ints so that values outside the enum can be raised too.
  for (int state : raised) GameManager::ChangeGameState(static_cast<GameState>(state));
  // The handlers hold a reference to the local string, so they must be removed before it goes out
  // of scope.
  gametest::ResetGameStatics();
  return heard;
}

// The numbers 0, 1, 4, 3, 2 give P, S, O, R, C, while 5 and -1 add no letter. Numeric order would
// not do: a revive is heard only after a loss, and a win must come last because it ends the level
// for good.
TEST(GameStates, EachStateRaisesItsOwnEventAndOthersRaiseNothing) {
  // In the order a level can go through them: caught, revived, then the exit.
  EXPECT_EQ(EventsHeard({0, 1, 4, 3, 2, 5, -1}), "PSORC");
}

struct OutcomeCase {
  const char* name;
  std::vector<GameState> raised;
  // The letters from EventsHeard, with states that were ignored simply absent.
  const char* heard;
  // Empty while the level is still being played, including after a revive.
  std::optional<GameState> decided;
};

class OneOutcome : public ::testing::TestWithParam<OutcomeCase> {};

// A level ends once: the first of the win and the capture holds, until a revive clears a loss;
// the next level begins afresh.
TEST_P(OneOutcome, TheFirstOutcomeHoldsUntilARevive) {
  std::vector<int> raised;
  for (GameState state : GetParam().raised) raised.push_back(static_cast<int>(state));
  gametest::ResetGameStatics();
  for (int state : raised) GameManager::ChangeGameState(static_cast<GameState>(state));
  // Has to be read before EventsHeard runs, because that function resets the statics at both ends
  // and raises the same states a second time.
  EXPECT_EQ(game::LevelOutcome::Decided(), GetParam().decided);
  EXPECT_EQ(game::LevelOutcome::IsPlaying(), !GetParam().decided.has_value());
  EXPECT_EQ(EventsHeard(raised), GetParam().heard);
}

using enum GameState;
// A state that comes too late is dropped without an event. In ReviveTwice the first revive clears
// the loss, so the second finds nothing to clear and the letters stop at OR. In
// TheNextLevelBeginsAfresh, Preporations clears the win, which lets the following capture count.
INSTANTIATE_TEST_SUITE_P(
    Levels, OneOutcome,
    ::testing::Values(
        OutcomeCase{"CaughtAfterTheWin", {Preporations, GameStarted, LevelCompleted, GameOver}, "PSC", LevelCompleted},
        OutcomeCase{"WonAfterTheCapture", {Preporations, GameStarted, GameOver, LevelCompleted}, "PSO", GameOver},
        OutcomeCase{"CaughtTwice", {GameStarted, GameOver, GameOver}, "SO", GameOver},
        OutcomeCase{"ReviveAfterTheWin", {GameStarted, LevelCompleted, Revive}, "SC", LevelCompleted},
        OutcomeCase{"ReviveWhilePlaying", {GameStarted, Revive}, "S", std::nullopt},
        OutcomeCase{"ReviveTwice", {GameOver, Revive, Revive}, "OR", std::nullopt},
        OutcomeCase{"CaughtRevivedThenWon", {GameOver, Revive, GameOver, Revive, LevelCompleted}, "ORORC",
                    LevelCompleted},
        OutcomeCase{"TheNextLevelBeginsAfresh", {LevelCompleted, Preporations, GameOver}, "CPO", GameOver}),
    [](const auto& p) { return std::string(p.param.name); });

struct FaultCase {
  const char* name;
  const char* scene;
  // The complete message, compared exactly: scene name, object path, component and field, then the
  // rule that was broken.
  const char* message;
};

class ContentFaults : public LevelFlow, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ContentFaults, AreLoadErrorsNamingObjectAndField) {
  // No scene has to be open, but the engine must be up: the 1 to 11 in the messages comes from its
  // list of scenes.
  Start();
  try {
    harness_->LoadSceneText(GetParam().scene, "faulty");
    // Reached only if the load went through; it records a failure and leaves the test instead of
    // throwing, so the handler below can't swallow it.
    FAIL() << "expected a load error";
  } catch (const engine::LoadError& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// The two range cases sit just outside the limits: 12 is one past the last scene, and 0 is the
// boot scene, which is no level.
INSTANTIATE_TEST_SUITE_P(
    Scenes, ContentFaults,
    ::testing::Values(
        FaultCase{"RepeatRangeBeyondTheBuild",
                  R"({"objects": [{"name": "L", "components": [{"type": "LevelController", "_levelToLoadAfterCompletingAllLevels": 12}]}]})",
                  "faulty: L: LevelController._levelToLoadAfterCompletingAllLevels: the repeat range must begin at a "
                  "level scene, 1 to 11, not 12"},
        FaultCase{"BootRepeatRangeAtTheBootScene",
                  R"({"objects": [{"name": "B", "components": [{"type": "SceneLoader", "_firstLevelToRepeat": 0}]}]})",
                  "faulty: B: SceneLoader._firstLevelToRepeat: the repeat range must begin at a level scene, 1 to 11, "
                  "not 0"},
        FaultCase{"InstallerWithoutItsService",
                  R"({"objects": [{"name": "Context", "components": [{"type": "PoolInstaller"}]}]})",
                  "faulty: Context: PoolInstaller._pool: names no Pool: every level scene binds its own"}),
    [](const auto& p) { return std::string(p.param.name); });

// A template's repeat range is checked where a copy is played, against that build: the game's
// levels and the proving levels share one LevelServices, each build its own range.
TEST_F(LevelFlow, ARepeatRangeWrittenInATemplateIsCheckedOnEachCopy) {
  Start();
  // The override replaces the template's own value before the range is checked, so this copy loads
  // even though that value lies outside the build.
  EXPECT_NO_THROW(harness_->LoadSceneText(
      R"({"objects": [{"template": "FarRepeat", "name": "L",
                       "overrides": {"": {"LevelController": {"_levelToLoadAfterCompletingAllLevels": 5}}}}]})",
      "level"));
  try {
    // The same template without the override: its value of 40 now reaches the check and is
    // refused.
    harness_->LoadSceneText(R"({"objects": [{"template": "FarRepeat", "name": "L"}]})", "faulty");
    FAIL() << "expected a load error";
  } catch (const engine::LoadError& e) {
    // A search rather than an exact match: the message must name the copy L, the field and the
    // value, whatever comes before them.
    EXPECT_NE(std::string(e.what()).find("L: LevelController._levelToLoadAfterCompletingAllLevels: the repeat range "
                                         "must begin at a level scene, 1 to 11, not 40"),
              std::string::npos)
        << e.what();
  }
}

TEST_F(LevelFlow, EachServiceInstallerBindsItsServiceAndNamesItWhenItIsMissing) {
  Boot();
  // The container belongs to the open scene, so these lookups show what that scene's installers
  // have bound; an unbound type gives null.
  const engine::Container& services = GetEngine().ActiveScene()->GetContainer();
  EXPECT_NE(services.TryResolve<game::BuyWeaponButton>(), nullptr);
  EXPECT_NE(services.TryResolve<game::EnemiesContainer>(), nullptr);
  EXPECT_NE(services.TryResolve<engine::FloatingJoystick>(), nullptr);
  EXPECT_NE(services.TryResolve<game::LevelController>(), nullptr);
  EXPECT_NE(services.TryResolve<game::PlayerMovement>(), nullptr);
  EXPECT_NE(services.TryResolve<game::Pool>(), nullptr);
  EXPECT_NE(services.TryResolve<game::PrisonersContainer>(), nullptr);
  EXPECT_NE(services.TryResolve<game::SoundManager>(), nullptr);
  EXPECT_NE(services.TryResolve<game::UIManager>(), nullptr);
  EXPECT_NE(services.TryResolve<game::WeaponsSpawn>(), nullptr);

  // The same ten services as above. The second string is the middle of the error text, from the
  // field name on; the loop adds what comes before and after it, so a new installer needs a line
  // here and a lookup above.
  const std::pair<const char*, const char*> installers[] = {
      {"BuyWeaponButtonInstaller", "_buyWeaponButton: names no BuyWeaponButton"},
      {"EnemiesContainerInstaller", "_enemiesContainer: names no EnemiesContainer"},
      {"FloatingJoystickInstaller", "_floatingJoystick: names no FloatingJoystick"},
      {"LevelControllerInstaller", "_levelController: names no LevelController"},
      {"PlayerMovementInstaller", "_playerMovement: names no PlayerMovement"},
      {"PoolInstaller", "_pool: names no Pool"},
      {"PrisonersContainerInstaller", "_prisonersContainer: names no PrisonersContainer"},
      {"SoundManagerInstaller", "_soundManager: names no SoundManager"},
      {"UIManagerInstaller", "_uiManager: names no UIManager"},
      {"WeaponSpawnerInstaller", "_weaponsSpawn: names no WeaponsSpawn"},
  };
  for (const auto& [installer, fault] : installers) {
    try {
      // A scene with nothing but the installer, whose service field is left out, so the load must
      // fail on that field.
      harness_->LoadSceneText(std::string(R"({"objects": [{"name": "Context", "components": [{"type": ")") +
                                  installer + R"("}]}]})",
                              "faulty");
      // Records the failure and lets the loop go on, so one bad installer does not hide the
      // others.
      ADD_FAILURE() << installer << ": expected a load error";
    } catch (const engine::LoadError& e) {
      // The text is put together as in "faulty: Context: PoolInstaller._pool: names no Pool: every
      // level scene binds its own".
      EXPECT_EQ(e.what(), std::string("faulty: Context: ") + installer + "." + fault +
                              ": every level scene binds its own");
    }
  }
}

}  // namespace
