// Plain view, as the hero's weapons judge a guard: the first collider on the mask that a ray
// from one unit above the hero meets, one unit past the guard's position, must be the guard's.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/app/Harness.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/enemies/HasDirectView.h"

namespace {

// What the view looks for: a guard's object, as far as plain view goes. A real guard needs its
// services, agent, cone and model to load; the rule only asks for the component's type.
class Sentinel : public engine::Component {};

using engine::LayerBit;
using engine::Vec3;

constexpr int kEnemyLayer = 8;
constexpr std::uint32_t kEnemies = LayerBit(kEnemyLayer);
constexpr std::uint32_t kWalls = LayerBit(0);

// A guard 6 m along x (its capsule's near side at x = 5.5) and, switched on case by case, what
// may stand between it and the hero at the origin.
constexpr const char* kYard = R"({
  "objects": [
    { "name": "Guard", "layer": 8, "position": [6, 0, 0], "components": [
        {"type": "Sentinel"}, {"type": "CapsuleCollider", "_center": [0, 1, 0], "_radius": 0.5, "_height": 2} ] },
    { "name": "Wall", "active": false, "position": [3, 1, 0], "components": [ {"type": "BoxCollider", "_size": [0.2, 2, 4]} ] },
    { "name": "LowWall", "active": false, "position": [3, 0.25, 0], "components": [ {"type": "BoxCollider", "_size": [0.2, 0.5, 4]} ] },
    { "name": "Crate", "layer": 8, "active": false, "position": [3, 1, 0], "components": [ {"type": "BoxCollider", "_size": [0.5, 0.5, 0.5]} ] }
  ]
})";

struct ViewCase {
  const char* name;
  std::initializer_list<const char*> between;
  Vec3 from;
  Vec3 to;
  std::uint32_t mask;
  bool seen;
};

TEST(DirectView, OnlyTheGuardMetFirstOnTheMaskIsInPlainView) {
  engine::Harness h({}, [](engine::Engine& e) {
    engine::RegisterPhysicsComponents(e.Registry());
    e.Registry().Add<Sentinel>("Sentinel");
    e.AddSystem<engine::Physics>(e);
  });
  h.LoadSceneText(kYard);
  const engine::Physics& physics = *h.GetEngine().GetSystem<engine::Physics>();
  const Vec3 hero{0, 0, 0};
  const Vec3 guard{6, 0, 0};

  const ViewCase cases[] = {
      {"nothing between", {}, hero, guard, kEnemies, true},
      {"a wall on the mask comes first", {"Wall"}, hero, guard, kWalls | kEnemies, false},
      {"a wall off the mask does not count", {"Wall"}, hero, guard, kEnemies, true},
      {"the ray starts a unit up, over a low wall", {"LowWall"}, hero, guard, kWalls | kEnemies, true},
      {"something else on the mask comes first", {"Crate"}, hero, guard, kEnemies, false},
      {"the guard off the mask meets nothing", {}, hero, guard, kWalls, false},
      {"the ray reaches a unit past its target", {}, hero, {4.6f, 0, 0}, kEnemies, true},
      {"and no further", {}, hero, {4.4f, 0, 0}, kEnemies, false},
      {"from the guard's side", {}, {10, 0, 0}, guard, kEnemies, true},
      {"no direction", {}, hero, hero, kEnemies, false},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : c.between) h.Find(name)->SetActive(true);
    EXPECT_EQ(game::HasDirectView<Sentinel>::HasView(physics, c.from, c.to, engine::LayerMask{c.mask}), c.seen);
    for (const char* name : c.between) h.Find(name)->SetActive(false);
  }
}

}  // namespace
