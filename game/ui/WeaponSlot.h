#pragma once

#include <memory>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/weapons/WeaponType.h"

namespace game {

class PlayerMovement;
class PlayerWeapons;
class Weapon;

// One slot of the weapon bar: the uses left of the hero's weapon of its type, its icon bright
// while it has uses, and its background marked while that weapon is in hand. A tap takes the
// weapon up, or puts it away when it is the one in hand. Opening, hiding and showing the slot
// switch its background's object; a slot whose own object is hidden hears nothing.
class WeaponSlot : public engine::Component {
 public:
  static void Describe(engine::Fields<WeaponSlot>& f) {
    f.Field("_availableSprite", &WeaponSlot::_availableSprite)
        .Field("_lockedIcon", &WeaponSlot::_lockedIcon)
        .Field("_selectedSlot", &WeaponSlot::_selectedSlot)
        .Field("_unselectedSlot", &WeaponSlot::_unselectedSlot)
        .Field("_equipButton", &WeaponSlot::_equipButton)
        .Field("_iconImage", &WeaponSlot::_iconImage)
        .Field("_slotBackground", &WeaponSlot::_slotBackground)
        .Field("_useAmountText", &WeaponSlot::_useAmountText)
        .Field("_weaponType", &WeaponSlot::_weaponType);
  }

  void Construct(PlayerMovement& playerMovement);

  WeaponType GetWeaponInSlot() const { return _weaponType; }
  bool IsSlotOpened() const { return _slotOpened; }

  // Opens the slot in its empty look: "0" in grey and the locked icon. A slot opened by a
  // pickup is given that weapon and shows its uses at once: the slot hears the hero's weapons
  // only from their next report.
  void Setup(Weapon* pickedUp = nullptr);
  void EnableSlot();
  void DisableSlot();

  void CheckFields(engine::FieldCheck& check) override;
  void OnEnabled() override;
  void OnDisabled() override;
  // "opened", "selected" and "uses" (the number shown).
  void DumpState(engine::DumpWriter& out) const override;

 private:
  void Tap();
  void UpdateSlots(Weapon* weapon);
  void SetupWeaponInfo(Weapon& weapon);
  void ShowUses(int uses);
  void TraceSlot(const char* what) const;

  std::shared_ptr<engine::Sprite> _availableSprite;
  std::shared_ptr<engine::Sprite> _lockedIcon;
  std::shared_ptr<engine::Sprite> _selectedSlot;
  std::shared_ptr<engine::Sprite> _unselectedSlot;
  engine::Handle<engine::Button> _equipButton;
  engine::Handle<engine::UIImage> _iconImage;
  engine::Handle<engine::UIImage> _slotBackground;
  engine::Handle<engine::Text> _useAmountText;
  engine::Handle<PlayerWeapons> _playerWeapons;
  WeaponType _weaponType = WeaponType::Knife;
  engine::Handle<Weapon> _equipedWeapon;
  bool _slotOpened = false;
  bool _selected = false;
  int _shownUses = 0;
};

}  // namespace game
