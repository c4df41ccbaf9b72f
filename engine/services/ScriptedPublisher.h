#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/PublisherServices.h"

namespace engine {

// The publisher of tests and headless runs: it shows nothing, answers as it is told, counts
// every call and keeps the latest ones. Callbacks come at once unless held, so a test can check
// that the game waits for them. What it keeps stays the same size however long a run goes on
// (a soak restarts a level thousands of times).
class ScriptedPublisher : public PublisherServices {
 public:
  struct Answers {
    bool videoAvailable = true;  // what IsRewardedVideoAvailable says
    bool videoWatched = true;    // a shown video is watched to the end (else closed early)
    bool holdCallbacks = false;  // keep callbacks until ReleaseCallbacks()
  };

  ScriptedPublisher();
  explicit ScriptedPublisher(Answers answers, Trace* trace = nullptr);

  // The publisher for the program's --ads flag: "watched" (a video is available and watched
  // to the end), "closed" (available, closed before the end) or "none" (no video); in each an
  // interstitial calls back at once. Nothing, with a message, for any other word.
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

 protected:
  bool RewardedVideoAvailable() override { return answers_.videoAvailable; }
  void PlayRewardedVideo(std::function<void(bool)> done) override;
  void PlayInterstitial(std::function<void()> done, float delay, bool force) override;
  void OpenSettings() override {}
  void LogGameStart(int) override {}
  void LogGameFinish(bool, int) override {}
  void Noted(const nlohmann::ordered_json& call) override;

 private:
  void Answer(std::function<void()> callback);

  Answers answers_;
  std::deque<nlohmann::ordered_json> calls_;
  std::map<std::string, int, std::less<>> counts_;
  std::vector<std::function<void()>> held_;
};

}  // namespace engine
