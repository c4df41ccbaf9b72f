/*
 * Loads the level scenes one after another and totals their faults: each gets a fresh LevelCheck,
 * which CheckHero and then the steps add to and Report prints. A scene that does not load or has
 * no hero counts as one fault, has its lines written directly and skips the steps, and the run
 * goes on with the next.
 */
#include "game/flow/LevelChecks.h"

#include <ostream>
#include <string>

#include "engine/nav/Navigation.h"
#include "engine/scene/Engine.h"
#include "engine/scene/LoadError.h"
#include "game/level/LevelCheck.h"

namespace game {

namespace {

void CheckHero(LevelCheck& check) {
  const engine::Object* hero = check.Hero();
  if (!hero) return;
  if (!check.OnNavMesh(hero->GetTransform().Position(), LevelCheck::kReach))
    check.Fault(*hero, "position", "is off the navmesh: nothing counts as reachable from there");
}

void Report(const std::string& level, int index, const LevelCheck& check, std::ostream& report) {
  const auto& faults = check.Faults();
  report << level << " (scene " << index << "): ";
  if (faults.empty()) {
    report << "ok";
  } else {
    report << faults.size() << (faults.size() == 1 ? " fault" : " faults");
  }
  // The first item follows a colon and later ones a comma, so items a and b of a faultless level
  // print as "ok: a, b".
  const char* separator = ": ";
  for (const std::string& what : check.WhatWasChecked()) {
    report << separator << what;
    separator = ", ";
  }
  report << '\n';
  for (const LevelFault& f : faults) report << "  " << level << ": " << f.object << ": " << f.field << ": " << f.message << '\n';
}

}  // namespace

int CheckLevels(engine::Engine& engine, std::span<const LevelCheckStep> steps, std::ostream& report) {
  int faults = 0;
  for (int index = 1; index < engine.SceneCount(); ++index) {
    const std::string& path = engine.ScenePath(index);
    try {
      engine.LoadSceneNow(index);
    } catch (const engine::LoadError& e) {
      report << path << " (scene " << index << "): does not load\n  " << e.what() << '\n';
      ++faults;
      continue;
    }
    // Fetched after the load on each pass, so that the check works on the scene just loaded.
    engine::Scene& scene = *engine.ActiveScene();
    const engine::Navigation* navigation = engine.GetSystem<engine::Navigation>();
    LevelCheck check(scene, navigation ? navigation->Mesh() : nullptr);
    if (!check.Hero()) {
      report << scene.Name() << " (scene " << index << "): 1 fault\n  " << scene.Name()
             << ": (level): PlayerMovement: there is no hero to start from\n";
      ++faults;
      continue;
    }
    CheckHero(check);
    // The steps share one LevelCheck, so a later step works with what earlier ones added.
    for (const LevelCheckStep step : steps) step(check);
    Report(scene.Name(), index, check, report);
    faults += static_cast<int>(check.Faults().size());
  }
  return faults;
}

}  // namespace game
