/*
 * Plays the publisher without showing anything. Both kinds of advert go through Answer, which
 * holds the callback, refuses it, delays it or runs it, depending on the answers set and on
 * whether an advert is showing. Delayed answers are timed by frame_, which moves only in Update,
 * so they never arrive unless Update is called. Calls noted by the base class come back through
 * Noted, which counts them and keeps the latest.
 */
#include "engine/services/ScriptedPublisher.h"

#include <charconv>
#include <utility>

namespace engine {

ScriptedPublisher::ScriptedPublisher() : ScriptedPublisher(Answers{}) {}

ScriptedPublisher::ScriptedPublisher(Answers answers, Trace* trace) : PublisherServices(trace), answers_(answers) {}

bool ScriptedPublisher::ParseAdsFlag(std::string_view flag, Answers& answers, std::string& error) {
  const std::size_t at = flag.find('@');
  // Without an @ the position is npos, and substr then takes the whole flag as the mode.
  const std::string_view mode = flag.substr(0, at);
  std::uint32_t frames = 0;
  if (at != std::string_view::npos) {
    const std::string_view count = flag.substr(at + 1);
    const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), frames);
    // The number must fill the rest of the flag: "watched@" has no digits, and "watched@5x" stops
    // before the x, so both are refused.
    if (count.empty() || ec != std::errc{} || end != count.data() + count.size()) {
      error = "--ads MODE@N needs a whole number of frames N, not \"" + std::string(flag) + "\"";
      return false;
    }
  }
  // The answers are replaced whole, holdCallbacks included, and only for a known mode; a refused
  // flag leaves them as they were.
  if (mode == "watched") {
    answers = {true, true, false, frames};
  } else if (mode == "closed") {
    answers = {true, false, false, frames};
  } else if (mode == "none") {
    answers = {false, false, false, frames};
  } else {
    error = "--ads takes watched, closed or none, optionally @N frames, not \"" + std::string(flag) + "\"";
    return false;
  }
  return true;
}

std::unique_ptr<ScriptedPublisher> ScriptedPublisher::ForAdsFlag(std::string_view flag, std::string& error,
                                                                 Trace* trace) {
  Answers answers;
  if (!ParseAdsFlag(flag, answers, error)) return nullptr;
  return std::make_unique<ScriptedPublisher>(answers, trace);
}

int ScriptedPublisher::CountOf(std::string_view call) const {
  const auto found = counts_.find(call);
  return found == counts_.end() ? 0 : found->second;
}

void ScriptedPublisher::ReleaseCallbacks() {
  // A callback may ask for another advert; that one waits for the next release.
  std::vector<std::function<void()>> due;
  // Swapping empties held_ before anything runs, so a callback that adds to it cannot disturb the
  // loop.
  due.swap(held_);
  for (auto& callback : due) callback();
}

void ScriptedPublisher::Update(float) {
  // With answerAfterFrames 2, an advert asked for while frame_ is 5 is due at 7: the updates at 5
  // and 6 only count, and the one at 7 answers.
  if (showing_ && showing_->dueFrame <= frame_) {
    // The answer may ask for another advert, which counts from this frame.
    const std::function<void()> answer = std::move(showing_->answer);
    // Cleared before the answer runs; otherwise an advert asked for inside it would be refused as
    // a second one.
    showing_.reset();
    answer();
  }
  ++frame_;
}

void ScriptedPublisher::PlayRewardedVideo(std::function<void(bool)> done) {
  // A video that is not there cannot be watched.
  const bool rewarded = answers_.videoAvailable && answers_.videoWatched;
  Answer([done, rewarded] { done(rewarded); }, [done] { done(false); });
}

void ScriptedPublisher::PlayInterstitial(std::function<void()> done, float, bool) { Answer(done, done); }

void ScriptedPublisher::Noted(const nlohmann::ordered_json& call) {
  const auto& name = call["call"].get_ref<const std::string&>();
  if (const auto counted = counts_.find(name); counted != counts_.end()) {
    ++counted->second;
  } else {
    counts_.emplace(name, 1);
  }
  // Dropping the oldest first keeps the list at kKeptCalls at most, while counts_ still covers the
  // whole run.
  if (calls_.size() == kKeptCalls) calls_.pop_front();
  calls_.push_back(call);
}

void ScriptedPublisher::Answer(std::function<void()> answer, std::function<void()> notShown) {
  // Holding comes first, so held adverts never set showing_ and several can wait together.
  if (answers_.holdCallbacks) {
    held_.push_back(std::move(answer));
  } else if (showing_) {
    notShown();
  } else if (answers_.answerAfterFrames > 0) {
    showing_ = Showing{frame_ + answers_.answerAfterFrames, std::move(answer)};
  } else {
    answer();
  }
}

}  // namespace engine
