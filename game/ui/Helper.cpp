/*
 * Static helpers that keep state between calls: a cached camera handle, a growing table of wait
 * objects and the last pointer query. GetWorldPosOfCanvasElement gets its camera through Camera,
 * so both share the cached handle; IsOverUI overwrites its stored position and hit on each call.
 */
#include "game/ui/Helper.h"

#include <bit>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace game {

engine::Camera* Helper::Camera(engine::Engine& engine) {
  if (!_camera) _camera = engine::HandleTo(engine::Camera::Main(engine));
  return _camera.Get();
}

const engine::WaitForSeconds& Helper::GetWait(float time) {
  // 0.0 and -0.0 compare equal as floats but differ in their bits, so each has its own entry.
  const auto key = std::bit_cast<std::uint32_t>(time);
  if (auto found = WaitDictionary.find(key); found != WaitDictionary.end()) return found->second;
  // Rehashing an unordered_map does not move its elements, so references handed out earlier stay
  // valid as the cache grows.
  return WaitDictionary.emplace(key, engine::WaitForSeconds(time)).first->second;
}

bool Helper::IsOverUI(engine::Engine& engine) {
  auto* ui = engine.GetSystem<engine::UISystem>();
  const engine::EventSystem* events = ui ? ui->CurrentEventSystem() : nullptr;
  _eventDataPos = events ? events->PointerPosition() : std::nullopt;
  _results = {};
  if (!_eventDataPos) return false;
  ui->Layout();
  _results = engine::HandleTo(ui->Raycast(*_eventDataPos));
  return static_cast<bool>(_results);
}

engine::Vec2 Helper::GetWorldPosOfCanvasElement(engine::Engine& engine, const engine::UIRect& element) {
  const engine::Camera* camera = Camera(engine);
  if (!camera) return engine::Vec2(0.0f);
  const engine::CameraView& view = camera->View();
  const engine::Transform& t = element.GetTransform();
  const engine::Vec2 screen(t.Position().x, t.Position().y);
  // Pixels become -1 to 1 across the viewport: x = 480 of 1920 gives 2 * 480 / 1920 - 1 = -0.5.
  const engine::Vec2 ndc(2.0f * screen.x / static_cast<float>(view.ViewportWidth()) - 1.0f,
                         2.0f * screen.y / static_cast<float>(view.ViewportHeight()) - 1.0f);
  const engine::Mat4 toWorld = glm::inverse(view.ViewProjection());
  const engine::Vec4 nearPoint = toWorld * engine::Vec4(ndc, -1.0f, 1.0f);
  const engine::Vec4 farPoint = toWorld * engine::Vec4(ndc, 1.0f, 1.0f);
  const engine::Vec3 from = engine::Vec3(nearPoint) / nearPoint.w;
  const engine::Vec3 along = engine::Vec3(farPoint) / farPoint.w - from;
  const engine::Vec3 normal = t.Rotation() * engine::Vec3(0.0f, 0.0f, -1.0f);
  const float facing = glm::dot(normal, along);
  if (std::abs(facing) < 1e-6f) return engine::Vec2(0.0f);
  // Solves dot(normal, from + s * along - position) = 0 for s; 0 is the near point and 1 the far
  // one, and s is not clamped between them.
  const engine::Vec3 hit = from + along * (glm::dot(normal, t.Position() - from) / facing);
  return {hit.x, hit.y};
}

void Helper::DeleteChildren(engine::Transform& node) {
  for (engine::Transform* child : node.Children()) child->GetObject().Destroy();
}

}  // namespace game
