/*
 * Works out which navmesh polygons the hero can walk to and collects faults for a report. Passages
 * are added first; the first Reachable after that floods the mesh from the hero's start, opens
 * what passages it can and keeps the region, so later questions are only a lookup.
 */
#include "game/level/LevelCheck.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/player/PlayerMovement.h"

namespace game {

// The hero is found even while inactive. With no hero or no mesh the region stays empty and no
// point is reachable.
LevelCheck::LevelCheck(engine::Scene& scene, const engine::NavMesh* mesh) : scene_(scene), mesh_(mesh) {
  if (PlayerMovement* movement = scene.FindComponent<PlayerMovement>(true)) hero_ = &movement->GetObject();
}

void LevelCheck::AddPassage(engine::Vec3 sideA, engine::Vec3 sideB, std::vector<engine::Vec3> openers,
                            Opens opens) {
  passages_.push_back({sideA, sideB, std::move(openers), opens});
  // The kept region may now be too small, so the next Reachable walks again.
  spread_ = false;
}

bool LevelCheck::Reachable(engine::Vec3 point) {
  if (!spread_) SpreadThroughPassages();
  return InRegion(point);
}

bool LevelCheck::OnNavMesh(engine::Vec3 point, engine::Vec3 halfExtents) const {
  return mesh_ && mesh_->NearestPolygon(point, halfExtents) != 0;
}

bool LevelCheck::InRegion(engine::Vec3 point) const {
  if (!mesh_) return false;
  const engine::NavMesh::PolygonRef polygon = mesh_->NearestPolygon(point, kReach);
  return polygon != 0 && region_.contains(polygon);
}

// The walk from the start, then again through every passage whose opener it reaches, until a
// round opens nothing more: a key behind one door may open the next.
void LevelCheck::SpreadThroughPassages() {
  spread_ = true;
  region_.clear();
  for (Passage& p : passages_) p.open = false;
  if (!mesh_ || !hero_) return;
  mesh_->Spread(mesh_->NearestPolygon(hero_->GetTransform().Position(), kReach), region_);
  // Suppose door B was added before door A, A's key lies by the start and B's key behind A: round
  // one opens A, round two B, and round three opens nothing and ends the loop. A passage opens
  // once at most, so the loop must end.
  for (bool opened = true; opened;) {
    opened = false;
    for (Passage& p : passages_) {
      if (p.open || !(InRegion(p.sideA) || InRegion(p.sideB)) || !CanOpen(p)) continue;
      p.open = true;
      opened = true;
      // Either side may be the one reached, so the walk goes on from both.
      mesh_->Spread(mesh_->NearestPolygon(p.sideA, kReach), region_);
      mesh_->Spread(mesh_->NearestPolygon(p.sideB, kReach), region_);
    }
  }
}

bool LevelCheck::CanOpen(const Passage& passage) const {
  const auto reached = [this](const engine::Vec3& opener) { return InRegion(opener); };
  // With no openers all_of is true and any_of false: an Open exit is passable at once, a door
  // without a key never.
  return passage.opens == Opens::ByAll ? std::all_of(passage.openers.begin(), passage.openers.end(), reached)
                                       : std::any_of(passage.openers.begin(), passage.openers.end(), reached);
}

void LevelCheck::Fault(const engine::Object& object, std::string field, std::string message) {
  faults_.push_back({PathOf(object), std::move(field), std::move(message)});
}

void LevelCheck::Checked(std::size_t count, std::string_view one, std::string_view many) {
  checked_.push_back(std::to_string(count) + " " + std::string(count == 1 ? one : many));
}

void LevelCheck::FaultOfLevel(std::string field, std::string message) {
  faults_.push_back({"(level)", std::move(field), std::move(message)});
}

std::string LevelCheck::PathOf(const engine::Object& object) {
  std::string path = object.Name();
  for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
    path = t->GetObject().Name() + "/" + path;
  return path;
}

}  // namespace game
