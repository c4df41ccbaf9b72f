/*
 * Describes a level's doors, switches and exits to a LevelCheck as passages, then asks it what the
 * hero can reach and records the faults. The three Add functions must run before the Check
 * functions: a reachability question asked earlier would miss the doors not yet added, and its
 * fault would stay on the list. Passages hold the positions objects had when they were added. Each
 * Check function also leaves a count or a name for the report.
 */
#include "game/level/LevelObjectChecks.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/enemies/Enemy.h"
#include "game/level/CarAnimation.h"
#include "game/level/DoorDistance.h"
#include "game/level/DoorWithLock.h"
#include "game/level/Exit.h"
#include "game/level/Key.h"
#include "game/level/LevelCheck.h"
#include "game/level/Prisoner.h"

namespace game {

namespace {

// A door's leaf is a quarter metre thick and the navmesh keeps an agent's radius from it: a
// metre out on either side is clear floor in front of the doorway.
constexpr float kDoorSide = 1.0f;

// The exit's gates stand at its frame, the pad behind them; a metre and more inside the frame is
// the level's side of them.
constexpr float kInsideTheGates = 1.2f;

constexpr const char* kUnreachable = "cannot be reached on the navmesh from the hero's start";

// Where the guards and prisoners an objective needs stand at the start.
std::vector<engine::Vec3> Needed(const LevelCheck& check, ExitState objective) {
  // An Open exit matches neither case and gets an empty list, which ByAll takes as already met.
  std::vector<engine::Vec3> points;
  if (objective == ExitState::Prisoners)
    for (const Prisoner* p : check.All<Prisoner>()) points.push_back(p->GetTransform().Position());
  if (objective == ExitState::Enemies)
    for (const Enemy* e : check.All<Enemy>()) points.push_back(e->GetTransform().Position());
  return points;
}

// The gates' place and facing come from the exit's parent; an exit at the root of the scene serves
// as its own frame.
const engine::Transform& GatesOf(const Exit& exit) {
  const engine::Transform* frame = exit.GetTransform().Parent();
  return frame ? *frame : exit.GetTransform();
}

}  // namespace

void AddLockedDoorPassages(LevelCheck& check) {
  const std::vector<Key*> keys = check.All<Key>();
  for (const DoorWithLock* door : check.All<DoorWithLock>()) {
    std::vector<engine::Vec3> openers;
    // A door whose colour no key has gets an empty list, which under ByAny stays shut; with two
    // keys of the colour, reaching either is enough.
    for (const Key* key : keys)
      if (key->KeyColor == door->LockColor()) openers.push_back(key->GetTransform().Position());
    const engine::Transform& t = door->GetTransform();
    // For a door at z = 6 facing along +z the two sides lie at z = 7 and z = 5.
    check.AddPassage(t.Position() + t.Forward() * kDoorSide, t.Position() - t.Forward() * kDoorSide, std::move(openers),
                     LevelCheck::Opens::ByAny);
  }
}

void AddRemoteDoorPassages(LevelCheck& check) {
  for (const DoorDistance* remote : check.All<DoorDistance>()) {
    const engine::Animator* door = remote->DoorAnimator();
    // Without an animator there is no place to put the passage; CheckSwitches reports the missing
    // door.
    if (!door) continue;
    const engine::Transform& t = door->GetTransform();
    check.AddPassage(t.Position() + t.Forward() * kDoorSide, t.Position() - t.Forward() * kDoorSide,
                     {remote->GetTransform().Position()}, LevelCheck::Opens::ByAny);
  }
}

void AddExitPassages(LevelCheck& check) {
  for (const Exit* exit : check.All<Exit>()) {
    const engine::Transform& gates = GatesOf(*exit);
    // The level's side lies behind the frame's forward, so the offset is subtracted: gates at z =
    // 10 facing +z give z = 8.8. The far side is the exit itself, not a mirrored point.
    check.AddPassage(gates.Position() - gates.Forward() * kInsideTheGates, exit->GetTransform().Position(),
                     Needed(check, exit->GetExitState()), LevelCheck::Opens::ByAll);
  }
}

void CheckKeysAndDoors(LevelCheck& check) {
  const std::vector<Key*> keys = check.All<Key>();
  const std::vector<DoorWithLock*> doors = check.All<DoorWithLock>();
  for (const Key* key : keys)
    if (!check.Reachable(key->GetTransform().Position())) check.Fault(key->GetObject(), "position", kUnreachable);
  for (const DoorWithLock* door : doors) {
    // This asks only whether a matching key exists; one that exists but is out of reach is
    // reported on the key above.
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

void CheckSwitches(LevelCheck& check) {
  const std::vector<DoorDistance*> switches = check.All<DoorDistance>();
  for (const DoorDistance* remote : switches) {
    if (!check.Reachable(remote->GetTransform().Position())) check.Fault(remote->GetObject(), "position", kUnreachable);
    if (!remote->DoorAnimator()) check.Fault(remote->GetObject(), "_animator", "names no door to open");
  }
  check.Checked(switches.size(), "switch", "switches");
}

void CheckExit(LevelCheck& check) {
  const std::vector<Exit*> exits = check.All<Exit>();
  if (exits.empty()) {
    check.FaultOfLevel("Exit", "there is no exit: the level cannot be won");
    check.Checked("no exit");
  }
  for (const Exit* exit : exits) {
    const ExitState objective = exit->GetExitState();
    const std::string name(NameOf(objective));
    if (objective == ExitState::Prisoners && check.All<Prisoner>().empty())
      check.Fault(exit->GetObject(), "_exitState", "is Prisoners, but the level has no prisoner to free");
    // Guards are held to being reachable only under this objective, while CheckPrisoners tests
    // prisoners whatever the objective is.
    if (objective == ExitState::Enemies) {
      const std::vector<Enemy*> guards = check.All<Enemy>();
      if (guards.empty()) check.Fault(exit->GetObject(), "_exitState", "is Enemies, but the level has no guard to kill");
      for (const Enemy* guard : guards)
        if (!check.Reachable(guard->GetTransform().Position()))
          check.Fault(guard->GetObject(), "position",
                      std::string(kUnreachable) + ": the objective Enemies needs every guard killed");
    }
    // An exit behind gates whose objective cannot be met fails here as well, so one unreachable
    // prisoner can give two faults.
    if (!check.Reachable(exit->GetTransform().Position()))
      check.Fault(exit->GetObject(), "position",
                  std::string(kUnreachable) + ", its gates opened by its objective (" + name + ")");
    check.Checked("an exit (" + name + ")");
  }
}

}  // namespace game
