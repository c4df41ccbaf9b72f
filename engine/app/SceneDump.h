#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class Scene;

// The scene's tree as JSON: each object's name, active flag, layer, world position and yaw, its
// components' types and enabled flags with the state each component writes (DumpState), and its
// children, all in scene order. The shape is in README.md.
nlohmann::ordered_json DumpScene(const Scene& scene);

}  // namespace engine
