#pragma once
// What the patrolling and the detection states share: the hero's noise, whether a guard hears
// it, and the sighting rule that starts a chase.

#include <cstdint>

#include "engine/core/Color.h"

namespace engine {
class FloatingJoystick;
class Input;
class MeshRenderer;
}  // namespace engine

namespace game {

class Enemy;
class FieldOfView;
struct EnemyParts;
enum class ConeState : std::uint8_t;
class PlayerDisguise;

// The hero's noise this frame, 0 to 1: the stick's deflection; with the stick at rest, the keys
// give 0.5 while Shift is held and 1 otherwise; with neither, 0.
float HeroNoise(const engine::FloatingJoystick* joystick, const engine::Input& input);

// A guard hears the hero when the hero is not hiding, its noise is strictly above the guard's
// threshold and it is within the cone's view radius, walls or not.
bool HearsHero(const PlayerDisguise& disguise, const FieldOfView& fieldOfView,
               const engine::FloatingJoystick* joystick, const engine::Input& input, float threshold);

// The sighting rule: a hero in the cone who is not hiding, or a prisoner out of its cage, is
// chased; the hero so seen is spotted (Enemy::SpottedHero). Returns whether a chase began; the
// caller's update ends there.
bool ChaseWhatIsSeen(Enemy& enemy, const FieldOfView& fieldOfView);

// The cone's colour for a state, through its renderer's own material: the state's colour, or the
// player's palette's colour and pattern for that state when there is a palette. The pattern
// changes at once; the colour eases there (ConeTint) as EaseConeColor moves it on.
void SetConeColor(const EnemyParts& parts, engine::Color color, ConeState state);
// Moves the cone's colour on towards its state's by dt seconds.
void EaseConeColor(const EnemyParts& parts, float dt);

}  // namespace game
