#pragma once
// Rooms built from the game's own templates: the level services, the HUD, a camera looking down
// on a floor, and the hero, plus whatever a test places, run at one physics step a frame.

#include <string>

#include <nlohmann/json.hpp>

#include "HeroFixture.h"

namespace gametest {

class LevelFixture : public HeroFixture {
 protected:
  LevelFixture() : HeroFixture(SNEAK_CONTENT_DIR) {}

  // objects: more root objects, as the items of a JSON list; pointers: arrows added to the HUD's
  // area for pointers, likewise; services: the members the level adds to its services' rosters,
  // as the entries of an addChildren object ("PrisonersContainer": [...]).
  void LoadLevel(const std::string& objects, engine::Vec3 heroAt = engine::Vec3{0.0f}, const std::string& pointers = {},
                 const std::string& services = {}) {
    if (!harness_) Start();
    const nlohmann::json at = {heroAt.x, heroAt.y, heroAt.z};
    harness_->LoadSceneText(R"({"objects": [
      {"template": "LevelServices", "name": "Services")" +
                            (services.empty() ? "" : R"(, "addChildren": {)" + services + "}") + R"(},
      {"template": "Hud", "name": "HUD", "addChildren": {"Pointers": [)" + pointers + R"(]}},
      {"name": "Context", "components": [{"type": "PlayerMovementInstaller", "_playerMovement": "Hero"},
                                         {"type": "FloatingJoystickInstaller", "_floatingJoystick": "HUD/Joystick"}]},
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, -8], "rotation": [65, 0, 0],
       "components": [{"type": "Camera"}]},
      {"name": "Floor", "position": [0, -0.5, 0], "scale": [60, 1, 60], "components": [{"type": "BoxCollider"},
        {"type": "NavMeshSurface", "_floorLayers": ["Default"], "_obstacleLayers": ["Obstacles"]}]},
      {"template": "Hero", "name": "Hero", "position": )" + at.dump() + "}" +
                                (objects.empty() ? "" : ",\n" + objects) + "]}",
                            "room");
    Run(1);
  }

  // Walks the hero with a key held for the frames given.
  void Walk(engine::Key key, int frames) {
    Press(key);
    Run(frames);
    Release(key);
  }
};

}  // namespace gametest
