#pragma once

namespace engine {
class Engine;
class PublisherServices;
}  // namespace engine

namespace game {

// Writes {"event":"panel","name":panel,"what":"open"} (or "close") to the trace: the lose and
// win panels say so as they open and close.
void TracePanel(engine::Engine& engine, const char* panel, bool open);

// The adverts the level-end panels ask for; nullptr when the game runs without a publisher.
engine::PublisherServices* PanelPublisher(engine::Engine& engine);

}  // namespace game
