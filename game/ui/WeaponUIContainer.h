#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/weapons/WeaponUnlockInfo.h"

namespace game {

class PlayerMovement;
class PlayerWeapons;
class Weapon;
class WeaponSlot;

// The HUD's weapon bar. When play begins it opens the slots of the weapons the stored upgrade
// level has unlocked and hides the others; a hidden slot opens when the hero picks up a weapon
// of its type. The slots' buttons go when the level ends, won or lost, and come back on revive.
// Slot i belongs to row i of "Weapons", which lists the weapons in the bar's order.
class WeaponUIContainer : public engine::Component {
 public:
  static void Describe(engine::Fields<WeaponUIContainer>& f) { f.Field("_allSlots", &WeaponUIContainer::_allSlots); }

  void Construct(PlayerMovement& playerMovement);

  // Reads "Weapons" as the level loads, and asks for a slot of each row's type in its place.
  void CheckFields(engine::FieldCheck& check) override;
  void OnEnabled() override;

 private:
  void StartGame();
  void TryToOpenNewSlot(Weapon& weapon);
  void DisableAllButtons();
  void EnableAllButtons();

  std::vector<engine::Handle<WeaponSlot>> _allSlots;
  WeaponUnlockInfo _weaponUnlockInfo;
  engine::Handle<PlayerWeapons> _playerWeapons;
};

}  // namespace game
