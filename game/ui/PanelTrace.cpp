/*
 * Gives the panels shared access to the trace and the publisher: TracePanel writes only while
 * tracing is on, and PanelPublisher turns a missing system into nullptr for callers to test.
 */
#include "game/ui/PanelTrace.h"

#include "engine/scene/Engine.h"
#include "engine/services/PublisherSystem.h"

namespace game {

void TracePanel(engine::Engine& engine, const char* panel, bool open) {
  engine::Trace& trace = engine.GetTrace();
  if (trace.On()) trace.Write("panel", {{"name", panel}, {"what", open ? "open" : "close"}});
}

engine::PublisherServices* PanelPublisher(engine::Engine& engine) {
  auto* system = engine.GetSystem<engine::PublisherSystem>();
  return system ? &system->Services() : nullptr;
}

}  // namespace game
