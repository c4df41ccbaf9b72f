#pragma once

#include <memory>

#include "engine/scene/System.h"
#include "engine/services/PublisherServices.h"

namespace engine {

class Engine;

// Holds the run's publisher services for the game and gives them their frames. Components
// reach them with GetEngine().GetSystem<PublisherSystem>()->Services(), or through injection
// once a scene installer binds Services() as PublisherServices.
class PublisherSystem : public System {
 public:
  PublisherSystem(Engine& engine, std::unique_ptr<PublisherServices> services);

  PublisherServices& Services() { return *services_; }
  // Swaps in other services (a test's fake), which take over the bound sound setting; the old
  // ones end here.
  void Replace(std::unique_ptr<PublisherServices> services);

  void AfterLateUpdate() override;

 private:
  Engine& engine_;
  std::unique_ptr<PublisherServices> services_;
};

}  // namespace engine
