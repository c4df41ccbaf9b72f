#pragma once

#include "engine/core/Subscription.h"
#include "engine/scene/System.h"

namespace engine {
class Trace;
}

namespace game {

// Writes every game-state change to the engine's trace as {"event":"state","state":NAME}.
// It listens to the game manager's events like any other handler, for as long as it lives.
class GameStateTrace : public engine::System {
 public:
  explicit GameStateTrace(engine::Trace& trace);
  GameStateTrace(const GameStateTrace&) = delete;
  GameStateTrace& operator=(const GameStateTrace&) = delete;

 private:
  engine::Trace& trace_;
  engine::SubscriptionSet subscriptions_;
};

}  // namespace game
