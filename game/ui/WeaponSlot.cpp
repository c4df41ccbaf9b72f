/*
 * Shows the state of one weapon type in the weapon bar, fed by the hero's PlayerWeapons. Construct
 * finds that component and OnEnabled listens to its two events, whose handlers compare the
 * reported weapon with _weaponType. A tap only asks PlayerWeapons to equip; the marked background
 * follows from OnWeaponEquiped. Construct has to come before OnEnabled, which subscribes to
 * nothing while the handle is empty.
 */
#include "game/ui/WeaponSlot.h"

#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FieldCheck.h"
#include "game/player/PlayerMovement.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/Weapon.h"

namespace game {

namespace {

constexpr engine::Color kEmptyColor{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace

void WeaponSlot::Construct(PlayerMovement& playerMovement) {
  _playerWeapons = engine::HandleTo(playerMovement.GetComponent<PlayerWeapons>());
}

// The empty look goes first, so a picked-up weapon of this type overwrites it and one of another
// type leaves it. Without such a weapon the button works only if _equipedWeapon was set by an
// earlier equip. The trace comes last to report the final count.
void WeaponSlot::Setup(Weapon* pickedUp) {
  _slotOpened = true;
  if (engine::UIImage* background = _slotBackground.Get()) background->GetObject().SetActive(true);
  ShowUses(0);
  if (engine::Button* button = _equipButton.Get()) button->SetInteractable(static_cast<bool>(_equipedWeapon));
  if (pickedUp) SetupWeaponInfo(*pickedUp);
  TraceSlot("open");
}

void WeaponSlot::EnableSlot() {
  if (engine::UIImage* background = _slotBackground.Get()) background->GetObject().SetActive(true);
}

// Hides only the background's object; _slotOpened stays as it was.
void WeaponSlot::DisableSlot() {
  if (engine::UIImage* background = _slotBackground.Get()) background->GetObject().SetActive(false);
}

void WeaponSlot::CheckFields(engine::FieldCheck& check) {
  const std::pair<const char*, bool> references[] = {
      {"_availableSprite", !_availableSprite}, {"_lockedIcon", !_lockedIcon},      {"_selectedSlot", !_selectedSlot},
      {"_unselectedSlot", !_unselectedSlot},   {"_equipButton", !_equipButton},    {"_iconImage", !_iconImage},
      {"_slotBackground", !_slotBackground},   {"_useAmountText", !_useAmountText}};
  for (const auto& [field, missing] : references)
    if (missing) check.Fail(field, "names nothing: the slot shows it");
  if (NameOf(_weaponType).empty()) check.Fail("_weaponType", "is no weapon type");
}

void WeaponSlot::OnEnabled() {
  if (PlayerWeapons* weapons = _playerWeapons.Get()) {
    WhileEnabled(weapons->OnWeaponEquiped.Subscribe(this, &WeaponSlot::UpdateSlots));
    WhileEnabled(weapons->OnWeaponsUpdated.Subscribe(this, &WeaponSlot::SetupWeaponInfo));
  }
  if (engine::Button* button = _equipButton.Get()) button->OnClick().AddListener(this, &WeaponSlot::Tap);
}

void WeaponSlot::OnDisabled() {
  if (engine::Button* button = _equipButton.Get()) button->OnClick().RemoveAllListeners();
}

void WeaponSlot::DumpState(engine::DumpWriter& out) const {
  out.Bool("opened", _slotOpened);
  out.Bool("selected", _selected);
  out.Int("uses", _shownUses);
}

void WeaponSlot::Tap() {
  if (PlayerWeapons* weapons = _playerWeapons.Get()) weapons->Equip(_weaponType);
}

// A null weapon deselects the slot. _equipedWeapon keeps the last match even then, for Setup to
// test.
void WeaponSlot::UpdateSlots(Weapon* weapon) {
  const bool selected = weapon && weapon->GetWeaponType() == _weaponType;
  if (selected) _equipedWeapon = engine::HandleTo(weapon);
  if (engine::UIImage* background = _slotBackground.Get())
    background->SetSprite(selected ? _selectedSlot : _unselectedSlot);
  // The sprite is set on each call, but the trace records only changes, and none before the slot
  // is opened.
  if (selected == _selected) return;
  _selected = selected;
  if (_slotOpened) TraceSlot(selected ? "select" : "deselect");
}

void WeaponSlot::SetupWeaponInfo(Weapon& weapon) {
  if (weapon.GetWeaponType() != _weaponType) return;
  const int uses = weapon.UseAmount();
  ShowUses(uses);
  if (engine::Button* button = _equipButton.Get()) button->SetInteractable(uses > 0);
}

// A count of 3 gives a white 3 and the available icon; 0 or a negative count gives a grey 0 and
// the locked icon.
void WeaponSlot::ShowUses(int uses) {
  _shownUses = uses > 0 ? uses : 0;
  if (engine::Text* text = _useAmountText.Get()) {
    text->SetColor(uses > 0 ? engine::Color::White() : kEmptyColor);
    text->SetFormat("{0}", _shownUses);
  }
  if (engine::UIImage* icon = _iconImage.Get()) icon->SetSprite(uses > 0 ? _availableSprite : _lockedIcon);
}

void WeaponSlot::TraceSlot(const char* what) const {
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("slot", {{"type", NameOf(_weaponType)}, {"what", what}, {"uses", _shownUses}});
}

}  // namespace game
