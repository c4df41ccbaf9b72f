#include "game/weapons/WeaponChecks.h"

#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/LoadError.h"
#include "game/enemies/Enemy.h"
#include "game/level/CarAnimation.h"
#include "game/level/Exit.h"
#include "game/level/LevelCheck.h"
#include "game/weapons/SpawnWeaponPoint.h"
#include "game/weapons/WeaponUnlockInfo.h"

namespace game {

namespace {

// Whether the table lays weapons of this type before any upgrade is bought: the lowest row of
// a type decides.
bool LaidWithoutUpgrades(const WeaponUnlockInfo& table, WeaponType type) {
  for (const WeaponInfo& row : table.WeaponInfo)
    if (row.WeaponType == type && row.UpgradeToUnlock <= 0) return true;
  return false;
}

// The points a fresh save shows, which the hero can reach: a level that needs kills needs one.
bool FreshSaveCanArm(LevelCheck& check, const std::vector<SpawnWeaponPoint*>& points) {
  const WeaponUnlockInfo table = WeaponUnlockInfo::Load(check.GetScene().GetEngine().GetAssets());
  for (const SpawnWeaponPoint* point : points)
    if (LaidWithoutUpgrades(table, point->WeaponType) && check.Reachable(point->GetTransform().Position())) return true;
  return false;
}

}  // namespace

void CheckWeaponPoints(LevelCheck& check) {
  const std::vector<SpawnWeaponPoint*> points = check.All<SpawnWeaponPoint>();
  for (const SpawnWeaponPoint* point : points)
    if (!check.Reachable(point->GetTransform().Position()))
      check.Fault(point->GetObject(), "position",
                  "cannot be reached on the navmesh from the hero's start: its " +
                      std::string(NameOf(point->WeaponType)) + " would lie out of the hero's reach");
  // A level with no guard to kill is the exit's own fault, reported there.
  const bool guards = !check.All<Enemy>().empty();
  for (const Exit* exit : check.All<Exit>()) {
    if (exit->GetExitState() != ExitState::Enemies || !guards) continue;
    try {
      if (!FreshSaveCanArm(check, points))
        check.Fault(exit->GetObject(), "_exitState",
                    "is Enemies, but no weapon point within reach offers a weapon the upgrade level 0 lays: a "
                    "player who has bought nothing has nothing to kill with");
    } catch (const engine::LoadError& e) {
      check.Fault(exit->GetObject(), "_exitState",
                  std::string("is Enemies, and the weapons' table does not read: ") + e.what());
    }
  }
  check.Checked(points.size(), "weapon point", "weapon points");
}

}  // namespace game
