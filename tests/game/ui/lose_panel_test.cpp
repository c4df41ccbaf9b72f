// The lose panel in the game's HUD: the heart and its countdown to the revive video, the
// decline through an interstitial to a restart, a way out whatever the adverts answer, and one
// revive for one video however often the player taps. The hero is caught by raising GameOver.

#include "HudFixture.h"
#include "engine/input/InputScript.h"
#include "engine/physics/RigidBody.h"
#include "game/flow/LevelOutcome.h"

namespace {

using game::GameState;

constexpr const char* kCounting = "Revive by watching this video.\nThe video will start in {0} seconds.";
constexpr const char* kNoVideo = "No video to watch right now.";
constexpr const char* kClosedEarly = "Watch the video to the end to revive.";

std::string Counting(int seconds) { return engine::Format(kCounting, seconds); }

class LosePanel : public gametest::HudFixture {
 protected:
  bool Open() { return Shown("HUD/LosePanel/Background"); }
  bool DeclineShown() { return Shown(Panel("NoThxButton")); }
  std::string Note() { return Label(Panel("Note")); }
  float Heart() { return Image(Panel("Heart/Fill")).FillAmount(); }
  int Revives() { return static_cast<int>(FramesOf(R"("state":"Revive")").size()); }
  int SceneLoads() { return static_cast<int>(TraceLines("scene").size()); }

  // A level of the game's own parts whose heart drains in seconds.
  void PlayWithHeart(float seconds) {
    Start();
    harness_->LoadSceneText(R"({"objects": [
      {"template": "LevelServices", "name": "Services"},
      {"template": "Hud", "name": "HUD",
       "overrides": {"LosePanel": {"LosePanal": {"_heartCooldownTime": )" + std::to_string(seconds) + R"(}}}},
      {"name": "Context", "components": [{"type": "PlayerMovementInstaller", "_playerMovement": "Hero"},
                                         {"type": "FloatingJoystickInstaller", "_floatingJoystick": "HUD/Joystick"}]},
      {"template": "Hero", "name": "Hero"}]})",
                            "level");
    Frames();
  }
};

TEST_F(LosePanel, OpensWithTheLevelAFullHeartAndTheCountdownThenRevealsTheDecline) {
  Play(4);
  Ads("watched");
  Caught();
  EXPECT_TRUE(Open());
  EXPECT_EQ(Label(Panel("LevelLabel")), "Level 4");
  EXPECT_EQ(Note(), Counting(5));
  EXPECT_FLOAT_EQ(Heart(), 1.0f);
  EXPECT_TRUE(Usable(Panel("ReviveButton")));
  EXPECT_FALSE(DeclineShown());
  harness_->RunFor(1.9f);
  EXPECT_FALSE(DeclineShown());
  harness_->RunFor(0.15f);
  EXPECT_TRUE(DeclineShown());
  EXPECT_TRUE(Usable(Panel("NoThxButton")));
  EXPECT_LT(Heart(), 0.65f);
}

// The note counts 5 to 0 over the heart's whole cool-down: 5 and 0 hold about half as long as the
// numbers between, since the shown number is five times the heart rounded, ties to even.
TEST_F(LosePanel, TheHeartsNumbersOverATenSecondCoolDown) {
  PlayWithHeart(10.0f);
  Ads("closed");
  Caught();
  harness_->RunFor(10.5f);
  std::vector<int> shown;
  std::vector<std::uint64_t> at;
  for (const std::string& line : TraceLines("lose")) {
    const auto entry = nlohmann::json::parse(line);
    if (entry["what"] == "note") {
      shown.push_back(entry["n"]);
      at.push_back(entry["frame"]);
    }
    if (entry["what"] == "offer") at.push_back(entry["frame"]);
  }
  ASSERT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1, 0}));
  ASSERT_EQ(at.size(), 7u) << "then the video is offered";
  const std::vector<int> expected{60, 120, 120, 120, 120, 60};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(static_cast<int>(at[i + 1] - at[i]), expected[i], 2) << "the " << shown[i] << " held";
  EXPECT_EQ(FramesOf(R"("what":"offer","auto":true)"), std::vector<std::uint64_t>{at.back()});
  EXPECT_LT(Heart(), 0.01f);
}

TEST_F(LosePanel, TheHeartRunningEmptyOffersTheVideoAndAWatchedOneRevivesInPlace) {
  Play();
  Ads("watched");
  Caught();
  harness_->RunFor(4.9f);
  EXPECT_EQ(Revives(), 0);
  harness_->RunFor(0.2f);
  EXPECT_EQ(Revives(), 1);
  EXPECT_FALSE(Open());
  EXPECT_TRUE(game::LevelOutcome::IsPlaying());
  EXPECT_NE(TraceLines("panel").back().find(R"("name":"LosePanal","what":"close")"), std::string::npos);
}

// Before the fix a tap stopped the reveal of the decline button, and with no video to show the
// panel then had no way out at all.
TEST_F(LosePanel, AnEarlyReviveTapWithNoVideoStillLeavesAWayOut) {
  Play();
  engine::ScriptedPublisher& ads = Ads("watched");
  Caught();
  ads.GetAnswers().videoAvailable = false;
  harness_->RunFor(0.5f);
  ASSERT_TRUE(Tap("ReviveButton"));
  EXPECT_TRUE(DeclineShown()) << "at once";
  EXPECT_EQ(Note(), kNoVideo);
  EXPECT_FLOAT_EQ(Heart(), 0.0f);
  EXPECT_TRUE(Usable(Panel("ReviveButton"))) << "a video may come";
  harness_->RunFor(6.0f);
  EXPECT_EQ(Note(), kNoVideo) << "nothing counts to a video that will not start";
  EXPECT_EQ(ads.CountOf("ShowRewardedVideo"), 0);
  EXPECT_TRUE(Open());

  ASSERT_TRUE(Tap("NoThxButton"));
  EXPECT_EQ(SceneLoads(), 3) << "the level starts over";
}

// On a pad, A is the panel's main action, the revive, and B the decline once it shows.
TEST_F(LosePanel, APadRevivesWithAAndDeclinesWithB) {
  auto press = [&](engine::PadButton button) {
    GetEngine().GetInput().SetPadButton(button, true);
    Frames();
    GetEngine().GetInput().SetPadButton(button, false);
    Frames();
  };
  Play();
  Ads("watched");
  Caught();
  press(engine::PadButton::B);
  EXPECT_TRUE(Open()) << "no decline before it shows";
  press(engine::PadButton::A);
  EXPECT_EQ(Revives(), 1);

  Ads("none");
  Caught();
  ASSERT_TRUE(DeclineShown());
  press(engine::PadButton::B);
  EXPECT_EQ(SceneLoads(), 3) << "the level starts over";
}

TEST_F(LosePanel, WithNoVideoAtAllTheDeclineShowsAtOnceAndNothingCounts) {
  Play();
  Ads("none");
  Caught();
  EXPECT_TRUE(Open());
  EXPECT_TRUE(DeclineShown());
  EXPECT_EQ(Note(), kNoVideo);
  EXPECT_FLOAT_EQ(Heart(), 0.0f);
  harness_->RunFor(6.0f);
  EXPECT_EQ(TraceLines("lose"), std::vector<std::string>{TraceLines("lose").front()});
  EXPECT_NE(TraceLines("lose").front().find(R"("what":"reveal","why":"no_video")"), std::string::npos);
}

TEST_F(LosePanel, AVideoClosedEarlyRevivesNobodyShowsTheDeclineAndLetsThePlayerTryAgain) {
  Play();
  engine::ScriptedPublisher& ads = Ads("closed");
  Caught();
  ASSERT_TRUE(Tap("ReviveButton"));
  EXPECT_EQ(Revives(), 0);
  EXPECT_TRUE(Open());
  EXPECT_TRUE(DeclineShown());
  EXPECT_EQ(Note(), kClosedEarly);
  EXPECT_TRUE(Usable(Panel("ReviveButton")));
  EXPECT_TRUE(Usable(Panel("NoThxButton")));

  ads.GetAnswers().videoWatched = true;
  ASSERT_TRUE(Tap("ReviveButton"));
  EXPECT_EQ(Revives(), 1);
  EXPECT_FALSE(Open());
}

struct DoubleTapCase {
  const char* name;
  const char* ads;  // the --ads answer
  int framesToAnswer;
};

class DoubleTap : public LosePanel, public ::testing::WithParamInterface<DoubleTapCase> {};

// A tap that asks for a video locks both buttons until the answer: one video, one revive.
TEST_P(DoubleTap, OnReviveWhileTheVideoPlaysRevivesOnce) {
  Play();
  engine::ScriptedPublisher& ads = Ads(GetParam().ads);
  Caught();
  ASSERT_TRUE(Tap("ReviveButton"));
  EXPECT_FALSE(Tap("ReviveButton"));
  EXPECT_FALSE(Usable(Panel("ReviveButton")));
  Frames(GetParam().framesToAnswer);
  ads.ReleaseCallbacks();
  Frames();
  EXPECT_EQ(ads.CountOf("ShowRewardedVideo"), 1);
  EXPECT_EQ(Revives(), 1);
  EXPECT_FALSE(Open());
}

INSTANTIATE_TEST_SUITE_P(Adverts, DoubleTap,
                         ::testing::Values(DoubleTapCase{"AnswerAfterFrames", "watched@5", 5},
                                           DoubleTapCase{"AnswerAtOnce", "watched", 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// Held callbacks keep a video available while one is out, as a slow publisher may: without the
// lock the second tap would ask for a second video, and its answer revive a second time.
TEST_F(LosePanel, AHeldVideoAnswerIsOneRevive) {
  Play();
  engine::ScriptedPublisher& ads = Ads("watched");
  ads.GetAnswers().holdCallbacks = true;
  Caught();
  Tap("ReviveButton");
  Tap("ReviveButton");
  EXPECT_EQ(ads.HeldCallbacks(), 1u);
  ads.ReleaseCallbacks();
  EXPECT_EQ(Revives(), 1);
}

struct DeclineCase {
  const char* name;
  const char* ads;
  int framesToRestart;
};

class Decline : public LosePanel, public ::testing::WithParamInterface<DeclineCase> {};

TEST_P(Decline, RestartsTheLevelOnceAfterTheInterstitial) {
  Play();
  engine::ScriptedPublisher& ads = Ads(GetParam().ads);
  Caught();
  harness_->RunFor(2.1f);
  ASSERT_TRUE(DeclineShown());
  const auto tappedAt = Frame() + 1;
  ASSERT_TRUE(Tap("NoThxButton"));
  Tap("NoThxButton");
  Frames(GetParam().framesToRestart + 1);
  EXPECT_EQ(ads.CountOf("ShowInterstitial"), 1);
  EXPECT_EQ(FramesOf(R"("event":"scene","index":3)"),
            (std::vector<std::uint64_t>{0, tappedAt + GetParam().framesToRestart}));
  EXPECT_EQ(ads.CountOf("ShowRewardedVideo"), 0) << "no countdown offers a video meanwhile";
  EXPECT_TRUE(TraceLines("save").empty()) << "a restart saves nothing";
}

INSTANTIATE_TEST_SUITE_P(Adverts, Decline,
                         ::testing::Values(DeclineCase{"NoAdvert", "none", 0}, DeclineCase{"AdvertOfFiveFrames", "closed@5", 5},
                                           DeclineCase{"LongerThanTheHeart", "closed@400", 400}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LosePanel, CaughtAgainAfterARevivePanelAndButtonsComeBackAfresh) {
  Play();
  Ads("watched@3");
  Caught();
  ASSERT_TRUE(Tap("ReviveButton"));
  Frames(4);
  ASSERT_EQ(Revives(), 1);
  EXPECT_FALSE(DeclineShown()) << "a revive leaves the decline as it was";
  Frames(30);
  Caught();
  EXPECT_TRUE(Open());
  EXPECT_TRUE(Usable(Panel("ReviveButton")));
  EXPECT_EQ(Note(), Counting(5));
  harness_->RunFor(2.1f);
  EXPECT_TRUE(DeclineShown());
}

// The runs a player goes through, as --trace tells them: input scripts as sneak --input reads
// them, in the game's level, under each answer of --ads. Until the guards catch the hero, the
// capture is GameOver raised at a frame of the run.
class Runs : public LosePanel {
 protected:
  // Plays frames up to and including until; the hero is caught in frame caughtAt.
  void Run(std::string_view script, std::uint64_t caughtAt, std::uint64_t until) {
    const engine::InputScript commands = engine::InputScript::Parse(script, "run");
    for (std::uint64_t frame = Frame() + 1; frame <= until; ++frame) {
      commands.Apply(frame, GetEngine().GetInput());
      Frames();
      if (frame == caughtAt) Raise(GameState::GameOver);
    }
  }
  std::vector<std::string> Told() { return Story({"state", "panel", "lose", "click", "publisher", "scene"}, 2); }
  float HeroSpeed() { return glm::length(harness_->Get<engine::RigidBody>("Hero")->Velocity()); }
};

// The panel opens 90 frames after the capture. Its backdrop takes a tap on the restart button of
// the bar beneath; a tap on the revive button (at 270, 635 in the 540 x 960 window) reaches it.
TEST_F(Runs, CaughtThenRevivedByAWatchedVideoAndPlayGoesOn) {
  Play();
  Ads("watched");
  Run("3 key up down\n"
      "8 key up up\n"
      "130 tap 485 55\n"
      "175 tap 270 635\n"
      "200 key right down\n",
      10, 210);
  EXPECT_EQ(Told(), (std::vector<std::string>{
                        R"({"event":"state","state":"GameStarted"})",
                        R"({"event":"state","state":"GameOver"})",
                        R"({"event":"panel","name":"LosePanal","what":"open"})",
                        R"({"event":"publisher","call":"IsRewardedVideoAvailable","available":true})",
                        R"({"event":"lose","what":"note","n":5})",
                        R"({"event":"lose","what":"note","n":4})",
                        R"({"event":"lose","what":"offer","auto":false})",
                        R"({"event":"publisher","call":"IsRewardedVideoAvailable","available":true})",
                        R"({"event":"publisher","call":"ShowRewardedVideo"})",
                        R"({"event":"publisher","call":"RewardedVideoDone","rewarded":true})",
                        R"({"event":"state","state":"Revive"})",
                        R"({"event":"panel","name":"LosePanal","what":"close"})",
                    }));
  EXPECT_EQ(FramesOf(R"("state":"Revive")"), std::vector<std::uint64_t>{176}) << "at the tap's release";
  EXPECT_GT(HeroSpeed(), 1.0f) << "the hero runs again";
}

TEST_F(Runs, CaughtAVideoClosedEarlyThenDeclinedAndTheLevelStartsOverAfterAnInterstitial) {
  Play();
  Ads("closed");
  Run("110 click ReviveButton\n"
      "120 click NoThxButton\n",
      10, 122);
  EXPECT_EQ(Told(), (std::vector<std::string>{
                        R"({"event":"state","state":"GameOver"})",
                        R"({"event":"panel","name":"LosePanal","what":"open"})",
                        R"({"event":"publisher","call":"IsRewardedVideoAvailable","available":true})",
                        R"({"event":"lose","what":"note","n":5})",
                        R"({"event":"lose","what":"offer","auto":false})",
                        R"({"event":"publisher","call":"IsRewardedVideoAvailable","available":true})",
                        R"({"event":"publisher","call":"ShowRewardedVideo"})",
                        R"({"event":"publisher","call":"RewardedVideoDone","rewarded":false})",
                        R"({"event":"lose","what":"reveal","why":"closed"})",
                        R"({"event":"click","object":"ReviveButton","clicked":true})",
                        R"({"event":"publisher","call":"ShowInterstitial","delay":-1.0,"force":false})",
                        R"({"event":"publisher","call":"InterstitialDone"})",
                        R"({"event":"click","object":"NoThxButton","clicked":true})",
                        R"({"event":"scene","index":3,"name":"Level3"})",
                        R"({"event":"state","state":"Preporations"})",
                    }));
}

TEST_F(Runs, CaughtWithNoVideoThenDeclinedAndTheLevelStartsOverAfterAnInterstitial) {
  Play();
  Ads("none");
  Run("110 click NoThxButton\n", 10, 112);
  EXPECT_EQ(Told(), (std::vector<std::string>{
                        R"({"event":"state","state":"GameOver"})",
                        R"({"event":"panel","name":"LosePanal","what":"open"})",
                        R"({"event":"publisher","call":"IsRewardedVideoAvailable","available":false})",
                        R"({"event":"lose","what":"reveal","why":"no_video"})",
                        R"({"event":"publisher","call":"ShowInterstitial","delay":-1.0,"force":false})",
                        R"({"event":"publisher","call":"InterstitialDone"})",
                        R"({"event":"click","object":"NoThxButton","clicked":true})",
                        R"({"event":"scene","index":3,"name":"Level3"})",
                        R"({"event":"state","state":"Preporations"})",
                    }));
}

TEST_F(Runs, TwoRevivesTappedWhileTheVideoPlaysReviveOnce) {
  Play();
  Ads("watched@5");
  Run("110 click ReviveButton\n"
      "112 click ReviveButton\n",
      10, 120);
  EXPECT_EQ(FramesOf(R"("state":"Revive")"), std::vector<std::uint64_t>{115});
  EXPECT_EQ(TraceLines("click").back(), R"({"frame":112,"event":"click","object":"ReviveButton","clicked":false})");
}

}  // namespace
