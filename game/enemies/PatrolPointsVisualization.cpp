/*
 * While the component is enabled, the render system's debug event calls Draw, which has DrawLoop
 * rebuild the lines from the current child positions and then passes them to the renderer.
 */
#include "game/enemies/PatrolPointsVisualization.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"

namespace game {

namespace {

// Half the arms of the cross at a point, and its height over the floor so it is not hidden in it.
constexpr float kCross = 0.25f;
constexpr float kLift = 0.05f;

}  // namespace

void PatrolPointsVisualization::DrawLoop(engine::DebugGeometry& out) {
  _points.assign(GetTransform().Children().begin(), GetTransform().Children().end());
  const engine::Vec3 lift{0.0f, kLift, 0.0f};
  for (std::size_t i = 0; i < _points.size(); ++i) {
    const engine::Vec3 at = _points[i]->Position() + lift;
    // The modulo closes the loop: with three points, i = 2 gives (2 + 1) % 3 = 0, the first point.
    const engine::Vec3 next = _points[(i + 1) % _points.size()]->Position() + lift;
    // A lone point is its own next, so it gets a cross but no line.
    if (_points.size() > 1) out.AddLine(at, next, kColor);
    out.AddLine(at - engine::Vec3{kCross, 0.0f, 0.0f}, at + engine::Vec3{kCross, 0.0f, 0.0f}, kColor);
    out.AddLine(at - engine::Vec3{0.0f, 0.0f, kCross}, at + engine::Vec3{0.0f, 0.0f, kCross}, kColor);
  }
}

void PatrolPointsVisualization::OnEnabled() {
  if (auto* render = GetEngine().GetSystem<engine::RenderSystem>())
    WhileEnabled(render->DebugDraw.Subscribe(this, &PatrolPointsVisualization::Draw));
}

void PatrolPointsVisualization::Draw(engine::Renderer& renderer) {
  // DrawLoop appends, so without this the lines of earlier draws would pile up.
  lines_.Clear();
  DrawLoop(lines_);
  for (const engine::DebugGeometry::Line& line : lines_.lines) renderer.DrawLine(line.a, line.b, line.color);
}

}  // namespace game
