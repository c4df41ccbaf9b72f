#pragma once

#include <memory>

#include "engine/scene/System.h"
#include "engine/services/PublisherServices.h"

namespace engine {

class Engine;

// Holds the run's publisher services for the game and gives them their frames, paused or not.
// While the services cover the game with an advert or the settings menu, the game is paused
// (PauseReason::Advert, PauseReason::Settings). Components reach them with
// GetEngine().GetSystem<PublisherSystem>()->Services(), or through injection once a scene
// installer binds Services() as PublisherServices.
class PublisherSystem : public System {
 public:
  PublisherSystem(Engine& engine, std::unique_ptr<PublisherServices> services);

  PublisherServices& Services() { return *services_; }
  // Swaps in other services (a test's fake), which take over the settings the game bound; the
  // old ones end here.
  void Replace(std::unique_ptr<PublisherServices> services);

  void AfterLateUpdate() override;

 private:
  void FollowCover();

  Engine& engine_;
  std::unique_ptr<PublisherServices> services_;
};

}  // namespace engine
