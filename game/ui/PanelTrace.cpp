#include "game/ui/PanelTrace.h"

#include "engine/scene/Engine.h"

namespace game {

void TracePanel(engine::Engine& engine, const char* panel, bool open) {
  engine::Trace& trace = engine.GetTrace();
  if (trace.On()) trace.Write("panel", {{"name", panel}, {"what", open ? "open" : "close"}});
}

}  // namespace game
