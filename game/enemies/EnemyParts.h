#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/enemies/ConeTint.h"
#include "game/services/ColorPalette.h"

namespace game {

class EnemyImpressions;
class FieldOfView;
class PlayerDisguise;

// The parts of a guard its behaviour states work with, found by the guard once. The guard
// owns its states, so they read these through the guard's own copy.
struct EnemyParts {
  engine::Handle<engine::NavMeshAgent> navMeshAgent;
  engine::Handle<engine::Animator> animator;
  engine::Handle<PlayerDisguise> playerDisguise;
  engine::Handle<FieldOfView> fieldOfView;
  engine::Handle<engine::FloatingJoystick> floatingJoystick;
  // Renders the cone; the states colour it.
  engine::Handle<engine::MeshRenderer> meshRenderer;
  engine::Handle<EnemyImpressions> enemyImpressions;
  // The player's colour palette, when the content has one; it paints the cone over the states'
  // own colours, and again whenever the player chooses another palette.
  ColorPalette* palette = nullptr;
  // The state the cone was last coloured for; the states, which read the parts, set it.
  mutable ConeState cone = ConeState::Patrolling;
  // The cone's colour on its way to the state's; the guard moves it on every frame.
  mutable ConeTint coneTint;
};

}  // namespace game
