#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/PublisherServices.h"

namespace engine {

// The publisher of tests and headless runs: it shows nothing, answers as it is told, counts
// every call and keeps the latest ones, so what it keeps stays the same size however long a run
// goes on (a soak restarts a level thousands of times). Callbacks come at once, after a number of
// frames, or when a test releases them, so a test can check that the game waits for them. While
// an advert answers after frames it counts as showing, as on the desktop: no video is available,
// and another advert asked for meanwhile is answered at once as not shown (no reward; an
// interstitial closes at once), and the game is paused. Callbacks a test holds do not pause it.
class ScriptedPublisher : public PublisherServices {
 public:
  struct Answers {
    bool videoAvailable = true;  // what IsRewardedVideoAvailable says
    bool videoWatched = true;    // a shown video is watched to the end (else closed early)
    bool holdCallbacks = false;  // keep callbacks until ReleaseCallbacks()
    // Answer an advert this many frames after the frame it was asked for in; 0: at once.
    std::uint32_t answerAfterFrames = 0;
  };

  ScriptedPublisher();
  explicit ScriptedPublisher(Answers answers, Trace* trace = nullptr);

  // The answers of the program's --ads flag, MODE or MODE@N: "watched" (a video is available
  // and watched to the end), "closed" (available, closed before the end) or "none" (no video);
  // adverts answer at once, or N frames after the frame they were asked for in. False, with a
  // message, for any other form.
  static bool ParseAdsFlag(std::string_view flag, Answers& answers, std::string& error);
  // The publisher for the --ads flag; nothing, with a message, for a bad form.
  static std::unique_ptr<ScriptedPublisher> ForAdsFlag(std::string_view flag, std::string& error,
                                                       Trace* trace = nullptr);

  Answers& GetAnswers() { return answers_; }

  // The latest calls and callbacks (at most kKeptCalls), as {"call": NAME, ...arguments},
  // oldest first.
  static constexpr std::size_t kKeptCalls = 32;
  const std::deque<nlohmann::ordered_json>& Calls() const { return calls_; }
  // How often a call or callback was made in the whole run.
  int CountOf(std::string_view call) const;

  std::size_t HeldCallbacks() const { return held_.size(); }
  // Runs the held callbacks in the order they were held.
  void ReleaseCallbacks();

  // Counts the frame and answers the adverts that are due.
  void Update(float dt) override;
  Cover Covering() const override { return showing_ ? Cover::Advert : Cover::None; }

 protected:
  bool RewardedVideoAvailable() override { return answers_.videoAvailable && !showing_; }
  void PlayRewardedVideo(std::function<void(bool)> done) override;
  void PlayInterstitial(std::function<void()> done, float delay, bool force) override;
  void OpenSettings() override {}
  void LogGameStart(int) override {}
  void LogGameFinish(bool, int) override {}
  void Noted(const nlohmann::ordered_json& call) override;

 private:
  struct Showing {
    std::uint64_t dueFrame;
    std::function<void()> answer;
  };

  // notShown answers at once instead while another advert is showing.
  void Answer(std::function<void()> answer, std::function<void()> notShown);

  Answers answers_;
  std::deque<nlohmann::ordered_json> calls_;
  std::map<std::string, int, std::less<>> counts_;
  std::vector<std::function<void()>> held_;
  // The advert that answers after frames; frame_ counts the frames seen.
  std::optional<Showing> showing_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
