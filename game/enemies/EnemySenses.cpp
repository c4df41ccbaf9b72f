/*
 * Turns what a guard hears and sees into decisions for its states, and colours its cone. Hearing
 * only answers and leaves the state change to the caller, while sight changes the state itself and
 * reports that it did. The cone's colour takes two steps: one call sets the goal and starts the
 * tint, and later calls move the material towards it.
 */
#include "game/enemies/EnemySenses.h"

#include "engine/render/MeshRenderer.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParts.h"
#include "game/enemies/FieldOfView.h"
#include "game/level/Prisoner.h"
#include "game/player/PlayerDisguise.h"
#include "game/player/PlayerInput.h"

namespace game {

float HeroNoise(const engine::FloatingJoystick* joystick, const engine::Input& input) {
  const float stick = joystick ? glm::length(joystick->Direction()) : 0.0f;
  // Keys count only with the stick at rest, and the length of their direction is not the noise, so
  // a diagonal is no louder than a straight line.
  if (stick == 0.0f && glm::length(PlayerInput::Direction(input)) > 0.0f)
    return PlayerInput::IsCrouchingButtonPressed(input) ? 0.5f : 1.0f;
  return stick;
}

bool HearsHero(const PlayerDisguise& disguise, const FieldOfView& fieldOfView,
               const engine::FloatingJoystick* joystick, const engine::Input& input, float threshold) {
  // The comparison is strict: at a threshold of 0.5 the keys' 0.5 goes unheard and their 1 is
  // heard.
  return !disguise.IsHiding() && HeroNoise(joystick, input) > threshold && fieldOfView.IsPlayerInViewRadius();
}

namespace {

bool Chase(Enemy& enemy, engine::Object& target) {
  // The chasing state has to be made for this target before the guard is switched to it.
  enemy.CreateNewChasingState(target);
  enemy.ChangeState(enemy.ChasingState());
  return true;
}

}  // namespace

bool ChaseWhatIsSeen(Enemy& enemy, const FieldOfView& fieldOfView) {
  engine::Transform* seen = fieldOfView.GetTarget();
  if (!seen) return false;
  engine::Object* target = &seen->GetObject();
  const PlayerDisguise* hero = target->GetComponent<PlayerDisguise>();
  if (hero && !hero->IsHiding()) {
    Chase(enemy, *target);
    enemy.SpottedHero();
    return true;
  }
  const Prisoner* prisoner = target->GetComponent<Prisoner>();
  if (prisoner && !prisoner->IsInCage()) return Chase(enemy, *target);
  return false;
}

void SetConeColor(const EnemyParts& parts, engine::Color color, ConeState state) {
  // Recorded before the material is looked up, so the state is kept even when there is nothing to
  // colour.
  parts.cone = state;
  engine::MeshRenderer* renderer = parts.meshRenderer.Get();
  engine::Material* material = renderer ? renderer->GetMaterial(0) : nullptr;
  if (!material) return;
  const engine::Color shown = material->GetColor();
  // The goal is found by writing it: the state's colour goes in, the palette may paint over it,
  // and the result is read back for the tint. While the tint runs, the colour shown before is put
  // back, so the cone eases from there without a jump.
  material->SetColor(color);
  if (parts.palette) parts.palette->PaintCone(renderer, state);
  parts.coneTint.Start(shown, material->GetColor());
  if (parts.coneTint.Running()) material->SetColor(shown);
}

void EaseConeColor(const EnemyParts& parts, float dt) {
  engine::Color color;
  if (!parts.coneTint.Advance(dt, color)) return;
  engine::MeshRenderer* renderer = parts.meshRenderer.Get();
  if (engine::Material* material = renderer ? renderer->GetMaterial(0) : nullptr) material->SetColor(color);
}

}  // namespace game
