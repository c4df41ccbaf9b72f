// The HUD's controller in the game's levels: what it shows before and during play, its three
// buttons, the objective box, the panels it opens as the level ends, one outcome per level,
// and the count-up of the level's reward that saves and moves on.

#include <algorithm>
#include <optional>

#include "HudFixture.h"
#include "engine/services/OverlayPublisher.h"
#include "engine/ui/CanvasGroup.h"
#include "game/enemies/EnemiesContainer.h"
#include "game/flow/LevelOutcome.h"
#include "game/level/PrisonersContainer.h"
#include "game/ui/UIManager.h"

namespace {

using game::ExitState;
using game::GameState;
using game::PlayerData;
using game::PlayerResources;

class Hud : public gametest::HudFixture {
 protected:
  game::UIManager& Manager() { return *harness_->Get<game::UIManager>("HUD/Manager"); }
  std::string Money() { return Label("HUD/Money/Amount"); }
  int Saves() { return static_cast<int>(TraceLines("save").size()); }
  int SceneLoads() { return static_cast<int>(TraceLines("scene").size()); }
};

struct StartCase {
  const char* name;
  int level;
  int money;
  int sound;
  bool upgradeShown;
  const char* soundIcon;
};

class StartUp : public Hud, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUp, ShowsTheLevelTheMoneyTheSoundAndTheUpgradeButtonFromItsLevelOn) {
  const StartCase& c = GetParam();
  Play(c.level, c.money, c.sound);
  EXPECT_EQ(Label("HUD/Top/LevelLabel"), "Level " + std::to_string(c.level));
  EXPECT_EQ(Money(), std::to_string(c.money));
  EXPECT_EQ(SpriteOf("HUD/Top/SoundButton/Icon"), c.soundIcon);
  EXPECT_TRUE(Shown("HUD/TutorialHand"));
  EXPECT_EQ(Shown("HUD/UpgradeButton"), c.upgradeShown);
  EXPECT_FALSE(Shown("HUD/Top/Objective")) << "no objective until the exit hands one over";

  // Play begins with the first input: the pre-game controls go, and nothing brings them back.
  GetEngine().GetInput().SetKey(engine::Key::Up, true);
  Frames(2);
  GetEngine().GetInput().SetKey(engine::Key::Up, false);
  EXPECT_NE(TraceLines("state").back().find("GameStarted"), std::string::npos);
  EXPECT_FALSE(Shown("HUD/TutorialHand"));
  EXPECT_FALSE(Shown("HUD/UpgradeButton"));
  Frames(30);
  EXPECT_FALSE(Shown("HUD/UpgradeButton"));
  EXPECT_EQ(Label("HUD/Top/LevelLabel"), "Level " + std::to_string(c.level));
}

// The tutorial hand teaches the drag without words: its knob and hand rise up the faint joystick,
// hold there pressed, and come back, and the stroke plays again and again until the first move.
TEST_F(Hud, TheTutorialHandDragsTheKnobUpAndBackOverAndOverBeforePlay) {
  Play();
  const engine::Transform& stroke = Object("HUD/TutorialHand/Stroke").GetTransform();
  const engine::Transform& hand = Object("HUD/TutorialHand/Stroke/Hand").GetTransform();
  const engine::Vec3 rest = stroke.LocalPosition();
  // Each pass of 1.8 s: pressed, up over its first half, held at the top, back and let go by its
  // end; the moments: held at the top, let go at the end, held at the top of the next pass.
  struct Moment {
    float after;
    float risen;
    float handScale;
  };
  for (const Moment& m : {Moment{1.2f, 120.0f, 0.86f}, Moment{0.55f, 0.0f, 1.0f}, Moment{1.25f, 120.0f, 0.86f}}) {
    harness_->RunFor(m.after);
    EXPECT_NEAR(stroke.LocalPosition().y - rest.y, m.risen, 1.0f);
    EXPECT_NEAR(hand.LocalScale().x, m.handScale, 0.01f);
    EXPECT_EQ(stroke.LocalPosition().x, rest.x);
  }
  GetEngine().GetInput().SetKey(engine::Key::Up, true);
  Frames(2);
  EXPECT_FALSE(Shown("HUD/TutorialHand"));
}

INSTANTIATE_TEST_SUITE_P(Levels, StartUp,
                         ::testing::Values(StartCase{"BelowTheUpgradeLevel", 1, 0, 0, false, "SoundOn"},
                                           StartCase{"AtTheUpgradeLevel", 2, 40, 1, true, "SoundOff"},
                                           StartCase{"Beyond", 7, 1234, 3, true, "SoundOff"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Hud, MoneyThatChangesInPlayShowsAtOnce) {
  Play();
  PlayerData data = PlayerResources::GetPlayerData();
  data.MoneyAmount += 15;
  PlayerResources::SetupData(data);
  EXPECT_EQ(Money(), "265");
}

// One tap toggles once: the sound button belongs to the HUD alone, and the icon follows the
// switch whoever flips it.
TEST_F(Hud, TwoSoundTapsRestoreTheIconAndTheSwitchAndTheMenuSwitchShowsOnTheButton) {
  Play(3, 250, 0);
  ASSERT_TRUE(Tap("SoundButton"));
  EXPECT_EQ(SpriteOf("HUD/Top/SoundButton/Icon"), "SoundOff");
  EXPECT_EQ(PlayerResources::GetPlayerData().SoundSwitcher, 1);
  EXPECT_EQ(Saves(), 1) << "one save for one tap";
  ASSERT_TRUE(Tap("SoundButton"));
  EXPECT_EQ(SpriteOf("HUD/Top/SoundButton/Icon"), "SoundOn");
  EXPECT_EQ(PlayerResources::GetPlayerData().SoundSwitcher, 0);
  EXPECT_EQ(OnDisk("s"), R"({"Level":3,"MoneyAmount":250,"SoundSwitcher":0,"UpgradeLevel":0})");
  EXPECT_EQ(Saves(), 2);

  // The settings menu switches through the setting the game bound to it.
  GetEngine().GetSystem<engine::PublisherSystem>()->Services().BoundSoundSetting().setOn(false);
  EXPECT_EQ(SpriteOf("HUD/Top/SoundButton/Icon"), "SoundOff");
}

TEST_F(Hud, TheSettingsButtonOpensThePublishersMenu) {
  Play();
  engine::ScriptedPublisher& ads = Ads("watched");
  ASSERT_TRUE(Tap("SettingsButton"));
  EXPECT_EQ(ads.CountOf("ShowSettings"), 1);
}

TEST_F(Hud, TheRestartButtonRestartsAtOnceWithoutAnAdvertUntilTheLevelIsWon) {
  Play();
  engine::ScriptedPublisher& ads = Ads("none@5");
  ASSERT_TRUE(Tap("RestartButton"));
  EXPECT_EQ(SceneLoads(), 3) << "boot, the level, the level again in the frame of the tap";
  EXPECT_EQ(ads.CountOf("ShowInterstitial"), 0);
  EXPECT_EQ(Saves(), 0);

  Frames();
  Raise(GameState::LevelCompleted);
  EXPECT_FALSE(Usable("HUD/Top/RestartButton"));
  EXPECT_FALSE(Tap("RestartButton"));
  Frames(3);
  EXPECT_EQ(SceneLoads(), 3);
}

struct PanelCase {
  const char* name;
  GameState state;
  const char* panel;
  const char* backdrop;
};

class Panels : public Hud, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(Panels, OpenAfterTheirDelay) {
  const PanelCase& c = GetParam();
  Play();
  Raise(c.state);
  const auto endedAt = Frame();
  harness_->RunFor(kPanelDelay - 0.05f);
  EXPECT_FALSE(Shown(c.backdrop));
  harness_->RunFor(0.1f);
  EXPECT_TRUE(Shown(c.backdrop));
  EXPECT_EQ(FramesOf(std::string(R"("event":"panel","name":")") + c.panel + R"(","what":"open")"),
            std::vector<std::uint64_t>{endedAt + 90});
}

INSTANTIATE_TEST_SUITE_P(
    Endings, Panels,
    ::testing::Values(PanelCase{"Caught", GameState::GameOver, "LosePanal", "HUD/LosePanel/Background"},
                      PanelCase{"Won", GameState::LevelCompleted, "WinPanal", "HUD/WinPanel/Background"}),
    [](const auto& p) { return std::string(p.param.name); });

// The first of the win and the capture holds: the other opens no panel of its own.
TEST_F(Hud, ACaptureAfterTheWinOpensNoLosePanelNorTheWinAfterTheCaptureAWinPanel) {
  Play();
  Raise(GameState::LevelCompleted);
  Frames(10);
  Raise(GameState::GameOver);
  harness_->RunFor(3.0f);
  EXPECT_TRUE(Shown("HUD/WinPanel/Background"));
  EXPECT_FALSE(Shown("HUD/LosePanel/Background"));
  EXPECT_EQ(game::LevelOutcome::Decided(), GameState::LevelCompleted);
  EXPECT_TRUE(TraceLines("lose").empty());

  Tap("RestartButton");
  EXPECT_EQ(SceneLoads(), 2) << "no restart after the win";
  harness_->Get<game::LevelController>("Services/LevelController")->Restart();
  Frames(2);
  Caught();
  Raise(GameState::LevelCompleted);
  harness_->RunFor(3.0f);
  EXPECT_TRUE(Shown("HUD/LosePanel/Background"));
  EXPECT_FALSE(Shown("HUD/WinPanel/Background"));
  EXPECT_TRUE(Usable("HUD/Top/RestartButton"));
}

TEST_F(Hud, ADisabledHudHearsNothingAndItsButtonsHaveNoListeners) {
  Play();
  Manager().SetEnabled(false);
  for (const char* button : {"SoundButton", "SettingsButton", "RestartButton"})
    EXPECT_EQ(harness_->Get<engine::Button>(std::string("HUD/Top/") + button)->OnClick().ListenerCount(), 0u) << button;
  Raise(GameState::GameOver);
  PlayerResources::SetupData({3, 999, 1, 0});
  harness_->RunFor(3.0f);
  EXPECT_FALSE(Shown("HUD/LosePanel/Background"));
  EXPECT_EQ(Money(), "250");
  EXPECT_EQ(SpriteOf("HUD/Top/SoundButton/Icon"), "SoundOn");
  EXPECT_TRUE(Shown("HUD/TutorialHand"));
}

TEST_F(Hud, AMoneyPopUpShowsTheAmountWhereTheMoneyWasUnderTheHudsNode) {
  Play();
  Manager().CreateMoneyCounterIcon({120.0f, 300.0f, 4.0f}, 5);
  Manager().CreateMoneyCounterIcon({400.0f, 500.0f, 6.0f}, 12);
  const auto& popUps = Object("HUD/Manager").GetTransform().Children();
  ASSERT_EQ(popUps.size(), 2u);
  const engine::Object& first = popUps[0]->GetObject();
  EXPECT_EQ(first.GetComponentInChildren<engine::Text>()->GetText(), "+5");
  EXPECT_EQ(popUps[1]->GetObject().GetComponentInChildren<engine::Text>()->GetText(), "+12");
  EXPECT_EQ(first.GetTransform().Position(), engine::Vec3(120.0f, 300.0f, 4.0f));
  EXPECT_EQ(first.GetTransform().LocalScale(), engine::Vec3(1.0f));
}

struct CountUpCase {
  const char* name;
  int amount;
  int step;
  // Frames from the call to the saved total; the label's values meanwhile, first and last.
  int frames;
  int firstShown;
  int lastShown;
};

class CountUp : public Hud, public ::testing::WithParamInterface<CountUpCase> {};

// The reward counts in one step a frame (the amount over 100, ties to even) for at most a second
// of frames, then the rest comes in one jump; the next level loads and saves the total with it.
TEST_P(CountUp, CountsTheRewardInThenSavesAndLoadsTheNextLevel) {
  const CountUpCase& c = GetParam();
  Play(3, 250);
  Raise(GameState::LevelCompleted);
  const auto start = Frame();
  Manager().AddMoneyAfterWinning(c.amount);
  Manager().AddMoneyAfterWinning(c.amount);
  std::vector<std::string> shown{Money()};
  while (TraceLines("countup").size() < 2 && Frame() < start + 200) {
    Frames();
    if (TraceLines("countup").size() < 2) shown.push_back(Money());
  }
  const int total = 250 + c.amount;
  EXPECT_EQ(Story({"countup", "money", "save"}, start),
            (std::vector<std::string>{
                R"({"event":"countup","what":"start","amount":)" + std::to_string(c.amount) + R"(,"step":)" +
                    std::to_string(c.step) + R"(,"from":250})",
                R"({"event":"money","amount":)" + std::to_string(c.amount) + R"(,"total":)" + std::to_string(total) + "}",
                R"({"event":"countup","what":"end","total":)" + std::to_string(total) + "}",
                R"({"event":"save","key":"s","value":"{\"Level\":4,\"MoneyAmount\":)" + std::to_string(total) +
                    R"(,\"SoundSwitcher\":0,\"UpgradeLevel\":0}","ok":true})"}))
      << "one count-up however often it is asked for, and one save, with the next level";
  EXPECT_EQ(FramesOf(R"("what":"end")").front() - start, static_cast<std::uint64_t>(c.frames));
  EXPECT_EQ(shown.front(), std::to_string(c.firstShown));
  EXPECT_EQ(shown.back(), std::to_string(c.lastShown));
  for (std::size_t i = 1; i < shown.size(); ++i)
    ASSERT_EQ(std::stoi(shown[i]) - std::stoi(shown[i - 1]), c.step) << "frame " << i;

  Frames(2);
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 4) << "level 3 is scene 3";
  EXPECT_EQ(Money(), std::to_string(total)) << "the next level shows the total";
}

INSTANTIATE_TEST_SUITE_P(Rewards, CountUp,
                         ::testing::Values(CountUpCase{"Nothing", 0, 0, 0, 250, 250},
                                           CountUpCase{"BelowOneStep", 40, 0, 60, 250, 250},
                                           CountUpCase{"TieToEvenDown", 150, 2, 60, 252, 370},
                                           CountUpCase{"TieToEvenUp", 250, 2, 60, 252, 370},
                                           CountUpCase{"TenAFrame", 1000, 10, 60, 260, 850}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Hud, TheCountUpLastsASecondOfFramesAtFiftyFramesASecondToo) {
  Play(3, 250);
  Manager().AddMoneyAfterWinning(1000);
  const auto start = Frame();
  harness_->Step(49, 0.02f);
  EXPECT_EQ(Money(), "750");
  harness_->Step(1, 0.02f);
  EXPECT_EQ(FramesOf(R"("what":"end")"), std::vector<std::uint64_t>{start + 50});
  EXPECT_EQ(PlayerResources::GetCurrentMoneyAmount(), 1250);
}

TEST_F(Hud, TheCountUpKeepsToTheLargestAmountOfMoney) {
  Play(3, 2147483000);
  Manager().AddMoneyAfterWinning(1000);
  harness_->RunFor(1.2f);
  EXPECT_EQ(PlayerResources::GetCurrentMoneyAmount(), 2147483647);
}

// The fade between levels: the closing curtain shuts over the count-up's last 0.3 s, easing,
// and stands closed in the frame the next level is saved and asked for, which comes no later
// than without it; the next level's own curtain clears from dark.
struct CurtainCase {
  const char* name;
  int amount;
  // The count-up's frame at which the curtain begins to close (at 60 frames a second).
  int closesFrom;
};

class Curtain : public Hud, public ::testing::WithParamInterface<CurtainCase> {};

TEST_P(Curtain, ClosesOverTheCountUpsLastMomentsAndStandsClosedInTheFrameOfTheLoad) {
  const CurtainCase& c = GetParam();
  Play(3, 250);
  Raise(GameState::LevelCompleted);
  engine::Object& curtain = Object("HUD/ClosingCurtain");
  const engine::CanvasGroup& group = *curtain.GetComponent<engine::CanvasGroup>();
  EXPECT_FALSE(curtain.ActiveSelf()) << "open while the level plays";
  // The money reaches the memory in the frame of the load, once the curtain is closed.
  std::optional<float> atTheLoad;
  engine::Subscription paid =
      PlayerResources::OnMoneyChanged.Subscribe([&](int) { atTheLoad = curtain.ActiveSelf() ? group.Alpha() : 0.0f; });
  const auto start = Frame();
  Manager().AddMoneyAfterWinning(c.amount);
  std::vector<float> alphas;
  while (!atTheLoad && Frame() < start + 200) {
    alphas.push_back(curtain.ActiveSelf() ? group.Alpha() : 0.0f);
    Frames();
  }
  ASSERT_TRUE(atTheLoad.has_value());
  EXPECT_EQ(*atTheLoad, 1.0f) << "closed when the next level is asked for";
  // Asked for outside a frame (nothing to count), the load comes at the end of the next.
  if (GetEngine().HasPendingLoad()) Frames();
  const auto loadFrame = FramesOf(R"("what":"end")").front();
  EXPECT_EQ(FramesOf(R"("event":"save")"), std::vector<std::uint64_t>{loadFrame}) << "the one save, in the same frame";
  const std::size_t closing = static_cast<std::size_t>(
      std::find_if(alphas.begin(), alphas.end(), [](float a) { return a > 0.0f; }) - alphas.begin());
  EXPECT_EQ(closing, static_cast<std::size_t>(c.closesFrom));
  for (std::size_t i = closing + 1; i < alphas.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(alphas[i], alphas[i - 1]) << "easing shut";
    EXPECT_LT(alphas[i], 1.0f);
  }

  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 4);
  EXPECT_FALSE(Shown("HUD/ClosingCurtain")) << "the next level opens with it open";
  EXPECT_GT(Object("HUD/Curtain").GetComponent<engine::CanvasGroup>()->Alpha(), 0.9f) << "and clears from dark";
  harness_->RunFor(0.5f);
  EXPECT_EQ(Object("HUD/Curtain").GetComponent<engine::CanvasGroup>()->Alpha(), 0.0f);
}

// A reward counts in over a second of frames (the load at frame 60 as always), the curtain
// closing over frames 42 to 59; nothing to count ends at once, the curtain closed with it.
INSTANTIATE_TEST_SUITE_P(Rewards, Curtain,
                         ::testing::Values(CurtainCase{"OverTheLastFrames", 100, 42}, CurtainCase{"AtOnce", 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// The objective box and the pointers in a level of two guards and three prisoners, each with its
// pointer arrow in the HUD's area for pointers.
class Objectives : public gametest::HudFixture {
 protected:
  void LoadRoom() {
    Start();
    std::string arrows;
    auto arrow = [&arrows](const std::string& name) {
      arrows += std::string(arrows.empty() ? "" : ",") + R"({"name": ")" + name +
                R"( Arrow", "components": [{"type": "UIRect"}], "children": [{"name": "Icon", "components": [{"type": "UIRect"}]}]})";
      return R"("_pointerIconTransform": "HUD/Pointers/)" + name + R"( Arrow", "_iconItself": "HUD/Pointers/)" + name +
             R"( Arrow/Icon")";
    };
    // The roster lists guards only: each a guard of the game, standing on one patrol point.
    auto guard = [&arrow](const std::string& name) {
      return R"({"template": "Guard", "name": ")" + name + R"(", "addChildren": {"Points": [{"name": "Post"}]},
                 "overrides": {"": {"UIIconPointer": {)" + arrow(name) + "}}}}";
    };
    // The game's prisoners, caged, pointing at the HUD's arrows.
    auto prisoner = [&arrow](const std::string& name) {
      return R"({"template": "Prisoner", "name": ")" + name + R"(", "overrides": {"": {"UIIconPointer": {)" + arrow(name) +
             "}}}}";
    };
    const std::string guards = guard("Guard 1") + "," + guard("Guard 2");
    const std::string prisoners = prisoner("Prisoner 1") + "," + prisoner("Prisoner 2") + "," + prisoner("Prisoner 3");
    harness_->LoadSceneText(R"({"objects": [
      {"template": "LevelServices", "name": "Services",
       "addChildren": {"EnemiesContainer": [)" + guards + R"(], "PrisonersContainer": [)" + prisoners + R"(]}},
      {"template": "Hud", "name": "HUD", "addChildren": {"Pointers": [)" + arrows + R"(]}},
      {"name": "Context", "components": [{"type": "PlayerMovementInstaller", "_playerMovement": "Hero"},
                                         {"type": "FloatingJoystickInstaller", "_floatingJoystick": "HUD/Joystick"}]},
      {"template": "Hero", "name": "Hero"}]})",
                            "level");
  }
  game::UIManager& Manager() { return *harness_->Get<game::UIManager>("HUD/Manager"); }
  std::string Box() { return "HUD/Top/Objective"; }
  std::string Arrows() {
    std::string on;
    for (const char* name : {"Guard 1", "Guard 2", "Prisoner 1", "Prisoner 2", "Prisoner 3"})
      on += Object(std::string("HUD/Pointers/") + name + " Arrow").ActiveSelf() ? '1' : '0';
    return on;
  }
  game::PrisonersContainer& PrisonersOf() {
    return *harness_->Get<game::PrisonersContainer>("Services/PrisonersContainer");
  }
  game::EnemiesContainer& GuardsOf() { return *harness_->Get<game::EnemiesContainer>("Services/EnemiesContainer"); }
};

struct ObjectiveCase {
  const char* name;
  ExitState objective;
  bool boxShown;
  const char* text;
  engine::Color color;
  bool counterShown;
  const char* counterSprite;
  const char* count;
  const char* arrows;  // guards then prisoners
};

class ObjectiveBox : public Objectives, public ::testing::WithParamInterface<ObjectiveCase> {};

TEST_P(ObjectiveBox, ShowsTheSentenceTheCountAtOnceAndThePointersToReach) {
  const ObjectiveCase& c = GetParam();
  LoadRoom();
  // Before the first frame, so before the containers start.
  Manager().SetupObjectives(c.objective);
  EXPECT_EQ(Object(Box()).ActiveSelf(), c.boxShown);
  EXPECT_EQ(Label(Box() + "/Text"), c.text);
  EXPECT_EQ(Object(Box() + "/Text").GetComponent<engine::Text>()->GetColor(), c.color);
  EXPECT_EQ(Object(Box() + "/Counter").ActiveSelf(), c.counterShown);
  EXPECT_EQ(SpriteOf(Box() + "/Counter/Icon"), c.counterSprite);
  EXPECT_EQ(Label(Box() + "/Counter/Amount"), c.count);
  EXPECT_EQ(Arrows(), c.arrows);

  // Only the level's own objective counts.
  Frames();
  PrisonersOf().OnPrisonersAmountChanged.Raise(1);
  GuardsOf().OnEnemyKilled.Raise(0);
  const char* after = c.objective == ExitState::Prisoners ? "1" : c.objective == ExitState::Enemies ? "0" : c.count;
  EXPECT_EQ(Label(Box() + "/Counter/Amount"), after);
  EXPECT_EQ(SpriteOf(Box() + "/Counter/Icon"), c.counterSprite);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ObjectiveBox,
    ::testing::Values(ObjectiveCase{"Open", ExitState::Open, false, "", engine::Color::White(), false, "PrisonerCounter", "0",
                                    "00000"},
                      // The HUD's light blue, which reads on the box's dark ground.
                      ObjectiveCase{"Prisoners", ExitState::Prisoners, true, "Save all prisoners", {0.5f, 0.72f, 1.0f, 1.0f},
                                    true, "PrisonerCounter", "3", "00111"},
                      ObjectiveCase{"Enemies", ExitState::Enemies, true, "Kill all enemies", engine::Color::White(), true,
                                    "GuardCounter", "2", "11000"},
                      ObjectiveCase{"Unknown", static_cast<ExitState>(7), false, "", engine::Color::White(), true,
                                    "PrisonerCounter", "0", "11111"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Objectives, TheCounterFollowsAgainOnceTheHudIsEnabledAgain) {
  LoadRoom();
  Frames();
  Manager().SetupObjectives(ExitState::Prisoners);
  EXPECT_EQ(Label(Box() + "/Counter/Amount"), "3") << "after the containers started too";
  EXPECT_EQ(TraceLines("objective").back(), R"({"frame":0,"event":"objective","objective":"Prisoners","count":3})");
  Manager().SetEnabled(false);
  PrisonersOf().OnPrisonersAmountChanged.Raise(2);
  EXPECT_EQ(Label(Box() + "/Counter/Amount"), "3");
  Manager().SetEnabled(true);
  PrisonersOf().OnPrisonersAmountChanged.Raise(1);
  EXPECT_EQ(Label(Box() + "/Counter/Amount"), "1");
  EXPECT_EQ(TraceLines("objective").size(), 2u);
}

struct FaultCase {
  const char* name;
  const char* overrides;
  const char* message;
};

class HudFaults : public Hud, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(HudFaults, AreLoadErrorsNamingTheObjectAndTheField) {
  Start();
  try {
    harness_->LoadSceneText(std::string(R"({"objects": [
      {"template": "LevelServices", "name": "Services"},
      {"template": "Hud", "name": "HUD", "overrides": )") +
                                GetParam().overrides + R"(},
      {"name": "Context", "components": [{"type": "PlayerMovementInstaller", "_playerMovement": "Hero"},
                                         {"type": "FloatingJoystickInstaller", "_floatingJoystick": "HUD/Joystick"}]},
      {"template": "Hero", "name": "Hero"}]})",
                            "faulty");
    FAIL() << "expected a load error";
  } catch (const engine::LoadError& e) {
    // Each fault is a value the level set in the copy's overrides, so the level's file is named.
    EXPECT_EQ(e.what(), std::string("faulty: ") + GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, HudFaults,
    ::testing::Values(
        FaultCase{"NoLosePanel", R"({"Manager": {"UIManager": {"_losePanal": null}}})",
                  "HUD/Manager: UIManager._losePanal: names no LosePanal"},
        FaultCase{"NegativeDelay", R"({"Manager": {"UIManager": {"_timeToShowWinPanal": -1}}})",
                  "HUD/Manager: UIManager._timeToShowWinPanal: must be 0 or more seconds"},
        FaultCase{"NoSoundIcon", R"({"Manager": {"UIManager": {"_soundsOff": null}}})",
                  "HUD/Manager: UIManager._soundsOff: names no sprite"},
        FaultCase{"HeartThatNeverDrains", R"({"LosePanel": {"LosePanal": {"_heartCooldownTime": 0}}})",
                  "HUD/LosePanel: LosePanal._heartCooldownTime: must be more than 0 seconds"},
        FaultCase{"NoDeclineButton", R"({"LosePanel": {"LosePanal": {"_noThxButton": null}}})",
                  "HUD/LosePanel: LosePanal._noThxButton: names no Button"},
        FaultCase{"RewardBelowNothing", R"({"WinPanel": {"WinPanal": {"_moneyPerLevel": -100}}})",
                  "HUD/WinPanel: WinPanal._moneyPerLevel: must be 0 or more"},
        FaultCase{"NoCounterToCountIn", R"({"WinPanel": {"WinPanal": {"_uiManager": null}}})",
                  "HUD/WinPanel: WinPanal._uiManager: names no UIManager to count the reward in"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
