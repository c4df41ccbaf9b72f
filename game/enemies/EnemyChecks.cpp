#include "game/enemies/EnemyChecks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/FieldOfView.h"
#include "game/level/LevelCheck.h"

namespace game {

namespace {

// A patrol point an agent can stand on: within half a metre across of the walkable floor.
constexpr engine::Vec3 kOnTheFloor{0.5f, 2.0f, 0.5f};
// How far beyond its reach a guard walking its route must pass the hero's start.
constexpr float kRouteClearance = 1.0f;

// The floor distance from p to the segment from a to b.
float FloorDistance(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b) {
  const engine::Vec2 ab{b.x - a.x, b.z - a.z};
  const engine::Vec2 ap{p.x - a.x, p.z - a.z};
  const float length2 = glm::dot(ab, ab);
  const float t = length2 > 0.0f ? std::clamp(glm::dot(ap, ab) / length2, 0.0f, 1.0f) : 0.0f;
  return glm::length(ap - ab * t);
}

engine::Vec3 FloorDirection(engine::Vec3 from, engine::Vec3 to) {
  return engine::NormalizedOrZero(engine::Vec3{to.x - from.x, 0.0f, to.z - from.z});
}

struct Stop {
  const engine::Object* object;
  engine::Vec3 position;
};

// The guard's route: from where it stands to its first point, then round its points.
std::vector<Stop> RouteOf(const Enemy& guard) {
  std::vector<Stop> route{{&guard.GetObject(), guard.GetTransform().Position()}};
  if (const engine::Object* container = guard.PatrolPointsContainer())
    for (const engine::Transform* point : container->GetTransform().Children())
      route.push_back({&point->GetObject(), point->Position()});
  return route;
}

void CheckRoute(LevelCheck& check, const Enemy& guard, const engine::Object& hero) {
  const std::vector<Stop> route = RouteOf(guard);
  const std::string name = LevelCheck::PathOf(guard.GetObject());
  for (std::size_t i = 1; i < route.size(); ++i)
    if (!check.OnNavMesh(route[i].position, kOnTheFloor))
      check.Fault(*route[i].object, "position", "is off the navmesh: " + name + " stops short of it");
  if (route.size() < 2) return;
  const engine::Vec3 start = hero.GetTransform().Position();
  const float clearance = guard.AttackRadius() + kRouteClearance;
  // The legs: from the guard to its first point, then point to point, and from the last point
  // back round to the first.
  for (std::size_t i = 0; i < route.size(); ++i) {
    const std::size_t next = i + 1 < route.size() ? i + 1 : 1;
    if (FloorDistance(start, route[i].position, route[next].position) < clearance) {
      check.Fault(hero, "position",
                  "stands on the patrol route of " + name + ", between " + route[i].object->Name() + " and " +
                      route[next].object->Name() + ": the guard walks into the hero");
      return;
    }
  }
  const FieldOfView* cone = guard.GetObject().GetComponent<FieldOfView>();
  if (!cone) return;
  for (std::size_t i = 1; i < route.size(); ++i) {
    const std::size_t before = i - 1;
    const std::size_t after = i + 1 < route.size() ? i + 1 : 1;
    for (const engine::Vec3 heading : {FloorDirection(route[before].position, route[i].position),
                                       FloorDirection(route[i].position, route[after].position)}) {
      if (engine::SamePoint(heading, engine::Vec3{0.0f}) || !cone->Sees(hero, route[i].position, heading)) continue;
      check.Fault(hero, "position",
                  "is in view of " + name + " from its patrol point " + route[i].object->Name() +
                      ": the guard sees the start on its rounds");
      return;
    }
  }
}

}  // namespace

void CheckVisionCones(LevelCheck& check) {
  const std::vector<FieldOfView*> cones = check.All<FieldOfView>();
  check.Checked(cones.size(), "vision cone", "vision cones");
  const engine::Object* hero = check.Hero();
  if (!hero) return;
  for (const FieldOfView* cone : cones) {
    if (!cone->Sees(*hero)) continue;
    const engine::Vec3 toHero = hero->GetTransform().Position() - cone->GetTransform().Position();
    const long metres = std::lround(std::hypot(toHero.x, toHero.z));
    check.Fault(*hero, "position",
                "starts inside the vision cone of " + LevelCheck::PathOf(cone->GetObject()) + ", " +
                    std::to_string(metres) + " m from it: it sees the hero on the first frame");
  }
}

}  // namespace game

namespace game {

void CheckPatrols(LevelCheck& check) {
  const std::vector<Enemy*> guards = check.All<Enemy>();
  std::size_t points = 0;
  for (const Enemy* guard : guards)
    if (const engine::Object* container = guard->PatrolPointsContainer())
      points += container->GetTransform().Children().size();
  check.Checked(guards.size(), "guard", "guards");
  check.Checked(points, "patrol point", "patrol points");
  if (const engine::Object* hero = check.Hero())
    for (const Enemy* guard : guards) CheckRoute(check, *guard, *hero);
}

}  // namespace game
