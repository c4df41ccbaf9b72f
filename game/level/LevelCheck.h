#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

#include "engine/scene/Scene.h"

namespace game {

// One fault a designer fixes before playing a level: the object and its field at fault.
struct LevelFault {
  std::string object;
  std::string field;
  std::string message;
};

// A loaded level under check, for the checks of each subsystem (sneak --check-levels): where
// the hero starts, what it can walk to from there on the navmesh, and the faults found. A
// door the navmesh counts as a wall is a passage that opens once the hero can reach what
// opens it (a key of its colour, a switch), so that what lies behind it counts as reachable.
class LevelCheck {
 public:
  // How far from the navmesh a point may lie and still be walked to: the hero touches what
  // lies within its reach of where it can walk, and the mesh keeps an agent's radius from walls.
  static constexpr engine::Vec3 kReach{1.0f, 2.0f, 1.0f};

  LevelCheck(engine::Scene& scene, const engine::NavMesh* mesh);

  engine::Scene& GetScene() const { return scene_; }
  // Every T in the level, active or not, in hierarchy order.
  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> found;
    scene_.FindComponents(found, true);
    return found;
  }
  // The hero's object (the one with PlayerMovement), nullptr when the level has none: a fault
  // the check reports itself.
  engine::Object* Hero() const { return hero_; }

  // What opens a passage: reaching any one of its openers (a key of the door's colour), or
  // every one of them (the exit's gates, once every prisoner is freed; with no openers it is
  // open from the start).
  enum class Opens { ByAny, ByAll };
  // A door between sideA and sideB that opens once its openers can be reached. Add every
  // passage before asking what is reachable.
  void AddPassage(engine::Vec3 sideA, engine::Vec3 sideB, std::vector<engine::Vec3> openers, Opens opens);
  // Whether the hero can walk from its start to within kReach of point, through the passages
  // it can open.
  bool Reachable(engine::Vec3 point);
  // Whether point lies within halfExtents of the navmesh.
  bool OnNavMesh(engine::Vec3 point, engine::Vec3 halfExtents) const;

  // A fault of object (named by its path from the scene's root) in its field.
  void Fault(const engine::Object& object, std::string field, std::string message);
  static std::string PathOf(const engine::Object& object);
  // A fault of the level as a whole, shown as the object "(level)".
  void FaultOfLevel(std::string field, std::string message);
  // What the level holds that was checked ("3 cones"), for its line in the report.
  void Checked(std::size_t count, std::string_view one, std::string_view many);
  void Checked(std::string what) { checked_.push_back(std::move(what)); }

  const std::vector<LevelFault>& Faults() const { return faults_; }
  const std::vector<std::string>& WhatWasChecked() const { return checked_; }

 private:
  struct Passage {
    engine::Vec3 sideA;
    engine::Vec3 sideB;
    std::vector<engine::Vec3> openers;
    Opens opens;
    bool open = false;
  };

  bool InRegion(engine::Vec3 point) const;
  bool CanOpen(const Passage& passage) const;
  void SpreadThroughPassages();

  engine::Scene& scene_;
  const engine::NavMesh* mesh_;
  engine::Object* hero_ = nullptr;
  std::vector<Passage> passages_;
  std::set<engine::NavMesh::PolygonRef> region_;
  bool spread_ = false;
  std::vector<LevelFault> faults_;
  std::vector<std::string> checked_;
};

}  // namespace game
