#pragma once

#include <iosfwd>
#include <span>

namespace engine {
class Engine;
}

namespace game {

class LevelCheck;

// One check of a loaded level, by one subsystem. Steps that add passages come before those
// that ask what can be reached.
using LevelCheckStep = void (*)(LevelCheck& check);

// sneak --check-levels: loads every level of the engine's build (each scene after the boot
// scene) and runs the steps on it in order, after checking that it has a hero standing on its
// navmesh. Writes a line a level, saying what it checked, and one a fault, named by level,
// object and field:
//   Cellblock: Hero: position: starts inside the vision cone of Services/EnemiesContainer/Guard 1, ...
// Returns the number of faults; a level that does not load is one.
int CheckLevels(engine::Engine& engine, std::span<const LevelCheckStep> steps, std::ostream& report);

}  // namespace game
