#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class Scene;

// The scene's tree as JSON: each object's name, active flag, layer and world position, its
// components' types and enabled flags, and its children.
nlohmann::ordered_json DumpScene(const Scene& scene);

}  // namespace engine
