#include "game/level/LookAt.h"

#include "game/services/SoundManager.h"

namespace game {

void LookAt::PlayPipSound() {
  if (_soundManager) _soundManager->PlaySound(_alarmSound);
}

void LookAt::CheckFields(engine::FieldCheck& check) {
  // A prop's template leaves its target to the level that places it.
  if (!_target && check.InScene()) check.Fail("_target", "names no object to turn towards");
}

void LookAt::OnUpdate() {
  const engine::Object* target = _target.Get();
  if (!target) return;
  engine::Transform& transform = GetTransform();
  const engine::Vec3 toTarget = target->GetTransform().Position() - transform.Position();
  // A target on the prop itself gives no way to face: the prop keeps the facing it has.
  if (engine::NormalizedOrZero(toTarget) == engine::Vec3{0.0f}) return;
  const engine::Quat rotation = engine::LookRotation(toTarget, engine::kUp);
  // An unchanged facing is not written, so a still prop does not count as moved.
  if (!engine::SameRotation(rotation, transform.Rotation())) transform.SetRotation(rotation);
}

}  // namespace game
