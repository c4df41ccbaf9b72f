#pragma once
// Rooms for the hero's tests: the services, a floor and the hero, plus whatever a test places,
// run at one physics step a frame.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "engine/physics/RigidBody.h"
#include "game/player/PlayerDisguise.h"
#include "game/player/PlayerMovement.h"

namespace gametest {

class HeroFixture : public GameFixture {
 protected:
  static constexpr float kStep = 0.02f;

  explicit HeroFixture(std::string content = SNEAK_TEST_FIXTURES "/hero") : GameFixture(std::move(content)) {}

  // objects: more root objects, as the items of a JSON list. A test that registers components
  // of its own calls Start first.
  // heroOverrides: the hero copy's overrides, as in a scene file.
  void LoadRoom(const std::string& objects = {}, engine::Vec3 heroAt = engine::Vec3{0.0f},
                const std::string& heroOverrides = "{}") {
    if (!harness_) Start();
    const nlohmann::json at = {heroAt.x, heroAt.y, heroAt.z};
    harness_->LoadSceneText(R"({"objects": [
      {"template": "Services", "name": "Services"},
      {"name": "Context", "components": [{"type": "PlayerMovementInstaller", "_playerMovement": "Hero"}]},
      {"template": "Floor", "name": "Floor"},
      {"template": "Hero", "name": "Hero", "position": )" + at.dump() + R"(, "overrides": )" + heroOverrides + "}" +
                                (objects.empty() ? "" : ",\n" + objects) + "]}",
                            "room");
    Run(1);
  }

  // The message of the load error that such a room is refused with; empty when it loads.
  std::string RoomFault(const std::string& objects, const std::string& heroOverrides = "{}") {
    try {
      LoadRoom(objects, engine::Vec3{0.0f}, heroOverrides);
    } catch (const engine::LoadError& e) {
      return e.what();
    }
    return {};
  }

  void Run(int frames) { harness_->Step(frames, kStep); }
  engine::Input& Keys() { return GetEngine().GetInput(); }
  void Press(engine::Key key) { Keys().SetKey(key, true); }
  void Release(engine::Key key) { Keys().SetKey(key, false); }
  void Stick(std::optional<engine::Vec2> direction) { Keys().SetStickOverride(direction); }

  engine::Object& Hero() { return *harness_->Find("Hero"); }
  engine::RigidBody& Body() { return *Hero().GetComponent<engine::RigidBody>(); }
  game::PlayerDisguise& Disguise() { return *Hero().GetComponent<game::PlayerDisguise>(); }
  engine::Vec3 Facing() { return Hero().GetTransform().Forward(); }

  // The "what" of each traced line of the event, in order.
  std::vector<std::string> Traced(std::string_view event, const char* field) {
    std::vector<std::string> out;
    for (const std::string& line : TraceLines(event)) out.push_back(nlohmann::json::parse(line)[field]);
    return out;
  }
  std::vector<std::string> DisguiseEvents() { return Traced("disguise", "what"); }
  void ForgetTrace() { trace_.str({}); }
};

}  // namespace gametest
