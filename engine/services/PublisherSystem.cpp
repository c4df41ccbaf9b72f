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
  // The game binds its sound setting once, at start-up; it stays with whichever services run.
  services->BindSoundSetting(services_->BoundSoundSetting());
  services_ = std::move(services);
}

void PublisherSystem::AfterLateUpdate() { services_->Update(engine_.GetTime().FrameDeltaTime()); }

}  // namespace engine
