#pragma once

namespace engine {
class Engine;
}

namespace game {

// Writes {"event":"panel","name":panel,"what":"open"} (or "close") to the trace: the lose and
// win panels say so as they open and close.
void TracePanel(engine::Engine& engine, const char* panel, bool open);

}  // namespace game
