#pragma once

#include <vector>

#include "engine/core/DebugGeometry.h"
#include "engine/scene/Component.h"

namespace engine {
class Renderer;
}

namespace game {

// On a guard's container of patrol points: the loop the guard walks, drawn in the debug
// overlay (F1) as straight lines from each point to the next and from the last back to the
// first, with a small cross at each point.
class PatrolPointsVisualization : public engine::Component {
 public:
  static constexpr engine::Color kColor{1.0f, 0.55f, 0.1f, 1.0f};

  // Appends the loop, read afresh from the direct children in child order.
  void DrawLoop(engine::DebugGeometry& out);

  void OnEnabled() override;

 private:
  void Draw(engine::Renderer& renderer);

  std::vector<engine::Transform*> _points;
  engine::DebugGeometry lines_;
};

}  // namespace game
