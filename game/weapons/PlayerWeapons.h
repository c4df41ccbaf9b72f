#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIRect.h"
#include "game/weapons/WeaponType.h"

namespace engine {
class Collider;
}

namespace game {

class Enemy;
class PlayerDisguise;
class SoundManager;
class Weapon;

// The hero's weapons, on the hero's object: at most one weapon per type, each with its uses
// left, one of them in hand and the others carried out of sight. With a weapon in hand the hero
// attacks by itself: the first living guard in the weapon's radius and in plain view is struck
// as soon as the cooldown has passed, never from cover. An emptied weapon makes way for the
// next one with uses at the end of its attack.
class PlayerWeapons : public engine::Component {
 public:
  static void Describe(engine::Fields<PlayerWeapons>& f) {
    f.Field("_weaponParent", &PlayerWeapons::_weaponParent)
        .Field("_reviveKnifePref", &PlayerWeapons::_reviveKnifePref)
        .Field("_attackImage", &PlayerWeapons::_attackImage)
        .Field("_enemyMask", &PlayerWeapons::_enemyMask)
        .Field("_knifePickUp", &PlayerWeapons::_knifePickUp)
        .Field("_pistolPickUp", &PlayerWeapons::_pistolPickUp)
        .Field("_riflePickUp", &PlayerWeapons::_riflePickUp);
  }

  // A weapon was taken in hand, or the hand was emptied (nullptr).
  engine::Event<Weapon*> OnWeaponEquiped;
  // A weapon joined the inventory or its uses changed.
  engine::Event<Weapon&> OnWeaponsUpdated;
  // An attack on that guard starts.
  engine::Event<Weapon&, Enemy&> OnWeaponUsed;

  void Construct(SoundManager& soundManager);

  // A weapon picked up (equip false) or handed over at revive (equip true). A weapon of a type
  // already owned adds its uses to the owned one and goes.
  void AddWeapon(Weapon& weapon, bool equip);
  // The slot bar's choice: the type in hand is put away, another type is taken in hand.
  void Equip(WeaponType weaponType);
  // At the end of an attack: an emptied weapon in hand makes way for the first with uses left.
  void TryUseWeapon();

  // The weapon in hand, nullptr when the hand is empty.
  Weapon* EquipedWeapon() const { return _equipedWeapon.Get(); }
  bool IsHiding() const { return _isHiding; }

  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnStart() override;
  void OnDestroyed() override;
  // "equiped" (the type in hand, or null) and "weapons", each owned weapon's type and uses in
  // pickup order.
  void DumpState(engine::DumpWriter& out) const override;

 private:
  void CheckForEnemiesInRadius();
  Enemy* FindTarget(const Weapon& weapon);

  // The weapon in hand shows, with the attack range around the hero, unless the hero hides.
  void PutInHand(Weapon* weapon);
  void SquashInHand();
  void UpdateWeaponsGRX(Weapon* weapon);
  Weapon* GetAvailableWeapon() const;
  Weapon* Owned(WeaponType type) const;
  void PlayWeaponPickUpSound(WeaponType type);

  void HideWeapon();
  void ShowWeapon();
  void GameOver();
  void Revive();

  // The weapon's name, type and uses; type alone when none was there to take.
  void TraceWeapon(const char* what, const Weapon* weapon);
  void TraceWeapon(const char* what, const Weapon* weapon, std::optional<WeaponType> type, const Enemy* target = nullptr);

  engine::Handle<Weapon> _equipedWeapon;
  engine::Handle<engine::Object> _weaponParent;
  engine::TemplateRef _reviveKnifePref;
  engine::Handle<PlayerDisguise> _playerDisguise;
  engine::Handle<engine::UIRect> _attackImage;
  std::vector<engine::Handle<Weapon>> _allWeapons;
  engine::SubscriptionSet _everyUpdateDis;
  float _timer = 0.0f;
  engine::LayerMask _enemyMask;
  bool _isHiding = false;
  SoundManager* _soundManager = nullptr;
  std::shared_ptr<engine::AudioClip> _knifePickUp;
  std::shared_ptr<engine::AudioClip> _pistolPickUp;
  std::shared_ptr<engine::AudioClip> _riflePickUp;
  // The radius search's results, kept so that searching allocates nothing once warm.
  std::vector<engine::Collider*> _inRadius;
};

}  // namespace game
