#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "game/player/WeaponAnimationState.h"
#include "game/weapons/WeaponType.h"

namespace engine {
class Animator;
class FloatingJoystick;
class RigidBody;
}  // namespace engine

namespace game {

class Enemy;
class PlayerDisguise;
class PlayerWeapons;
class SoundManager;
class Weapon;

// The hero's animation and footsteps, on the hero's model beside its Animator: it turns the
// hero's speed, stance, hugging, crawling, attacks, capture and revival into animator
// parameters and sounds, and carries the operations the hero's clips call at marked frames
// (footsteps, the moment a shot kills, the sound after a shot, the swap to the next weapon).
class PlayerAnimations : public engine::Component {
 public:
  static void Describe(engine::Fields<PlayerAnimations>& f) {
    f.Field("_pistolAnimation", &PlayerAnimations::_pistolAnimation)
        .Field("_knifeAnimation", &PlayerAnimations::_knifeAnimation)
        .Field("_rifleAnimation", &PlayerAnimations::_rifleAnimation)
        .Field("_knifeSound", &PlayerAnimations::_knifeSound)
        .Field("_pistolSound", &PlayerAnimations::_pistolSound)
        .Field("_rifleSound", &PlayerAnimations::_rifleSound)
        .Field("_afterShotSound", &PlayerAnimations::_afterShotSound)
        .Field("_hideSound", &PlayerAnimations::_hideSound)
        .Field("_exitHidingSpotSound", &PlayerAnimations::_exitHidingSpotSound)
        .Field("_defaultCrawlingMultiplier", &PlayerAnimations::_defaultCrawlingMultiplier)
        .Field("_crouchingSpeedMultiplier", &PlayerAnimations::_crouchingSpeedMultiplier);
    f.Operation("PerformStep", &PlayerAnimations::PerformStep)
        .Operation("Shoot", &PlayerAnimations::Shoot)
        .Operation("TriggerAfterShotSound", &PlayerAnimations::TriggerAfterShotSound)
        .Operation("TryToEquipNextWeapon", &PlayerAnimations::TryToEquipNextWeapon);
  }

  void Construct(engine::FloatingJoystick& floatingJoystick, SoundManager& soundManager);

  // Seconds of the attack clip of that weapon type; 0 for another value or a clip the
  // controller does not have. Weapons turn it into their cooldown.
  float GetAnimationTime(WeaponType weapon) const;

  // Hiding spots: the hide sound and no footsteps, then the leave sound and footsteps again.
  void HidePlayerSteps();
  void ShowPlayerSteps();

  // Called by the hero's clips at their marked frames.
  void PerformStep();
  // The gun's shot lands: the target of the last attack dies if it is still alive.
  void Shoot();
  void TriggerAfterShotSound();
  void TryToEquipNextWeapon();

  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  void UpdateAnimations();
  // The input's strength: the stick's length when it is pushed, else the keys' (1 for one key,
  // the square root of 2 for two on different axes).
  float InputMagnitude() const;
  // 0 while the stick is released.
  float StickLength() const;
  // The left Shift key's factor on speed and step volume.
  float CrouchFactor() const;

  void ChangeMovementBlendTree(Weapon* weapon);
  void RevertBlendTreeState();
  void SetStance(bool rifle, bool pistol);

  void PlayHugAnimation(engine::Vec3 direction);
  void StopPlayingHugAnimation();
  void StartCrawling();
  void StopCrawling();
  // pose: the animator's bool of the cover, Hide for a wall and Crawl for a zone.
  void TakeCover(std::int32_t pose);
  void LeaveCover(std::int32_t pose);
  void PlayAttackAnimation(Weapon& weapon, Enemy& target);

  void GameOver();
  void Revive();
  void LevelCompleted();

  void Play(const std::shared_ptr<engine::AudioClip>& clip);

  engine::Handle<engine::FloatingJoystick> _floatingJoystick;
  engine::Handle<engine::Animator> _animator;
  SoundManager* _soundManager = nullptr;
  engine::Handle<PlayerDisguise> _playerDisguise;
  engine::Handle<PlayerWeapons> _playerWeapons;
  engine::Handle<engine::RigidBody> _playerRigidbody;
  // The attack clips, by their names in the hero's controller.
  std::string _pistolAnimation;
  std::string _knifeAnimation;
  std::string _rifleAnimation;
  std::shared_ptr<engine::AudioClip> _knifeSound;
  std::shared_ptr<engine::AudioClip> _pistolSound;
  std::shared_ptr<engine::AudioClip> _rifleSound;
  std::shared_ptr<engine::AudioClip> _afterShotSound;
  std::shared_ptr<engine::AudioClip> _hideSound;
  std::shared_ptr<engine::AudioClip> _exitHidingSpotSound;
  float _defaultCrawlingMultiplier = 1.0f;
  // Hugging, crawling or in a hiding spot: no footsteps.
  bool _isHiding = false;
  engine::Handle<Enemy> _currentTarget;
  // The shot of the last gun attack, played when the shot lands.
  std::shared_ptr<engine::AudioClip> _currentClipToPlay;
  engine::SubscriptionSet _updateDisposable;
  WeaponAnimationState _weaponAnimationState = WeaponAnimationState::NoWeapon;
  float _crouchingSpeedMultiplier = 0.5f;
};

}  // namespace game
