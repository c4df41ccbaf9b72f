/*
 * Pairs the game's service calls with the virtual hooks of a concrete service and notes them on
 * the way. The availability query asks its hook first, so that its note can carry the answer; the
 * other calls are noted before they act, so even a callback that comes at once is noted after its
 * call. The settings the game binds are kept here too and can be copied to another instance.
 */
#include "engine/services/PublisherServices.h"

#include <utility>

#include "engine/core/Trace.h"

namespace engine {

bool PublisherServices::IsRewardedVideoAvailable() {
  const bool available = RewardedVideoAvailable();
  Note({{"call", "IsRewardedVideoAvailable"}, {"available", available}});
  return available;
}

void PublisherServices::ShowRewardedVideo(std::function<void(bool)> done) {
  Note({{"call", "ShowRewardedVideo"}});
  // The wrapper captures this, so these services must still exist when the advert answers.
  PlayRewardedVideo([this, done = std::move(done)](bool rewarded) {
    Note({{"call", "RewardedVideoDone"}, {"rewarded", rewarded}});
    if (done) done(rewarded);
  });
}

void PublisherServices::ShowInterstitial(std::function<void()> done, float delay, bool force) {
  Note({{"call", "ShowInterstitial"}, {"delay", delay}, {"force", force}});
  PlayInterstitial(
      [this, done = std::move(done)] {
        Note({{"call", "InterstitialDone"}});
        if (done) done();
      },
      delay, force);
}

void PublisherServices::ShowSettings() {
  Note({{"call", "ShowSettings"}});
  OpenSettings();
}

void PublisherServices::ReportGameStart(int level) {
  Note({{"call", "ReportGameStart"}, {"level", level}});
  LogGameStart(level);
}

void PublisherServices::ReportGameFinish(bool completed, int score) {
  Note({{"call", "ReportGameFinish"}, {"completed", completed}, {"score", score}});
  LogGameFinish(completed, score);
}

void PublisherServices::BindChoiceSetting(ChoiceSetting setting) {
  // A setting of a known name is overwritten in its place, so binding it again keeps the order of
  // the list.
  for (ChoiceSetting& bound : choiceSettings_) {
    if (bound.name == setting.name) {
      bound = std::move(setting);
      return;
    }
  }
  choiceSettings_.push_back(std::move(setting));
}

void PublisherServices::HandBindingsTo(PublisherServices& other) const {
  other.soundSetting_ = soundSetting_;
  other.choiceSettings_ = choiceSettings_;
  other.controlsReminder_ = controlsReminder_;
}

// Noted runs with or without a trace, so a subclass can keep calls when tracing is off.
void PublisherServices::Note(nlohmann::ordered_json call) {
  if (trace_ && trace_->On()) trace_->Write("publisher", call);
  Noted(call);
}

}  // namespace engine
