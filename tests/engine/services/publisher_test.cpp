// The publisher services: the scripted fake answers as told and counts every call, the --ads
// flag picks its answers, every call is traced, and the desktop overlays call back when the
// player closes them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/Harness.h"
#include "engine/core/Trace.h"
#include "engine/services/OverlayPublisher.h"
#include "engine/services/PublisherSystem.h"
#include "engine/services/ScriptedPublisher.h"
#include "engine/ui/InstallUi.h"
#include "engine/ui/Text.h"

namespace {

namespace fs = std::filesystem;
using engine::ScriptedPublisher;

// What the game hears back: -1 before any callback, then 0 or 1.
struct Heard {
  int rewarded = -1;
  // A count and not a flag, so that a callback that runs twice is noticed.
  int interstitials = 0;
};

// Both callbacks keep a reference to heard, so it must outlive the publisher's use of them, also
// when the answers are held back or delayed. A rewarded video reports whether it was watched,
// while an interstitial only reports that it is over.
void AskForBoth(engine::PublisherServices& p, Heard& heard) {
  p.ShowRewardedVideo([&](bool rewarded) { heard.rewarded = rewarded ? 1 : 0; });
  p.ShowInterstitial([&] { ++heard.interstitials; }, -1.0f, false);
}

TEST(ScriptedPublisher, CallsBackWithTheAnswerItWasGiven) {
  for (const bool watched : {true, false}) {
    // The three answers are, in order: a video is available, it is watched to the end, and
    // callbacks are held until released.
    ScriptedPublisher p({true, watched, false});
    Heard heard;
    EXPECT_TRUE(p.IsRewardedVideoAvailable());
    AskForBoth(p, heard);
    EXPECT_EQ(heard.rewarded, watched ? 1 : 0);
    EXPECT_EQ(heard.interstitials, 1);
    EXPECT_EQ(p.CountOf("ShowRewardedVideo"), 1);
    // The end of an interstitial is logged as a call of its own, after the request, so it is the
    // latest entry here.
    EXPECT_EQ(p.Calls().back(), (nlohmann::ordered_json{{"call", "InterstitialDone"}}));
  }
}

// A long run (a level restarted thousands of times) must not grow a log of every call.
TEST(ScriptedPublisher, CountsEveryCallButKeepsOnlyTheLatest) {
  ScriptedPublisher p;
  // Each round logs three entries: the interstitial, its end and the game start. That makes 15000
  // in all, far more than should be kept.
  constexpr int kRounds = 5000;
  for (int level = 0; level < kRounds; ++level) {
    // An empty callback is allowed, and the end of the advert is still counted.
    p.ShowInterstitial({}, -1.0f, false);
    p.ReportGameStart(level);
  }
  EXPECT_EQ(p.CountOf("ShowInterstitial"), kRounds);
  EXPECT_EQ(p.CountOf("InterstitialDone"), kRounds);
  EXPECT_EQ(p.CountOf("ReportGameStart"), kRounds);
  // A name that was never called counts as 0 and is not an error.
  EXPECT_EQ(p.CountOf("ShowSettings"), 0);
  // The log is full to its limit exactly, while the counts above still cover all rounds: counting
  // does not depend on the entries that were dropped.
  EXPECT_EQ(p.Calls().size(), ScriptedPublisher::kKeptCalls);
  EXPECT_EQ(p.Calls().back(), (nlohmann::ordered_json{{"call", "ReportGameStart"}, {"level", kRounds - 1}}));
}

TEST(ScriptedPublisher, HeldCallbacksWaitForTheirRelease) {
  ScriptedPublisher p({true, true, true});
  Heard heard;
  AskForBoth(p, heard);
  // Still -1, which tells a callback that has not run from one that ran with false.
  EXPECT_EQ(heard.rewarded, -1);
  EXPECT_EQ(heard.interstitials, 0);
  EXPECT_EQ(p.HeldCallbacks(), 2u);
  p.ReleaseCallbacks();
  EXPECT_EQ(heard.rewarded, 1);
  EXPECT_EQ(heard.interstitials, 1);
}

TEST(ScriptedPublisher, TheAdsFlagChoosesItsAnswers) {
  struct Case {
    const char* flag;
    bool available;
    int rewarded;
  };
  // With "none" there is no video, yet a request is still answered with false. The 0 in the last
  // column differs from the -1 of a callback that never came, so a caller is not left waiting.
  const Case cases[] = {{"watched", true, 1}, {"closed", true, 0}, {"none", false, 0}};
  for (const Case& c : cases) {
    std::string error;
    auto p = ScriptedPublisher::ForAdsFlag(c.flag, error);
    ASSERT_TRUE(p) << c.flag;
    Heard heard;
    EXPECT_EQ(p->IsRewardedVideoAvailable(), c.available) << c.flag;
    AskForBoth(*p, heard);
    EXPECT_EQ(heard.rewarded, c.rewarded) << c.flag;
    EXPECT_EQ(heard.interstitials, 1) << c.flag;
  }
  // Each text breaks the form in another way: an unknown word, a missing, negative, padded or
  // non-numeric frame count, a second "@", no word before the "@", a number too large, and a
  // capital letter.
  for (const char* bad : {"sometimes", "watched@", "watched@x", "@3", "watched@-1", "watched@3@4", "watched@ 3",
                          "closed@99999999999", "Watched"}) {
    std::string error;
    EXPECT_FALSE(ScriptedPublisher::ForAdsFlag(bad, error)) << bad;
    // The message must quote the flag as it was typed, so that the player can see what was wrong.
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
  ScriptedPublisher::Answers answers;
  std::string error;
  ASSERT_TRUE(ScriptedPublisher::ParseAdsFlag("closed@12", answers, error));
  EXPECT_TRUE(answers.videoAvailable);
  EXPECT_FALSE(answers.videoWatched);
  EXPECT_EQ(answers.answerAfterFrames, 12u);
  // Parses into the same object as before, so the 12 from the previous flag has to be overwritten
  // by 0.
  ASSERT_TRUE(ScriptedPublisher::ParseAdsFlag("none@0", answers, error));
  EXPECT_EQ(answers.answerAfterFrames, 0u) << "@0 answers at once";
}

// An advert asked for in frame F answers in frame F + N; meanwhile it is showing.
TEST(ScriptedPublisher, AnswersAfterFramesAndRefusesASecondAdvertMeanwhile) {
  // The system starts without a publisher because the scripted one wants the engine's trace, which
  // exists only once the harness is built. Replace puts it in below.
  engine::Harness h({}, [](engine::Engine& e) { e.AddSystem<engine::PublisherSystem>(e, nullptr); });
  h.LoadSceneText(R"({"objects": []})");
  std::string error;
  auto owned = ScriptedPublisher::ForAdsFlag("watched@3", error, &h.GetEngine().GetTrace());
  // Taken before the pointer is moved into the system. Moving a unique_ptr hands over ownership
  // but leaves the object where it is, so the reference stays valid.
  ScriptedPublisher& p = *owned;
  h.GetEngine().GetSystem<engine::PublisherSystem>()->Replace(std::move(owned));

  const engine::Time& time = h.GetEngine().GetTime();
  std::vector<std::string> heard;
  auto hear = [&](const std::string& what) { heard.push_back(what + "@" + std::to_string(time.Frame())); };
  bool available = true;
  // A tap in frame 2, then a second one in the same frame while the video shows.
  const auto tap = h.GetEngine().EveryUpdate().Subscribe([&] {
    if (time.Frame() != 2) return;
    p.ShowRewardedVideo([&](bool rewarded) {
      hear(rewarded ? "rewarded" : "not rewarded");
      // Asked for from the answer: it counts from the answer's frame.
      p.ShowInterstitial([&] { hear("interstitial"); }, -1.0f, false);
    });
    available = p.IsRewardedVideoAvailable();
    // The first video is still showing, so this one is refused at once: its callback hears false
    // in frame 2 and is not queued for later.
    p.ShowRewardedVideo([&](bool rewarded) { hear(rewarded ? "second rewarded" : "second not rewarded"); });
    p.ShowInterstitial([&] { hear("second interstitial"); }, -1.0f, false);
  });
  // Runs frames 0 to 11. The video asked for in frame 2 answers in 2 + 3 = 5, and the interstitial
  // asked for in that answer ends in 5 + 3 = 8.
  h.Step(12);

  EXPECT_FALSE(available) << "no video while one is showing";
  // The refused requests come first because they are answered within the frame of the tap.
  EXPECT_EQ(heard, (std::vector<std::string>{"second not rewarded@2", "second interstitial@2", "rewarded@5",
                                             "interstitial@8"}));
  EXPECT_TRUE(p.IsRewardedVideoAvailable());
}

// While an advert shows the game stands still, from the frame after it was asked for to the
// frame of its answer; then it runs on.
TEST(ScriptedPublisher, AnAdvertThatShowsPausesTheGame) {
  engine::Harness h({}, [](engine::Engine& e) { e.AddSystem<engine::PublisherSystem>(e, nullptr); });
  h.LoadSceneText(R"({"objects": []})");
  std::string error;
  auto owned = ScriptedPublisher::ForAdsFlag("closed@3", error);
  ScriptedPublisher& p = *owned;
  h.GetEngine().GetSystem<engine::PublisherSystem>()->Replace(std::move(owned));
  const engine::Time& time = h.GetEngine().GetTime();
  // The frames in which the game's update really ran; a gap in the numbers is a pause.
  std::vector<std::uint64_t> ran;
  int answeredAt = -1;
  const auto update = h.GetEngine().EveryUpdate().Subscribe([&] {
    ran.push_back(time.Frame());
    if (time.Frame() == 1) p.ShowInterstitial([&] { answeredAt = static_cast<int>(time.Frame()); }, -1.0f, false);
  });
  h.Step(8);
  EXPECT_EQ(answeredAt, 4);
  // Asked for in frame 1 and answered in 1 + 3 = 4, so the updates of frames 2, 3 and 4 are
  // missing. Frame numbers go on during the pause, and so does the publisher's countdown;
  // otherwise the answer would never come.
  EXPECT_EQ(ran, (std::vector<std::uint64_t>{0, 1, 5, 6, 7}));
  EXPECT_FALSE(h.GetEngine().IsPaused());
}

TEST(ScriptedPublisher, EveryCallIsTraced) {
  std::ostringstream out;
  engine::Trace trace;
  trace.SetOutput(&out);
  // A fixed frame number stands in for an engine, so the expected text can be written out in full.
  trace.SetFrameSource([] { return 7u; });
  ScriptedPublisher p({false, false, false}, &trace);
  p.ReportGameStart(3);
  p.ReportGameFinish(true, 120);
  p.ShowInterstitial({}, 2.5f, true);
  // Compared character by character, which also fixes the order of the keys: the frame and event
  // first, then the call and its arguments in order. The end of the interstitial gets a line of
  // its own.
  EXPECT_EQ(out.str(),
            "{\"frame\":7,\"event\":\"publisher\",\"call\":\"ReportGameStart\",\"level\":3}\n"
            "{\"frame\":7,\"event\":\"publisher\",\"call\":\"ReportGameFinish\",\"completed\":true,\"score\":120}\n"
            "{\"frame\":7,\"event\":\"publisher\",\"call\":\"ShowInterstitial\",\"delay\":2.5,\"force\":true}\n"
            "{\"frame\":7,\"event\":\"publisher\",\"call\":\"InterstitialDone\"}\n");
}

// The overlays, driven through scripted clicks at 60 frames a second.
class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name make the folder unique, so tests running side by side do
    // not share an analytics file.
    folder_ = fs::temp_directory_path() / ("sneak-publisher-" + std::to_string(::getpid()) + "-" + test->name());
    // Clears what a broken-off run may have left. Analytics are appended, so old lines would spoil
    // the count in the last test.
    fs::remove_all(folder_);
    engine::OverlayPublisher::Options options;
    options.saveFolder = folder_;
    // Short enough to play through in a test. The watch times used below, 0.5, 1.1 and 2.2
    // seconds, are chosen around these two lengths.
    options.rewardedSeconds = 2.0f;
    options.interstitialSeconds = 1.0f;
    engine::EngineOptions e;
    e.contentDir = SNEAK_TEST_FIXTURES "/content";
    h_ = std::make_unique<engine::Harness>(e, [&](engine::Engine& engine) {
      engine::InstallUi(engine);
      auto overlay = std::make_unique<engine::OverlayPublisher>(engine, options);
      // The setting itself belongs to the test and the overlay only reads and writes it through
      // these two functions. That lets a test change sound_ behind the menu's back.
      overlay->BindSoundSetting({[this] { return sound_; }, [this](bool on) { sound_ = on; }});
      // Kept before ownership moves to the system. The pointer is good for as long as the harness
      // lives.
      overlay_ = overlay.get();
      engine.AddSystem<engine::PublisherSystem>(engine, std::move(overlay));
    });
    h_->LoadSceneText(R"({"objects": []})");
    h_->Step();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The click is only queued; the step that follows delivers it. Each call therefore moves the
  // engine on by one frame.
  void Click(const char* name) {
    h_->GetInput().QueueClick(name);
    h_->Step();
  }

  fs::path folder_;
  bool sound_ = true;
  // Declared after sound_ and so destroyed before it, because the overlay inside reaches sound_
  // through the bound functions.
  std::unique_ptr<engine::Harness> h_;
  engine::OverlayPublisher* overlay_ = nullptr;
};

TEST_F(OverlayTest, ARewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
  // One time short of the 2 seconds and one past them. The second round also shows that closing an
  // advert early makes the next one available again.
  for (const float watch : {0.5f, 2.2f}) {
    Heard heard;
    ASSERT_TRUE(overlay_->IsRewardedVideoAvailable());
    overlay_->ShowRewardedVideo([&](bool rewarded) { heard.rewarded = rewarded ? 1 : 0; });
    EXPECT_EQ(overlay_->Showing(), engine::OverlayPublisher::Overlay::Advert);
    EXPECT_FALSE(overlay_->IsRewardedVideoAvailable()) << "one advert at a time";
    h_->RunFor(watch);
    // Holds for the 2.2 seconds too: reaching the end earns the reward, but the callback waits for
    // the close button.
    EXPECT_EQ(heard.rewarded, -1) << "nothing until it is closed";
    Click("AdvertClose");
    EXPECT_EQ(heard.rewarded, watch > 2.0f ? 1 : 0) << "watched " << watch << " s";
    EXPECT_EQ(overlay_->Showing(), engine::OverlayPublisher::Overlay::None);
  }
}

TEST_F(OverlayTest, AnInterstitialClosesOnlyAfterItsCountdown) {
  Heard heard;
  overlay_->ShowInterstitial([&] { ++heard.interstitials; }, -1.0f, false);
  // One frame into a countdown of one second. The click must have no effect, neither now nor later
  // when the button appears.
  Click("AdvertClose");
  EXPECT_EQ(heard.interstitials, 0) << "the close button is not showing yet";
  h_->RunFor(1.1f);
  Click("AdvertClose");
  EXPECT_EQ(heard.interstitials, 1);
}

TEST_F(OverlayTest, TheSettingsMenuSwitchesTheSoundAndShowsTheAboutPage) {
  using Overlay = engine::OverlayPublisher::Overlay;
  overlay_->ShowSettings();
  h_->Step();
  EXPECT_EQ(overlay_->Showing(), Overlay::Settings);
  // Looks the label up again at each call. The overlay sits in the persistent scene and not in the
  // loaded level.
  auto label = [&] {
    return h_->GetEngine()
        .PersistentScene()
        .Find("PublisherOverlay/Settings/SettingsPanel/SettingsSound/SettingsSoundLabel")
        ->GetComponent<engine::Text>()
        ->GetText();
  };
  EXPECT_EQ(label(), "Sound: On");
  Click("SettingsSound");
  EXPECT_FALSE(sound_);
  EXPECT_EQ(label(), "Sound: Off");
  // Changed directly and not through the menu, so only the menu's own reading of the setting in
  // the next step can bring the label up to date.
  sound_ = true;
  h_->Step();
  EXPECT_EQ(label(), "Sound: On") << "the menu follows the setting changed elsewhere while it shows";
  Click("SettingsAbout");
  EXPECT_EQ(overlay_->Showing(), Overlay::About);
  // Leads back to the menu and does not close it, which is why a second click on the menu's own
  // close button follows.
  Click("AboutBack");
  Click("SettingsClose");
  EXPECT_EQ(overlay_->Showing(), Overlay::None);
}

TEST_F(OverlayTest, AnAdvertAndTheSettingsMenuPauseTheGameWhileTheyShow) {
  engine::Engine& e = h_->GetEngine();
  const engine::Time& time = e.GetTime();
  Heard heard;
  overlay_->ShowRewardedVideo([&](bool rewarded) { heard.rewarded = rewarded ? 1 : 0; });
  h_->Step();
  EXPECT_TRUE(e.IsPausedFor(engine::PauseReason::Advert));
  const double elapsed = time.Elapsed();
  h_->RunFor(2.2f);
  // Exact equality is meant: the game clock must not move at all, not merely move little.
  EXPECT_EQ(time.Elapsed(), elapsed) << "no game time passes while the video plays";
  Click("AdvertClose");
  // 2.2 seconds passed for the player and none for the game, so a video timed by the game clock
  // would not have counted as watched.
  EXPECT_EQ(heard.rewarded, 1) << "the video counts the player's own time";
  EXPECT_FALSE(e.IsPaused());

  overlay_->ShowSettings();
  h_->Step();
  EXPECT_TRUE(e.IsPausedFor(engine::PauseReason::Settings));
  Click("SettingsAbout");
  EXPECT_TRUE(e.IsPausedFor(engine::PauseReason::Settings)) << "the about page is part of the menu";
  // Press and release each get a frame of their own. Without the release, the second Escape below
  // would look like a key still held and not like a new press.
  auto press = [&](engine::Key key) {
    h_->GetInput().SetKey(key, true);
    h_->Step();
    h_->GetInput().SetKey(key, false);
    h_->Step();
  };
  press(engine::Key::Escape);
  EXPECT_EQ(overlay_->Showing(), engine::OverlayPublisher::Overlay::Settings) << "Escape backs out of the page";
  press(engine::Key::Escape);
  EXPECT_EQ(overlay_->Showing(), engine::OverlayPublisher::Overlay::None);
  EXPECT_FALSE(e.IsPaused());
  // Leaving the pause does not move the clock by itself; it takes one more running frame for the
  // elapsed time to grow.
  h_->Step();
  EXPECT_GT(time.Elapsed(), elapsed);
}

TEST_F(OverlayTest, TheGamesChoicesAndItsReminderShowInTheMenuAndAPadWorksIt) {
  int palette = 0;
  // The first text becomes part of the row's object names, as in SettingsPalette, and the second
  // is the caption shown. The choice is passed in and out as an index into the list of options.
  overlay_->BindChoiceSetting({"Palette", "Colours", {"Standard", "Safe", "Grey"}, [&] { return palette; },
                               [&](int p) { palette = p; }});
  overlay_->SetControlsReminder("Move: arrow keys");
  overlay_->ShowSettings();
  h_->Step();
  engine::Scene& persistent = h_->GetEngine().PersistentScene();
  auto text = [&](const char* path) { return persistent.Find(path)->GetComponent<engine::Text>()->GetText(); };
  const char* label = "PublisherOverlay/Settings/SettingsPanel/SettingsPalette/SettingsPaletteLabel";
  EXPECT_EQ(text(label), "Colours: Standard");
  EXPECT_EQ(text("PublisherOverlay/Settings/SettingsPanel/SettingsControls/SettingsControlsText"), "Move: arrow keys");
  EXPECT_FALSE(persistent.Find("PublisherOverlay/Settings/SettingsPanel/SettingsFullscreen"))
      << "no fullscreen row without a window";
  Click("SettingsPalette");
  EXPECT_EQ(palette, 1);
  EXPECT_EQ(text(label), "Colours: Safe");
  // Set without the menu, and to the last option, which also prepares the step round to 0 below.
  palette = 2;
  h_->Step();
  EXPECT_EQ(text(label), "Colours: Grey") << "the row follows a choice made elsewhere";
  Click("SettingsPalette");
  EXPECT_EQ(palette, 0) << "the last option steps round to the first";

  // A pad: its letters show beside the buttons; X flips the sound, Y steps the first choice, B closes.
  engine::Input& input = h_->GetInput();
  const engine::Object* prompt = persistent.Find("PublisherOverlay/Settings/SettingsPanel/SettingsSound/SettingsSoundPad");
  ASSERT_TRUE(prompt);
  // The prompt exists from the start but stays inactive until a pad is connected.
  EXPECT_FALSE(prompt->ActiveSelf());
  input.SetPadConnected(true);
  h_->Step();
  EXPECT_TRUE(prompt->ActiveSelf());
  auto press = [&](engine::PadButton button) {
    input.SetPadButton(button, true);
    h_->Step();
    input.SetPadButton(button, false);
    h_->Step();
  };
  press(engine::PadButton::X);
  EXPECT_FALSE(sound_);
  // The palette stood at 0 after the click that stepped round, so one step brings it to 1.
  press(engine::PadButton::Y);
  EXPECT_EQ(palette, 1);
  press(engine::PadButton::B);
  EXPECT_EQ(overlay_->Showing(), engine::OverlayPublisher::Overlay::None);
}

TEST_F(OverlayTest, AnalyticsAreAppendedAsJsonLines) {
  overlay_->ReportGameStart(3);
  overlay_->ReportGameFinish(false, 40);
  // Read while the overlay is still alive, so each report must have reached the file by the time
  // its call returns and not only at shutdown.
  std::ifstream in(folder_ / "analytics.jsonl");
  std::string line;
  std::vector<nlohmann::json> lines;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  // An assertion and not an expectation, since the lines below index into the list.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "game_start");
  EXPECT_EQ(lines[0]["level"], 3);
  EXPECT_EQ(lines[1]["event"], "game_finish");
  EXPECT_EQ(lines[1]["completed"], false);
  EXPECT_EQ(lines[1]["score"], 40);
}

}  // namespace
