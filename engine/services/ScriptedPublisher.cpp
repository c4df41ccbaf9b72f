#include "engine/services/ScriptedPublisher.h"

#include <utility>

namespace engine {

ScriptedPublisher::ScriptedPublisher() : ScriptedPublisher(Answers{}) {}

ScriptedPublisher::ScriptedPublisher(Answers answers, Trace* trace) : PublisherServices(trace), answers_(answers) {}

std::unique_ptr<ScriptedPublisher> ScriptedPublisher::ForAdsFlag(std::string_view flag, std::string& error,
                                                                 Trace* trace) {
  Answers answers;
  if (flag == "watched") {
    answers = {true, true, false};
  } else if (flag == "closed") {
    answers = {true, false, false};
  } else if (flag == "none") {
    answers = {false, false, false};
  } else {
    error = "--ads takes watched, closed or none, not \"" + std::string(flag) + "\"";
    return nullptr;
  }
  return std::make_unique<ScriptedPublisher>(answers, trace);
}

int ScriptedPublisher::CountOf(std::string_view call) const {
  const auto found = counts_.find(call);
  return found == counts_.end() ? 0 : found->second;
}

void ScriptedPublisher::ReleaseCallbacks() {
  // A callback may ask for another advert; that one waits for the next release.
  std::vector<std::function<void()>> due;
  due.swap(held_);
  for (auto& callback : due) callback();
}

void ScriptedPublisher::PlayRewardedVideo(std::function<void(bool)> done) {
  // A video that is not there cannot be watched.
  const bool rewarded = answers_.videoAvailable && answers_.videoWatched;
  Answer([done = std::move(done), rewarded] { done(rewarded); });
}

void ScriptedPublisher::PlayInterstitial(std::function<void()> done, float, bool) { Answer(std::move(done)); }

void ScriptedPublisher::Noted(const nlohmann::ordered_json& call) {
  const auto& name = call["call"].get_ref<const std::string&>();
  if (const auto counted = counts_.find(name); counted != counts_.end()) {
    ++counted->second;
  } else {
    counts_.emplace(name, 1);
  }
  if (calls_.size() == kKeptCalls) calls_.pop_front();
  calls_.push_back(call);
}

void ScriptedPublisher::Answer(std::function<void()> callback) {
  if (answers_.holdCallbacks) {
    held_.push_back(std::move(callback));
  } else {
    callback();
  }
}

}  // namespace engine
