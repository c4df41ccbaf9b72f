// The win panel in the game's HUD: the level and the reward, the next button through an
// interstitial and the reward button through a rewarded video to the payout, the burst of money
// icons flying to the counter, and the HUD's count-up that puts the reward in memory for the
// next level to save. One payout per level however the player taps and the adverts answer, no
// coin lost in the count-up, and one save per win. The level is won by raising LevelCompleted.

#include <set>

#include "HudFixture.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/ui/FlyingMoneyIcon.h"
#include "game/ui/UIManager.h"
#include "game/ui/WinPanal.h"

namespace {

using game::GameState;
using game::PlayerResources;

class WinPanel : public gametest::HudFixture {
 protected:
  static constexpr const char* kWin = "HUD/WinPanel/Background/Panel/";

  WinPanel() = default;
  explicit WinPanel(std::string content) : HudFixture(std::move(content)) {}

  std::string Part(const char* child) { return std::string(kWin) + child; }
  // The level won, and the panel up after its delay.
  void Won() {
    Raise(GameState::LevelCompleted);
    harness_->RunFor(kPanelDelay);
  }
  // Won, and the next button revealed.
  void WonAndRevealed() {
    Won();
    harness_->RunFor(2.0f);
  }
  // A level of the game's own parts, its win panel set as given, at level 3 with 250 in memory.
  void PlayWith(const std::string& winPanal) {
    Start();
    PlayerResources::SetupData({3, 250, 0, 0});
    harness_->LoadSceneText(R"({"objects": [
      {"template": "LevelServices", "name": "Services"},
      {"template": "Hud", "name": "HUD", "overrides": {"WinPanel": {"WinPanal": )" + winPanal + R"(}}},
      {"name": "Context", "components": [{"type": "PlayerMovementInstaller", "_playerMovement": "Hero"},
                                         {"type": "FloatingJoystickInstaller", "_floatingJoystick": "HUD/Joystick"}]},
      {"template": "Hero", "name": "Hero"}]})",
                            "level");
    Frames();
  }

  std::string Money() { return Label("HUD/Money/Amount"); }
  std::vector<game::FlyingMoneyIcon*> Icons() {
    std::vector<game::FlyingMoneyIcon*> icons;
    for (engine::Transform* child : Object("HUD/FlyingMoney").GetTransform().Children())
      if (auto* icon = child->GetObject().GetComponent<game::FlyingMoneyIcon>()) icons.push_back(icon);
    return icons;
  }
  engine::Vec3 PositionOf(const char* path) { return Object(path).GetTransform().Position(); }
  std::string Record(int level, int money) {
    return R"({"Level":)" + std::to_string(level) + R"(,"MoneyAmount":)" + std::to_string(money) +
           R"(,"SoundSwitcher":0,"UpgradeLevel":0})";
  }
  std::vector<std::uint64_t> Pays() { return FramesOf(R"("event":"win","what":"pay")"); }
};

TEST_F(WinPanel, OpensWithTheLevelAndTheRewardsAndRevealsTheNextButtonAfterItsTime) {
  Play(3, 250);
  Ads("watched");
  Won();
  EXPECT_TRUE(Shown("HUD/WinPanel/Background"));
  EXPECT_EQ(Label(Part("LevelLabel")), "Level 3");
  EXPECT_EQ(Label(Part("MoneyHolder/Amount")), "+100");
  EXPECT_EQ(Label(Part("RewardButton/Label")), "+250") << "the level's money and the video's";
  EXPECT_TRUE(Usable(Part("RewardButton")));
  EXPECT_FALSE(Shown(Part("NextButton")));
  harness_->RunFor(1.95f);
  EXPECT_FALSE(Shown(Part("NextButton")));
  harness_->RunFor(0.1f);
  EXPECT_TRUE(Shown(Part("NextButton")));
  EXPECT_TRUE(Usable(Part("NextButton")));
}

struct PayCase {
  const char* name;
  const char* ads;
  const char* button;
  int interstitials;
  int videos;
  int paid;
};

class Payout : public WinPanel, public ::testing::WithParamInterface<PayCase> {};

// The payout: the holder goes, the sound plays, the icons fly, and a second later the HUD counts
// the reward in; the next level saves it, once, and loads.
TEST_P(Payout, PaysTheRewardCountsItInAndTheNextLevelSavesItOnce) {
  const PayCase& c = GetParam();
  Play(3, 250);
  engine::ScriptedPublisher& ads = Ads(c.ads);
  WonAndRevealed();
  const auto from = Frame();
  ASSERT_TRUE(Tap(c.button));
  ASSERT_EQ(Pays().size(), 1u);
  const auto paidAt = Pays().front();
  EXPECT_FALSE(Shown(Part("MoneyHolder")));
  EXPECT_EQ(Icons().size(), 12u);
  harness_->RunFor(2.5f);

  EXPECT_EQ(ads.CountOf("ShowInterstitial"), c.interstitials);
  EXPECT_EQ(ads.CountOf("ShowRewardedVideo"), c.videos);
  const int total = 250 + c.paid;
  EXPECT_EQ(Story({"sound", "win", "countup", "money", "save", "scene"}, from),
            (std::vector<std::string>{
                R"({"event":"sound","object":"win","clip":"win"})",
                R"({"event":"win","what":"pay","amount":)" + std::to_string(c.paid) + R"(,"icons":12})",
                R"({"event":"countup","what":"start","amount":)" + std::to_string(c.paid) + R"(,"step":)" +
                    std::to_string(engine::RoundToInt(c.paid / 100.0f)) + R"(,"from":250})",
                R"({"event":"money","amount":)" + std::to_string(c.paid) + R"(,"total":)" + std::to_string(total) + "}",
                R"({"event":"countup","what":"end","total":)" + std::to_string(total) + "}",
                R"({"event":"save","key":"s","value":)" + nlohmann::json(Record(4, total)).dump() + R"(,"ok":true})",
                R"({"event":"scene","index":4,"name":"Hideout"})"}));
  EXPECT_EQ(FramesOf(R"("what":"start")").back(), paidAt + 60) << "a second after the payout";
  EXPECT_EQ(OnDisk("s"), Record(4, total));
  EXPECT_EQ(Money(), std::to_string(total)) << "the next level shows the total";
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Payout,
    ::testing::Values(PayCase{"NextAfterAnInterstitial", "watched", "NextButton", 1, 0, 100},
                      PayCase{"NextWithNoVideoThere", "none", "NextButton", 1, 0, 100},
                      PayCase{"AWatchedVideoPaysMoreWithNoInterstitial", "watched", "RewardButton", 0, 1, 250}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(WinPanel, WithNoIconsToLaunchTheCountUpStillBeginsASecondLater) {
  PlayWith(R"({"_moneyGRXAmount": 0})");
  Won();
  ASSERT_TRUE(Tap("RewardButton"));
  ASSERT_EQ(Pays().size(), 1u);
  EXPECT_NE(TraceLines("win").back().find(R"("amount":250,"icons":0)"), std::string::npos);
  EXPECT_TRUE(Icons().empty());
  harness_->RunFor(1.1f);
  EXPECT_EQ(FramesOf(R"("what":"start")"), std::vector<std::uint64_t>{Pays().front() + 60});
}

// The icons scatter by a fifth of the screen's height, across as well as down: on a phone of
// 1080 x 1920 up to 384 pixels either side of the spawn point and up to 384 below it, further
// across than a fifth of its width would reach. A target is read from an icon's first step,
// which covers frame time x _multiplier (2) of its way there.
TEST_F(WinPanel, OnAScreen1920PixelsHighTheIconsLandWithin384PixelsAcrossAndBelow) {
  PlayWith(R"({"_moneyGRXAmount": 200})");
  GetEngine().GetInput().SetWindowSize({1080.0f, 1920.0f});
  Won();
  ASSERT_TRUE(Tap("RewardButton"));
  const engine::Vec3 spawn = PositionOf("HUD/WinPanel/Background/Panel/SpawnPoint");
  const auto icons = Icons();
  ASSERT_EQ(icons.size(), 200u);
  std::vector<engine::Vec3> starts;
  for (const auto* icon : icons) starts.push_back(icon->GetTransform().Position());
  Frames();
  const float firstStep = (1.0f / 60.0f) * 2.0f;
  float widest = 0.0f;
  float deepest = 0.0f;
  for (std::size_t i = 0; i < icons.size(); ++i) {
    ASSERT_EQ(starts[i], spawn) << "icon " << i << " starts at the spawn point";
    const engine::Vec3 target = starts[i] + (icons[i]->GetTransform().Position() - starts[i]) / firstStep;
    const engine::Vec3 offset = target - spawn;
    EXPECT_LE(std::abs(offset.x), 384.01f) << "icon " << i;
    EXPECT_GE(offset.y, -384.01f) << "icon " << i;
    EXPECT_LE(offset.y, 0.01f) << "icon " << i;
    EXPECT_NEAR(offset.z, 0.0f, 1e-3f);
    widest = std::max(widest, std::abs(offset.x));
    deepest = std::max(deepest, -offset.y);
  }
  EXPECT_GT(widest, 0.2f * 1080.0f) << "the height, not the width, sets the scatter across";
  EXPECT_GT(deepest, 300.0f);
}

// The first leg ends after half a second at _multiplier 2, a whisker short of its target; the
// second follows the counter wherever it goes, and every icon is there within ten seconds.
TEST_F(WinPanel, IconsEaseToTheirTargetThenFollowTheCounterAndRestThere) {
  PlayWith(R"({"_moneyGRXAmount": 6})");
  Won();
  ASSERT_TRUE(Tap("RewardButton"));
  game::FlyingMoneyIcon& icon = *Icons().front();
  engine::Vec3 previous = icon.GetTransform().Position();
  std::vector<engine::Vec3> path{previous};
  for (int frame = 0; frame < 31; ++frame) {
    Frames();
    path.push_back(icon.GetTransform().Position());
  }
  const engine::Vec3 target = path[0] + (path[1] - path[0]) * 30.0f;
  EXPECT_LT(glm::distance(path[29], target), 1.0f) << "near its target after 29 frames";
  EXPECT_GT(glm::distance(path[29], target), 0.0f) << "but not quite there";
  const engine::Vec3 counter = PositionOf("HUD/Money/Coin");
  EXPECT_NEAR(glm::distance(path[30], path[29]), 0.0f, 1e-3f) << "the second leg's first frame moves nothing";
  EXPECT_LT(glm::distance(path[31], counter), glm::distance(path[30], counter)) << "then it heads for the counter";

  // The counter moves; the icons follow it.
  engine::Transform& coin = Object("HUD/Money/Coin").GetTransform();
  coin.SetPosition(coin.Position() + engine::Vec3{-200.0f, -300.0f, 0.0f});
  harness_->RunFor(10.5f);
  for (const auto* each : Icons()) {
    EXPECT_LT(glm::distance(each->GetTransform().Position(), coin.Position()), 1.0f);
    EXPECT_TRUE(each->GetObject().ActiveSelf()) << "an icon rests at the counter";
  }
}

// The HUD's money counter reads over the panel's backdrop from the payout to the load: what a
// player sees at the amount is the amount (or a coin flying over it), never the backdrop.
TEST_F(WinPanel, TheMoneyCounterReadsOverTheBackdropWhileTheCoinsFlyAndTheCountUpRuns) {
  Play(3, 250);
  Ads("none");
  WonAndRevealed();
  const engine::UISystem& ui = *GetEngine().GetSystem<engine::UISystem>();
  const engine::Vec2 centre = Object("HUD/Money/Amount").GetComponent<engine::UIRect>()->ScreenCenter();
  // Above the counter, over the bar's buttons.
  const engine::Vec2 beside{centre.x, centre.y + 90.0f};
  ASSERT_TRUE(Tap("NextButton"));
  int seen = 0;
  while (TraceLines("countup").size() < 2) {
    ASSERT_LT(seen, 200) << "the count-up never ended";
    // In the count-up's last moments the curtain closes over everything.
    const bool closing = Shown("HUD/ClosingCurtain");
    const engine::Graphic* top = ui.TopmostDrawnAt(centre);
    ASSERT_NE(top, nullptr);
    const std::string path = top->GetObject().GetTransform().Parent()->GetObject().Name();
    if (!closing) {
      EXPECT_TRUE(&top->GetObject() == &Object("HUD/Money/Amount") || path == "FlyingMoney")
          << "frame " << seen << ": " << top->GetObject().Name();
      EXPECT_EQ(ui.TopmostDrawnAt(beside), Object("HUD/WinPanel/Background").GetComponent<engine::Graphic>())
          << "while the backdrop covers the rest of the HUD";
    }
    Frames();
    ++seen;
  }
  EXPECT_GT(seen, 60) << "through the payout's second and the count-up";
}

TEST_F(WinPanel, TapsAfterThePayoutBeganAreIgnored) {
  Play(3, 250);
  engine::ScriptedPublisher& ads = Ads("watched");
  WonAndRevealed();
  ASSERT_TRUE(Tap("NextButton"));
  EXPECT_FALSE(Usable(Part("NextButton")));
  EXPECT_FALSE(Usable(Part("RewardButton")));
  EXPECT_FALSE(Tap("RewardButton"));
  EXPECT_FALSE(Tap("NextButton"));
  harness_->Get<game::WinPanal>("HUD/WinPanel")->ShowReward();
  harness_->Get<game::WinPanal>("HUD/WinPanel")->GiveLevelMoney();
  harness_->RunFor(2.5f);
  EXPECT_EQ(Pays().size(), 1u);
  EXPECT_EQ(ads.CountOf("ShowRewardedVideo"), 0);
  EXPECT_EQ(TraceLines("save").size(), 1u);
  EXPECT_EQ(OnDisk("s"), Record(4, 350));
}

struct DoubleTapCase {
  const char* name;
  const char* first;
  const char* second;
  int paid;
};

class DoubleTapOnWin : public WinPanel, public ::testing::WithParamInterface<DoubleTapCase> {};

// Both buttons lock at the tap, not at the payout: a second tap while the advert shows pays
// nothing more, and the level moves on by one.
TEST_P(DoubleTapOnWin, WhileTheAdvertShowsPaysOnceAndMovesOnOneLevel) {
  const DoubleTapCase& c = GetParam();
  Play(3, 250);
  engine::ScriptedPublisher& ads = Ads("watched@5");
  WonAndRevealed();
  ASSERT_TRUE(Tap(c.first));
  EXPECT_FALSE(Tap(c.second));
  harness_->Get<game::WinPanal>("HUD/WinPanel")->ShowReward();
  harness_->RunFor(3.0f);
  EXPECT_EQ(ads.CountOf("ShowInterstitial") + ads.CountOf("ShowRewardedVideo"), 1);
  ASSERT_EQ(Pays().size(), 1u);
  EXPECT_NE(TraceLines("win").back().find(R"("amount":)" + std::to_string(c.paid)), std::string::npos);
  EXPECT_EQ(TraceLines("save").size(), 1u);
  EXPECT_EQ(OnDisk("s"), Record(4, 250 + c.paid));
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 4);
  EXPECT_EQ(PlayerResources::GetPlayerData().Level, 4);
}

INSTANTIATE_TEST_SUITE_P(Adverts, DoubleTapOnWin,
                         ::testing::Values(DoubleTapCase{"RewardTwice", "RewardButton", "RewardButton", 250},
                                           DoubleTapCase{"NextTwice", "NextButton", "NextButton", 100},
                                           DoubleTapCase{"RewardThenNext", "RewardButton", "NextButton", 250},
                                           DoubleTapCase{"NextThenReward", "NextButton", "RewardButton", 100}),
                         [](const auto& p) { return std::string(p.param.name); });

// A video that does not come is no dead end: the buttons come back, and the reward button says
// whether a video is there to watch.
TEST_F(WinPanel, AVideoClosedEarlyReleasesBothButtonsAndPaysNothing) {
  Play(3, 250);
  Ads("closed@5");
  WonAndRevealed();
  ASSERT_TRUE(Tap("RewardButton"));
  EXPECT_FALSE(Usable(Part("NextButton")));
  harness_->RunFor(0.2f);
  EXPECT_TRUE(Usable(Part("NextButton")));
  EXPECT_TRUE(Usable(Part("RewardButton"))) << "another try";
  EXPECT_EQ(Label(Part("RewardButton/Label")), "+250");
  EXPECT_TRUE(Pays().empty());
  ASSERT_TRUE(Tap("NextButton"));
  harness_->RunFor(0.2f);
  EXPECT_NE(TraceLines("win").back().find(R"("amount":100)"), std::string::npos);
}

TEST_F(WinPanel, TheRewardButtonSaysWhenNoVideoIsThereAndOffersOneThatArrives) {
  Play(3, 250);
  Ads("none");
  Won();
  EXPECT_EQ(Label(Part("RewardButton/Label")), "No video");
  EXPECT_FALSE(Usable(Part("RewardButton")));
  EXPECT_FALSE(Tap("RewardButton"));
  harness_->RunFor(2.0f);
  EXPECT_FALSE(Usable(Part("RewardButton")));
  Ads("watched");
  harness_->RunFor(1.0f);
  EXPECT_EQ(Label(Part("RewardButton/Label")), "+250") << "asked again once a second";
  ASSERT_TRUE(Tap("RewardButton"));
  EXPECT_NE(TraceLines("win").back().find(R"("amount":250)"), std::string::npos);
}

// Money collected while the reward counts in shows at once and is saved with it: the count-up
// counts over the money held, not towards a total fixed when it began.
TEST_F(WinPanel, ACoinCollectedDuringTheCountUpIsInTheSavedTotal) {
  Play(3, 250);
  Ads("watched");
  WonAndRevealed();
  ASSERT_TRUE(Tap("NextButton"));
  harness_->RunFor(1.5f);
  ASSERT_EQ(TraceLines("countup").size(), 1u) << "counting";
  const int shown = std::stoi(Money());
  PlayerResources::AddMoney(GetEngine(), 5);
  EXPECT_EQ(Money(), std::to_string(shown + 5));
  Frames();
  EXPECT_EQ(Money(), std::to_string(shown + 6)) << "one step of 1 a frame on top";
  harness_->RunFor(1.0f);
  EXPECT_EQ(OnDisk("s"), Record(4, 355));
  EXPECT_EQ(Money(), "355");
}

// A kill of the process at any moment from the payout to the next level's load finds on disk
// either the level as it was or the next level with the reward, never the reward banked on the
// same level; a relaunch after a kill mid-count plays the level again with the money it had.
TEST_F(WinPanel, AKillBetweenThePayoutAndTheLoadNeverPaysTwice) {
  Play(3, 250);
  Ads("watched");
  WonAndRevealed();
  ASSERT_TRUE(Tap("NextButton"));
  std::set<std::string> seen;
  for (int frame = 0; frame < 150; ++frame) {
    seen.insert(OnDisk("s").value_or("nothing"));
    Frames();
  }
  // Every write is a state a kill may leave, also between two writes of one frame.
  for (const std::string& save : TraceLines("save")) seen.insert(nlohmann::json::parse(save)["value"]);
  EXPECT_EQ(seen, (std::set<std::string>{Record(3, 250), Record(4, 350)}));
  EXPECT_EQ(TraceLines("save").size(), 1u);

  // The same win again, killed half way through the count-up, then relaunched.
  harness_.reset();
  gametest::ResetGameStatics();
  StoreBefore("s", Record(3, 250));
  Boot();
  Ads("watched");
  WonAndRevealed();
  ASSERT_TRUE(Tap("NextButton"));
  harness_->RunFor(1.5f);
  ASSERT_EQ(TraceLines("countup").size(), 3u) << "the first run's two lines and this start";
  harness_.reset();
  gametest::ResetGameStatics();
  Boot();
  EXPECT_EQ(Label("HUD/Top/LevelLabel"), "Level 3");
  EXPECT_EQ(Money(), "250");
  EXPECT_EQ(OnDisk("s"), Record(3, 250));
}

struct LoopCase {
  const char* ads;
  // The buttons tapped in turn once the next button shows, and the reward the payout counts in.
  std::vector<const char*> taps;
  int paid;
};

// The game's own first level.
class TheLoop : public WinPanel, public ::testing::WithParamInterface<LoopCase> {
 protected:
  TheLoop() : WinPanel(SNEAK_CONTENT_DIR) {}
};

// Stroll, the first level, on a first launch, played by its winning replay: the hero collects
// the trail's seven coins (six of 5, one of 10) and walks onto the exit's pad, which wins the
// level; the win panel pays under each answer of the adverts; the next level saves the coins and
// the reward in one write and loads; a relaunch on that save opens level 2 with that money.
TEST_P(TheLoop, TheFirstLevelWonSavesItsCoinsAndItsRewardOnceAndARelaunchOpensLevelTwoWithThem) {
  const LoopCase& c = GetParam();
  Start();
  Ads(c.ads);
  const engine::InputScript script =
      engine::InputScript::ReadFile(SNEAK_TEST_FIXTURES "/../replays/Stroll/keyboard.input");
  GetEngine().LoadSceneNow(0);
  constexpr std::uint64_t kPlayed = 480;
  for (std::uint64_t frame = 0; frame < kPlayed; ++frame) {
    script.Apply(frame, GetEngine().GetInput());
    Frames();
  }
  std::vector<std::string> coins(6, "5");
  coins.emplace_back("10");
  std::vector<std::string> paid;
  int total = 0;
  for (const std::string& amount : coins) {
    total += std::stoi(amount);
    paid.push_back(R"({"event":"money","amount":)" + amount + R"(,"total":)" + std::to_string(total) + "}");
  }
  ASSERT_EQ(Story({"money"}), paid);
  ASSERT_EQ(Story({"state"}).back(), R"({"event":"state","state":"LevelCompleted"})") << "won in play";
  ASSERT_FALSE(OnDisk("s")) << "nothing saved before the win";

  harness_->RunFor(kPanelDelay + 2.0f);
  for (const char* button : c.taps) {
    Tap(button);
    harness_->RunFor(0.2f);
  }
  harness_->RunFor(2.5f);
  total += c.paid;
  EXPECT_EQ(Story({"win", "save", "scene"}, kPlayed),
            (std::vector<std::string>{
                R"({"event":"win","what":"pay","amount":)" + std::to_string(c.paid) + R"(,"icons":12})",
                R"({"event":"save","key":"s","value":)" + nlohmann::json(Record(2, total)).dump() + R"(,"ok":true})",
                R"({"event":"scene","index":2,"name":"Sentry"})"}));

  harness_.reset();
  gametest::ResetGameStatics();
  Boot();
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 2);
  EXPECT_EQ(Label("HUD/Top/LevelLabel"), "Level 2");
  EXPECT_EQ(Money(), std::to_string(total));
}

INSTANTIATE_TEST_SUITE_P(Adverts, TheLoop,
                         ::testing::Values(LoopCase{"watched", {"RewardButton"}, 250},
                                           LoopCase{"closed", {"RewardButton", "NextButton"}, 100},
                                           LoopCase{"none", {"RewardButton", "NextButton"}, 100}),
                         [](const auto& p) { return std::string(p.param.ads); });

}  // namespace
