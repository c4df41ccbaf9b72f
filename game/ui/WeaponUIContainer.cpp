/*
 * Drives the weapon bar from the unlock table and from game events. CheckFields loads the table
 * and reports a slot list that does not match it row for row; StartGame relies on that match when
 * it turns a count of unlocked rows into slot indices. After that, the events subscribed to in
 * OnEnabled open, disable and enable the slots.
 */
#include "game/ui/WeaponUIContainer.h"

#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/FieldCheck.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerResources.h"
#include "game/player/PlayerMovement.h"
#include "game/ui/WeaponSlot.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/Weapon.h"

namespace game {

// Has to run before OnEnabled, which reads this handle once to subscribe; if it is empty then,
// pickups open no slot.
void WeaponUIContainer::Construct(PlayerMovement& playerMovement) {
  _playerWeapons = engine::HandleTo(playerMovement.GetComponent<PlayerWeapons>());
}

void WeaponUIContainer::CheckFields(engine::FieldCheck& check) {
  _weaponUnlockInfo = WeaponUnlockInfo::Load(GetEngine().GetAssets(), check, "_weaponUnlockInfo");
  const std::vector<WeaponInfo>& rows = _weaponUnlockInfo.WeaponInfo;
  // An empty table leaves the slots unchecked; StartGame then counts zero rows and hides them all.
  if (rows.empty()) return;
  if (_allSlots.size() != rows.size()) {
    check.Fail("_allSlots", "holds " + std::to_string(_allSlots.size()) + " slots, but \"Weapons\" lists " +
                                std::to_string(rows.size()) + " weapons: one slot a weapon, in its order");
    // The loop below indexes _allSlots by row, so it must not run on lists of different lengths.
    return;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const WeaponSlot* slot = _allSlots[i].Get();
    if (!slot) {
      check.Fail("_allSlots", "entry " + std::to_string(i) + " names no WeaponSlot");
    } else if (slot->GetWeaponInSlot() != rows[i].WeaponType) {
      check.Fail("_allSlots", "entry " + std::to_string(i) + " (" + slot->GetObject().Name() + ") is the " +
                                  std::string(NameOf(slot->GetWeaponInSlot())) + "'s slot, but row " +
                                  std::to_string(i) + " of \"Weapons\" is the " +
                                  std::string(NameOf(rows[i].WeaponType)));
    }
  }
}

void WeaponUIContainer::OnEnabled() {
  WhileEnabled(GameManager::OnGameStarted.Subscribe(this, &WeaponUIContainer::StartGame));
  WhileEnabled(GameManager::OnGameOver.Subscribe(this, &WeaponUIContainer::DisableAllButtons));
  WhileEnabled(GameManager::OnRevived.Subscribe(this, &WeaponUIContainer::EnableAllButtons));
  WhileEnabled(GameManager::OnLevelCompleted.Subscribe(this, &WeaponUIContainer::DisableAllButtons));
  if (PlayerWeapons* weapons = _playerWeapons.Get())
    WhileEnabled(weapons->OnWeaponsUpdated.Subscribe(this, &WeaponUIContainer::TryToOpenNewSlot));
}

void WeaponUIContainer::StartGame() {
  const int level = PlayerResources::GetPlayerData().UpgradeLevel;
  // The bar opens in its order and stops at the first weapon still locked.
  std::size_t count = 0;
  // With unlock levels 0, 2, 5, 3 and level 3, count stops at 2: the fourth slot stays hidden
  // although its own level is reached.
  while (count < _weaponUnlockInfo.WeaponInfo.size() && _weaponUnlockInfo.WeaponInfo[count].UpgradeToUnlock <= level)
    ++count;
  for (std::size_t i = 0; i < _allSlots.size(); ++i) {
    WeaponSlot* slot = _allSlots[i].Get();
    if (!slot) continue;
    if (i < count) slot->Setup();
    else slot->GetObject().SetActive(false);
  }
}

void WeaponUIContainer::TryToOpenNewSlot(Weapon& weapon) {
  for (const auto& handle : _allSlots) {
    WeaponSlot* slot = handle.Get();
    // OnWeaponsUpdated also fires after each attack, and twice when a new weapon goes into an
    // empty hand, so a slot that is already open is skipped and not set up again.
    if (!slot || slot->GetWeaponInSlot() != weapon.GetWeaponType() || slot->IsSlotOpened()) continue;
    slot->GetObject().SetActive(true);
    slot->Setup(&weapon);
  }
}

void WeaponUIContainer::DisableAllButtons() {
  for (const auto& handle : _allSlots)
    if (WeaponSlot* slot = handle.Get()) slot->DisableSlot();
}

void WeaponUIContainer::EnableAllButtons() {
  for (const auto& handle : _allSlots)
    if (WeaponSlot* slot = handle.Get()) slot->EnableSlot();
}

}  // namespace game
