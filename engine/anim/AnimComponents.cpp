/*
 * Prepares an engine for animation: registers the component types under the names scene data uses,
 * adds a loader that turns a controller's name into a parsed controller, and adds the animation
 * system unless the engine already has one.
 */
#include "engine/anim/AnimComponents.h"

#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/CameraShaker.h"
#include "engine/anim/ControllerReader.h"
#include "engine/scene/Engine.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
  registry.Add<Animator>("Animator");
  registry.Add<CameraShaker>("CameraShaker");
}

void InstallAnimation(Engine& engine) {
  RegisterAnimComponents(engine.Registry());
  engine.GetAssets().AddLoader<AnimatorController>(
      "animator controller", [](std::string_view name, Assets& assets) -> std::shared_ptr<AnimatorController> {
        // A name is a file of the animators folder, never a path out of it.
        if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name.front() == '.') {
          throw LoadError("animator controller \"" + std::string(name) +
                          "\": a controller is named by its file in animators/, without folders");
        }
        const std::string file = "animators/" + std::string(name) + ".json";
        // A missing file gives null, while a file that is there but fails to read as a controller
        // throws with the reader's message.
        if (!assets.Exists(file)) return nullptr;
        ControllerLoad load = ControllerReader::Read(assets.ReadText(file), assets.PathOf(file).string());
        if (!load) throw LoadError(load.error);
        return load.controller;
      });
  // The check keeps a repeated install from adding a second system.
  if (!engine.GetSystem<AnimationSystem>()) engine.AddSystem<AnimationSystem>();
}

}  // namespace engine
