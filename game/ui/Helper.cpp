#include "game/ui/Helper.h"

#include <bit>

#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace game {

engine::Camera* Helper::Camera(engine::Engine& engine) {
  if (!_camera) _camera = engine::HandleTo(engine::Camera::Main(engine));
  return _camera.Get();
}

const engine::WaitForSeconds& Helper::GetWait(float time) {
  const auto key = std::bit_cast<std::uint32_t>(time);
  if (auto found = WaitDictionary.find(key); found != WaitDictionary.end()) return found->second;
  return WaitDictionary.emplace(key, engine::WaitForSeconds(time)).first->second;
}

void Helper::DeleteChildren(engine::Transform& node) {
  for (engine::Transform* child : node.Children()) child->GetObject().Destroy();
}

}  // namespace game
