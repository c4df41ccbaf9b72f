#pragma once
// The hero's room with weapons and bare guards: a guard here is an object on the Enemy layer
// with a capsule, given its Enemy in code; it stands still, sees nothing and falls without a
// ragdoll, which is all the weapons ask of it. The guardhouse's scripted run has real ones.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeroFixture.h"
#include "engine/anim/Animator.h"
#include "game/enemies/Enemy.h"
#include "game/player/PlayerAnimations.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/Weapon.h"

namespace gametest {

// A guard's object at (x, 0, z), as an item of LoadRoom's list.
inline std::string GuardAt(const std::string& name, float x, float z) {
  return R"({"name": ")" + name + R"(", "layer": "Enemy", "position": [)" + std::to_string(x) + ", 0, " +
         std::to_string(z) + R"(], "components": [{"type": "CapsuleCollider", "_radius": 0.4, "_height": 1.8, "_center": [0, 0.9, 0]}]})";
}
// A weapon template lying at (x, z), far from the hero unless placed near.
inline std::string WeaponAt(const std::string& templ, const std::string& name, float x, float z,
                            const std::string& overrides = "{}") {
  return R"({"template": ")" + templ + R"(", "name": ")" + name + R"(", "position": [)" + std::to_string(x) +
         ", 0.4, " + std::to_string(z) + R"(], "overrides": {"": {")" + templ + R"(": )" + overrides + "}}}";
}
// A wall on the Obstacles layer across the x axis at x.
inline std::string WallAt(float x, const std::string& name = "Wall") {
  return R"({"name": ")" + name + R"(", "layer": "Obstacles", "position": [)" + std::to_string(x) +
         R"(, 1, 0], "scale": [0.3, 2, 3], "components": [{"type": "BoxCollider"}]})";
}

class ArmedHeroFixture : public HeroFixture {
 protected:
  game::Enemy& Arm(const std::string& guard) { return harness_->Find(guard)->AddComponent<game::Enemy>(); }
  game::PlayerWeapons& Weapons() { return *Hero().GetComponent<game::PlayerWeapons>(); }
  // A weapon lying in the room or carried in the hero's hand.
  game::Weapon& WeaponNamed(const std::string& name) {
    engine::Object* o = harness_->Find(name);
    if (!o) o = harness_->Find("Hero/Model/Hand/" + name);
    return *o->GetComponent<game::Weapon>();
  }
  game::PlayerAnimations& Animations() { return *harness_->Get<game::PlayerAnimations>("Hero/Model"); }
  engine::Animator& Animator() { return *harness_->Get<engine::Animator>("Hero/Model"); }
  engine::Object& RangePicture() { return *harness_->Find("Hero/AttackRange/Circle"); }

  // Picks the weapon up as the hero's touch does.
  void PickUp(const std::string& name) { WeaponNamed(name).Interact(); }

  // The traced weapon events as "what type uses [target]".
  std::vector<std::string> WeaponEvents() {
    std::vector<std::string> out;
    for (const std::string& line : TraceLines("weapon")) {
      const auto j = nlohmann::json::parse(line);
      std::string e = j["what"].get<std::string>() + " " + (j["type"].is_null() ? "none" : j["type"].get<std::string>()) +
                      " " + std::to_string(j["uses"].get<int>());
      if (j.contains("target")) e += " " + j["target"].get<std::string>();
      out.push_back(e);
    }
    return out;
  }
};

}  // namespace gametest
