/*
 * Runs one set of publisher services, never null once constructed, and turns what they show into
 * pause reasons of the engine. The cover is read again after each update and after each swap.
 */
#include "engine/services/PublisherSystem.h"

#include <utility>

#include "engine/scene/Engine.h"
#include "engine/services/ScriptedPublisher.h"

namespace engine {

PublisherSystem::PublisherSystem(Engine& engine, std::unique_ptr<PublisherServices> services)
    : engine_(engine), services_(std::move(services)) {
  if (!services_) services_ = std::make_unique<ScriptedPublisher>(ScriptedPublisher::Answers{}, &engine_.GetTrace());
}

void PublisherSystem::Replace(std::unique_ptr<PublisherServices> services) {
  if (!services) return;
  // The game binds its settings once, at start-up; they stay with whichever services run.
  services_->HandBindingsTo(*services);
  // The bindings must be copied before this line, which destroys the services that held them.
  services_ = std::move(services);
  FollowCover();
}

void PublisherSystem::AfterLateUpdate() {
  services_->Update(engine_.GetTime().RealDeltaTime());
  FollowCover();
}

void PublisherSystem::FollowCover() {
  const PublisherServices::Cover cover = services_->Covering();
  // Both reasons are written each time, so going from one cover to another, or to none, clears the
  // old reason.
  engine_.SetPaused(PauseReason::Advert, cover == PublisherServices::Cover::Advert);
  engine_.SetPaused(PauseReason::Settings, cover == PublisherServices::Cover::Settings);
}

}  // namespace engine
