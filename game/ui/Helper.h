#pragma once

#include <cstdint>
#include <unordered_map>

#include <optional>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Routine.h"

namespace engine {
class Camera;
class Engine;
class Graphic;
class Transform;
class UIRect;
}  // namespace engine

namespace game {

// Small utilities the whole game shares. The wait cache lives for the whole run: it only grows,
// by one entry per distinct duration, a handful in this game.
class Helper {
 public:
  Helper() = delete;

  // The main camera, kept until it is destroyed (a scene change) and then looked up again.
  static engine::Camera* Camera(engine::Engine& engine);

  // The one wait object of that many seconds: the first request makes it, every later request
  // with the same value gets the same object, so routines waiting a fixed time allocate
  // nothing.
  static const engine::WaitForSeconds& GetWait(float time);

  // Whether the pointer (the latest touch the current event system saw) is over anything of
  // the UI that catches touches.
  static bool IsOverUI(engine::Engine& engine);

  // The element's position taken as a screen point, carried out along the main camera's ray
  // through it onto the element's own plane; (x, y) of that world point, or (0, 0) without a
  // camera or when the ray runs along the plane.
  static engine::Vec2 GetWorldPosOfCanvasElement(engine::Engine& engine, const engine::UIRect& element);

  // Destroys the scene object of each child of node.
  static void DeleteChildren(engine::Transform& node);

 private:
  static inline engine::Handle<engine::Camera> _camera;
  // The pointer position and the topmost hit of the last IsOverUI.
  static inline std::optional<engine::Vec2> _eventDataPos;
  static inline engine::Handle<engine::Graphic> _results;
  // Keyed by the float's bits: every value, NaN included, has exactly one entry.
  static inline std::unordered_map<std::uint32_t, engine::WaitForSeconds> WaitDictionary;
};

}  // namespace game
