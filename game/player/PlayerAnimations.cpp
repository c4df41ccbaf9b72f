/*
 * Feeds the hero's Animator each frame with a speed taken from the input, and turns events from
 * the disguise, the weapons and the game flow into poses, triggers and sounds. OnCreated finds the
 * components that OnEnabled subscribes to, and OnStart begins the per-frame update. An attack runs
 * in two parts: the weapon event stores the target and, for a gun, the sound, and the clip later
 * calls Shoot to use them. _isHiding links cover to the rest: it mutes PerformStep and makes
 * UpdateAnimations write the crawling parameters too.
 */
#include "game/player/PlayerAnimations.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/enemies/Enemy.h"
#include "game/flow/GameManager.h"
#include "game/player/Animations.h"
#include "game/player/PlayerDisguise.h"
#include "game/player/PlayerInput.h"
#include "game/services/SoundManager.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/Weapon.h"

namespace game {

// Until this has run, StickLength gives 0, so the keys alone drive the animation, and Play stays
// silent. The sound manager is kept as a plain pointer, so it must outlive its use here.
void PlayerAnimations::Construct(engine::FloatingJoystick& floatingJoystick, SoundManager& soundManager) {
  _floatingJoystick = engine::HandleTo(&floatingJoystick);
  _soundManager = &soundManager;
}

float PlayerAnimations::GetAnimationTime(WeaponType weapon) const {
  const engine::Animator* animator = _animator.Get();
  if (!animator) return 0.0f;
  switch (weapon) {
    case WeaponType::Rifle: return Animations::GetAnimationTime(*animator, _rifleAnimation);
    case WeaponType::Pistol: return Animations::GetAnimationTime(*animator, _pistolAnimation);
    case WeaponType::Knife: return Animations::GetAnimationTime(*animator, _knifeAnimation);
  }
  return 0.0f;
}

// Sets the same flag as TakeCover but leaves the stance and the pose bools alone, since a hiding
// spot has no pose of its own here.
void PlayerAnimations::HidePlayerSteps() {
  Play(_hideSound);
  _isHiding = true;
}

void PlayerAnimations::ShowPlayerSteps() {
  Play(_exitHidingSpotSound);
  _isHiding = false;
}

void PlayerAnimations::CheckFields(engine::FieldCheck& check) {
  // Looked up afresh rather than through _animator, so the check does not depend on OnCreated
  // having run.
  const engine::Animator* animator = GetComponent<engine::Animator>();
  if (!animator) {
    check.Fail("_animator", "the model has no Animator for the hero's clips");
    return;
  }
  // The Animator takes its controller in its own check, so one listed before this component
  // has it by now; a weapon whose attack clip is missing would strike without a cooldown.
  if (const engine::AnimatorController* controller = animator->Controller()) {
    const std::pair<const char*, const std::string*> clips[] = {
        {"_knifeAnimation", &_knifeAnimation}, {"_pistolAnimation", &_pistolAnimation}, {"_rifleAnimation", &_rifleAnimation}};
    for (const auto& [field, name] : clips)
      if (!controller->FindClip(*name))
        check.Fail(field, "names no clip \"" + *name + "\" of the controller \"" + controller->Name() + "\"");
  }
  // Each sound is paired with its field name, so several missing clips are reported one by one.
  const std::pair<const char*, const std::shared_ptr<engine::AudioClip>*> sounds[] = {
      {"_knifeSound", &_knifeSound},         {"_pistolSound", &_pistolSound}, {"_rifleSound", &_rifleSound},
      {"_afterShotSound", &_afterShotSound}, {"_hideSound", &_hideSound},     {"_exitHidingSpotSound", &_exitHidingSpotSound}};
  for (const auto& [field, sound] : sounds)
    if (!*sound) check.Fail(field, "names no sound clip");
}

void PlayerAnimations::OnCreated() {
  _animator = engine::HandleTo(GetComponent<engine::Animator>());
  _playerDisguise = engine::HandleTo(GetComponentInParent<PlayerDisguise>(true));
  _playerWeapons = engine::HandleTo(GetComponentInParent<PlayerWeapons>(true));
  // The body is taken from the object that carries PlayerDisguise, not from the model. Without it
  // UpdateAnimations works with a zero velocity.
  if (PlayerDisguise* disguise = _playerDisguise.Get())
    _playerRigidbody = engine::HandleTo(disguise->GetComponent<engine::RigidBody>());
}

void PlayerAnimations::OnEnabled() {
  // The handles come from OnCreated, so it must run before this. A missing disguise or weapons
  // component costs only its own events; the game-flow subscriptions below are made regardless.
  if (PlayerDisguise* disguise = _playerDisguise.Get()) {
    WhileEnabled(disguise->OnHuggingWall.Subscribe(this, &PlayerAnimations::PlayHugAnimation));
    WhileEnabled(disguise->OnStopHuggingWall.Subscribe(this, &PlayerAnimations::StopPlayingHugAnimation));
    WhileEnabled(disguise->OnCrawling.Subscribe(this, &PlayerAnimations::StartCrawling));
    WhileEnabled(disguise->OnStopCrawling.Subscribe(this, &PlayerAnimations::StopCrawling));
  }
  if (PlayerWeapons* weapons = _playerWeapons.Get()) {
    WhileEnabled(weapons->OnWeaponEquiped.Subscribe(this, &PlayerAnimations::ChangeMovementBlendTree));
    WhileEnabled(weapons->OnWeaponUsed.Subscribe(this, &PlayerAnimations::PlayAttackAnimation));
  }
  WhileEnabled(GameManager::OnGameOver.Subscribe(this, &PlayerAnimations::GameOver));
  WhileEnabled(GameManager::OnRevived.Subscribe(this, &PlayerAnimations::Revive));
  WhileEnabled(GameManager::OnLevelCompleted.Subscribe(this, &PlayerAnimations::LevelCompleted));
}

void PlayerAnimations::OnStart() {
  // Kept in its own set rather than under WhileEnabled, so LevelCompleted can end the updates
  // while the event subscriptions stay.
  _updateDisposable.Add(GetEngine().EveryUpdate().Subscribe([this] { UpdateAnimations(); }));
}

// The update callback captures this, so it must not outlive the component.
void PlayerAnimations::OnDestroyed() { _updateDisposable.Clear(); }

void PlayerAnimations::UpdateAnimations() {
  engine::Animator* animator = _animator.Get();
  if (!animator) return;
  const float m = InputMagnitude();
  // Two keys on different axes give about 1.41, clamped to 1; with Shift held and the default
  // factor of 0.5 they give about 0.71.
  const float s = std::clamp(m * CrouchFactor(), 0.0f, 1.0f);
  animator->SetFloat(Animations::Speed, s);
  // Out of cover, Direction and Multiplier keep the values they last had.
  if (!_isHiding) return;

  const engine::RigidBody* body = _playerRigidbody.Get();
  const engine::Vec3 n = engine::NormalizedOrZero(body ? body->Velocity() : engine::Vec3{0.0f});
  // Only motion exactly along the world's positive x or z axis sidesteps the other way.
  animator->SetFloat(Animations::Direction, n.z == 1.0f || n.x == 1.0f ? -m : m);
  // Uses the clamped speed, so crouching slows the crawl as well: one key with Shift at the
  // default factors gives 0.5.
  animator->SetFloat(Animations::Multiplier, s * _defaultCrawlingMultiplier);
}

float PlayerAnimations::InputMagnitude() const {
  const float stick = StickLength();
  // Any push of the stick overrides the keys: a stick at 0.3 with a key held gives 0.3, not 1.
  return stick != 0.0f ? stick : glm::length(PlayerInput::Direction(GetEngine().GetInput()));
}

float PlayerAnimations::StickLength() const {
  const engine::FloatingJoystick* joystick = _floatingJoystick.Get();
  return joystick ? glm::length(joystick->Direction()) : 0.0f;
}

float PlayerAnimations::CrouchFactor() const {
  return PlayerInput::IsCrouchingButtonPressed(GetEngine().GetInput()) ? _crouchingSpeedMultiplier : 1.0f;
}

void PlayerAnimations::ChangeMovementBlendTree(Weapon* weapon) {
  if (!weapon) {
    // The state is remembered as well as applied, because cover clears the animator's stance and
    // RevertBlendTreeState has to rebuild it from here.
    _weaponAnimationState = WeaponAnimationState::NoWeapon;
    SetStance(false, false);
    return;
  }
  switch (weapon->GetWeaponType()) {
    // A knife has no stance of its own and moves like an unarmed hero.
    case WeaponType::Knife:
      _weaponAnimationState = WeaponAnimationState::NoWeapon;
      SetStance(false, false);
      break;
    case WeaponType::Pistol:
      _weaponAnimationState = WeaponAnimationState::Pistol;
      SetStance(false, true);
      break;
    case WeaponType::Rifle:
      _weaponAnimationState = WeaponAnimationState::Rifle;
      SetStance(true, false);
      break;
  }
}

// Applies the stance of the weapon last equipped. A weapon changed during cover is therefore the
// one shown afterwards.
void PlayerAnimations::RevertBlendTreeState() {
  switch (_weaponAnimationState) {
    case WeaponAnimationState::NoWeapon: SetStance(false, false); break;
    case WeaponAnimationState::Pistol: SetStance(false, true); break;
    case WeaponAnimationState::Rifle: SetStance(true, false); break;
  }
}

// Both bools are written together, so going from rifle to pistol also clears the rifle's.
void PlayerAnimations::SetStance(bool rifle, bool pistol) {
  if (engine::Animator* animator = _animator.Get()) {
    animator->SetBool(Animations::Rifle, rifle);
    animator->SetBool(Animations::Pistol, pistol);
  }
}

// The wall's direction is the movement's business; the pose is the same.
void PlayerAnimations::PlayHugAnimation(engine::Vec3) { TakeCover(Animations::Hide); }

void PlayerAnimations::StopPlayingHugAnimation() { LeaveCover(Animations::Hide); }

void PlayerAnimations::StartCrawling() { TakeCover(Animations::Crawl); }

void PlayerAnimations::StopCrawling() { LeaveCover(Animations::Crawl); }

// In cover the hero holds no weapon stance, and makes no footsteps.
void PlayerAnimations::TakeCover(std::int32_t pose) {
  Play(_hideSound);
  // Clears only the animator's bools; _weaponAnimationState must survive for LeaveCover to restore
  // the stance.
  SetStance(false, false);
  _isHiding = true;
  if (engine::Animator* animator = _animator.Get()) animator->SetBool(pose, true);
}

void PlayerAnimations::LeaveCover(std::int32_t pose) {
  Play(_exitHidingSpotSound);
  _isHiding = false;
  if (engine::Animator* animator = _animator.Get()) animator->SetBool(pose, false);
  RevertBlendTreeState();
}

// A knife strikes at once; a gun's shot and its sound land on the clip's Shoot frame.
void PlayerAnimations::PlayAttackAnimation(Weapon& weapon, Enemy& target) {
  // Shoot reads this at a later frame, so it is held as a handle: the enemy may be gone by then. A
  // new attack before that frame replaces the target.
  _currentTarget = engine::HandleTo(&target);
  engine::Animator* animator = _animator.Get();
  switch (weapon.GetWeaponType()) {
    case WeaponType::Knife:
      if (animator) animator->SetTrigger(Animations::Knife);
      Play(_knifeSound);
      break;
    case WeaponType::Pistol:
      if (animator) animator->SetTrigger(Animations::PistolShot);
      // Stored, not played, so that the sound comes with the shot and not with the start of the
      // clip.
      _currentClipToPlay = _pistolSound;
      break;
    case WeaponType::Rifle:
      if (animator) animator->SetTrigger(Animations::RifleShot);
      _currentClipToPlay = _rifleSound;
      break;
  }
}

void PlayerAnimations::GameOver() {
  if (engine::Animator* animator = _animator.Get()) {
    // A Revive trigger still waiting to be taken could otherwise lift the hero out of the death
    // pose at once.
    animator->ResetTrigger(Animations::Revive);
    animator->SetTrigger(Animations::GameOver);
  }
}

// Triggers that the death pose left untaken would otherwise fire as soon as the hero is up
// again: a second capture's GameOver dropping it straight back, an attack set as it fell.
void PlayerAnimations::Revive() {
  if (engine::Animator* animator = _animator.Get()) {
    for (const std::int32_t trigger : {Animations::GameOver, Animations::Knife, Animations::PistolShot, Animations::RifleShot})
      animator->ResetTrigger(trigger);
    animator->SetTrigger(Animations::Revive);
  }
}

void PlayerAnimations::LevelCompleted() {
  // The updates must end first, or the next frame would write the input's speed over the 0 set
  // below.
  _updateDisposable.Clear();
  if (engine::Animator* animator = _animator.Get()) animator->SetFloat(Animations::Speed, 0.0f);
}

// Keyboard steps are always at full volume, a pushed stick's as loud as it is pushed.
void PlayerAnimations::PerformStep() {
  if (_isHiding || !_soundManager) return;
  const float stick = StickLength();
  // A stick at 0.5 gives a volume of 0.5, or 0.25 with Shift at the default factor; the keys give
  // 1, or 0.5 with Shift.
  _soundManager->PlayStepSound((stick != 0.0f ? stick : 1.0f) * CrouchFactor());
}

void PlayerAnimations::Shoot() {
  Enemy* target = _currentTarget.Get();
  // A guard that died since the shot was aimed is not killed again: its coins and the exit's
  // count would come twice.
  const bool killed = target && !target->IsDead();
  // The sound needs only a target that still exists, so a shot at one already dead is heard but
  // kills nothing. With no target the shot is silent, though it is still traced.
  if (target) Play(_currentClipToPlay);
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On())
    trace.Write("shot", {{"target", target ? nlohmann::ordered_json(target->GetObject().Name()) : nlohmann::ordered_json()},
                         {"killed", killed}});
  // Comes last, after the trace has read the target's name.
  if (killed) target->Kill();
}

void PlayerAnimations::TriggerAfterShotSound() { Play(_afterShotSound); }

void PlayerAnimations::TryToEquipNextWeapon() {
  if (PlayerWeapons* weapons = _playerWeapons.Get()) weapons->TryUseWeapon();
}

// All of the component's sounds except footsteps pass through here, and without a sound manager
// they are skipped.
void PlayerAnimations::Play(const std::shared_ptr<engine::AudioClip>& clip) {
  if (_soundManager) _soundManager->PlaySound(clip);
}

}  // namespace game
