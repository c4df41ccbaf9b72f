#pragma once
// Yards for the guards' tests: the services, a floor, the hero and a roster of guards, each
// guard with its patrol points given in the world, run at one physics step a frame.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/enemies/EnemiesContainer.h"
#include "game/enemies/Enemy.h"
#include "game/player/PlayerDisguise.h"

namespace gametest {

class GuardFixture : public GameFixture {
 public:
  static constexpr float kStep = 0.02f;

  // A guard standing at `at`, facing +z, with its patrol points at world positions; more fields
  // and overrides as the template's ("overrides" of the copy's root Enemy, merged in).
  static std::string Guard(const std::string& name, engine::Vec3 at, const std::vector<engine::Vec3>& points,
                           const nlohmann::json& enemy = nlohmann::json::object()) {
    return GuardWith(name, at, points, enemy, nlohmann::json::object());
  }
  // The same guard with a cone that looks for nothing: for the tests of what a guard does with
  // nothing in view, whatever state they put it in and wherever it turns.
  static std::string BlindGuard(const std::string& name, engine::Vec3 at, const std::vector<engine::Vec3>& points,
                                const nlohmann::json& enemy = nlohmann::json::object()) {
    return GuardWith(name, at, points, enemy, {{"_targetMask", nlohmann::json::array()}});
  }

 private:
  static std::string GuardWith(const std::string& name, engine::Vec3 at, const std::vector<engine::Vec3>& points,
                               const nlohmann::json& enemy, const nlohmann::json& cone) {
    nlohmann::json guard = {{"template", "Guard"}, {"name", name}, {"position", {at.x, at.y, at.z}}};
    nlohmann::json children = nlohmann::json::array();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const engine::Vec3 local = points[i] - at;
      children.push_back({{"name", "Point " + std::to_string(i)}, {"position", {local.x, local.y, local.z}}});
    }
    if (!points.empty()) guard["addChildren"] = {{"Points", children}};
    nlohmann::json overrides = nlohmann::json::object();
    if (!enemy.empty()) overrides["Enemy"] = enemy;
    if (!cone.empty()) overrides["FieldOfView"] = cone;
    if (!overrides.empty()) guard["overrides"] = {{"", overrides}};
    return guard.dump();
  }

 public:

 protected:
  GuardFixture() : GameFixture(SNEAK_TEST_FIXTURES "/guards") {}

  // guards: the roster's children, as items of a JSON list; others: more root objects.
  void LoadYard(const std::string& guards, engine::Vec3 heroAt = {0, 0, -6}, const std::string& others = {}) {
    if (!harness_) Start();
    const nlohmann::json at = {heroAt.x, heroAt.y, heroAt.z};
    harness_->LoadSceneText(R"({"objects": [
      {"template": "Yard", "name": "Yard"},
      {"name": "Context", "components": [{"type": "PlayerMovementInstaller", "_playerMovement": "Hero"},
                                         {"type": "EnemiesContainerInstaller", "_enemiesContainer": "Enemies"}]},
      {"template": "Runner", "name": "Hero", "position": )" + at.dump() + R"(},
      {"name": "Enemies", "components": [{"type": "EnemiesContainer"}], "children": [)" + guards + "]}" +
                                (others.empty() ? "" : ",\n" + others) + "]}",
                            "yard");
  }

  void Run(int frames) { harness_->Step(frames, kStep); }
  void RunFor(float seconds) { Run(static_cast<int>(seconds / kStep + 0.5f)); }

  engine::Object& Hero() { return *harness_->Find("Hero"); }
  game::Enemy& GuardNamed(const std::string& name) { return *harness_->Get<game::Enemy>("Enemies/" + name); }
  game::EnemiesContainer& Roster() { return *harness_->Get<game::EnemiesContainer>("Enemies"); }
  engine::NavMeshAgent& AgentOf(game::Enemy& guard) { return *guard.GetComponent<engine::NavMeshAgent>(); }
  engine::Animator& AnimatorOf(game::Enemy& guard) { return *guard.GetComponentInChildren<engine::Animator>(); }

  // Each traced line of the event, parsed.
  std::vector<nlohmann::json> Traced(std::string_view event) const {
    std::vector<nlohmann::json> out;
    for (const std::string& line : TraceLines(event)) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  // One field of each traced line of the event whose "object" is object.
  std::vector<nlohmann::json> Traced(std::string_view event, const std::string& object, const char* field) const {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& entry : Traced(event))
      if (!entry.contains("object") || entry["object"] == object) out.push_back(entry[field]);
    return out;
  }
  // Every traced line in order, as "event" or "event:value of field" where that field is there.
  std::vector<std::string> Journal(const std::vector<std::string>& events) const {
    std::vector<std::string> out;
    std::istringstream in(trace_.str());
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json entry = nlohmann::json::parse(line);
      const std::string event = entry["event"];
      if (std::find(events.begin(), events.end(), event) == events.end()) continue;
      std::string text = event;
      for (const char* field : {"state", "left", "mark", "clip", "target"})
        if (entry.contains(field)) text += std::string(" ") + (entry[field].is_string() ? entry[field].get<std::string>() : entry[field].dump());
      out.push_back(text);
    }
    return out;
  }
  void ForgetTrace() { trace_.str({}); }
};

}  // namespace gametest
