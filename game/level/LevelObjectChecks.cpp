#include "game/level/LevelObjectChecks.h"

#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/level/DoorWithLock.h"
#include "game/level/Key.h"
#include "game/level/LevelCheck.h"
#include "game/level/Prisoner.h"

namespace game {

namespace {

// A door's leaf is a quarter metre thick and the navmesh keeps an agent's radius from it: a
// metre out on either side is clear floor in front of the doorway.
constexpr float kDoorSide = 1.0f;

constexpr const char* kUnreachable = "cannot be reached on the navmesh from the hero's start";

}  // namespace

void AddLockedDoorPassages(LevelCheck& check) {
  const std::vector<Key*> keys = check.All<Key>();
  for (const DoorWithLock* door : check.All<DoorWithLock>()) {
    std::vector<engine::Vec3> openers;
    for (const Key* key : keys)
      if (key->KeyColor == door->LockColor()) openers.push_back(key->GetTransform().Position());
    const engine::Transform& t = door->GetTransform();
    check.AddPassage(t.Position() + t.Forward() * kDoorSide, t.Position() - t.Forward() * kDoorSide, std::move(openers));
  }
}

void CheckKeysAndDoors(LevelCheck& check) {
  const std::vector<Key*> keys = check.All<Key>();
  const std::vector<DoorWithLock*> doors = check.All<DoorWithLock>();
  for (const Key* key : keys)
    if (!check.Reachable(key->GetTransform().Position())) check.Fault(key->GetObject(), "position", kUnreachable);
  for (const DoorWithLock* door : doors) {
    bool hasKey = false;
    for (const Key* key : keys) hasKey = hasKey || key->KeyColor == door->LockColor();
    if (!hasKey)
      check.Fault(door->GetObject(), "_keyColor",
                  "no " + std::string(NameOf(door->LockColor())) + " key in the level opens this door");
  }
  check.Checked(keys.size(), "key", "keys");
  check.Checked(doors.size(), "locked door", "locked doors");
}

void CheckPrisoners(LevelCheck& check) {
  const std::vector<Prisoner*> prisoners = check.All<Prisoner>();
  for (const Prisoner* prisoner : prisoners)
    if (!check.Reachable(prisoner->GetTransform().Position()))
      check.Fault(prisoner->GetObject(), "position", kUnreachable);
  check.Checked(prisoners.size(), "prisoner", "prisoners");
}

}  // namespace game
