#include "game/weapons/PlayerWeapons.h"

#include <optional>
#include <typeindex>

#include "engine/anim/Squash.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Template.h"
#include "engine/ui/UIRect.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/HasDirectView.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerDisguise.h"
#include "game/services/SoundManager.h"
#include "game/weapons/Knife.h"
#include "game/weapons/Weapon.h"

namespace game {

void PlayerWeapons::Construct(SoundManager& soundManager) { _soundManager = &soundManager; }

void PlayerWeapons::AddWeapon(Weapon& weapon, bool equip) {
  PlayWeaponPickUpSound(weapon.GetWeaponType());
  if (Weapon* owned = Owned(weapon.GetWeaponType())) {
    owned->AddAmmo(weapon.UseAmount());
    TraceWeapon("pickup", owned);
    Weapon* inHand = _equipedWeapon.Get();
    if (!inHand || equip) {
      if (inHand && inHand != owned) inHand->GetObject().SetActive(false);
      PutInHand(owned);
      _timer = owned->Cooldown();
      UpdateWeaponsGRX(owned);
      OnWeaponEquiped.Raise(owned);
      TraceWeapon("equip", owned);
    } else {
      // A carried spare stays out of sight.
      owned->GetObject().SetActive(owned == inHand && !_isHiding);
    }
    weapon.GetObject().Destroy();
    OnWeaponsUpdated.Raise(*owned);
    SquashInHand();
    return;
  }

  _allWeapons.push_back(engine::HandleTo(&weapon));
  TraceWeapon("pickup", &weapon);
  OnWeaponsUpdated.Raise(weapon);
  Weapon* inHand = _equipedWeapon.Get();
  if (!inHand) {
    PutInHand(&weapon);
    OnWeaponEquiped.Raise(&weapon);
    _timer = weapon.Cooldown();
    UpdateWeaponsGRX(&weapon);
    TraceWeapon("equip", &weapon);
    OnWeaponsUpdated.Raise(weapon);
  } else if (equip) {
    inHand->GetObject().SetActive(false);
    PutInHand(&weapon);
    UpdateWeaponsGRX(&weapon);
    OnWeaponEquiped.Raise(&weapon);
    TraceWeapon("equip", &weapon);
  } else {
    weapon.GetObject().SetActive(false);
  }
  engine::Transform& transform = weapon.GetTransform();
  if (engine::Object* hand = _weaponParent.Get()) transform.SetParent(&hand->GetTransform(), false);
  transform.SetLocalPosition(weapon.LocalPositionInHand());
  transform.SetLocalRotation(engine::FromEuler(weapon.LocalRotationInHand()));
  SquashInHand();
}

// What the hero just picked up pops in its hand; a spare put away shows nothing to squash.
void PlayerWeapons::SquashInHand() {
  Weapon* inHand = _equipedWeapon.Get();
  if (inHand && inHand->GetObject().ActiveInHierarchy()) engine::Squash::On(inHand->GetObject()).Play();
}

void PlayerWeapons::Equip(WeaponType weaponType) {
  Weapon* inHand = _equipedWeapon.Get();
  if (inHand && inHand->GetWeaponType() == weaponType) {
    // Put away: no attacks until a weapon is taken again.
    inHand->GetObject().SetActive(false);
    _equipedWeapon = {};
    OnWeaponEquiped.Raise(nullptr);
    UpdateWeaponsGRX(nullptr);
    TraceWeapon("putaway", inHand);
    return;
  }
  if (inHand) inHand->GetObject().SetActive(false);
  Weapon* taken = nullptr;
  for (const auto& handle : _allWeapons)
    if (Weapon* owned = handle.Get(); owned && owned->GetWeaponType() == weaponType && owned->UseAmount() > 0) {
      taken = owned;
      break;
    }
  // With no weapon of the type that has uses left the hand stays empty, and says so.
  if (taken) PlayWeaponPickUpSound(weaponType);
  PutInHand(taken);
  if (taken) _timer = taken->Cooldown();
  UpdateWeaponsGRX(taken);
  OnWeaponEquiped.Raise(taken);
  TraceWeapon("equip", taken, weaponType);
}

void PlayerWeapons::TryUseWeapon() {
  Weapon* inHand = _equipedWeapon.Get();
  if (!inHand || inHand->UseAmount() > 0) return;
  inHand->GetObject().SetActive(false);
  _equipedWeapon = {};
  Weapon* next = GetAvailableWeapon();
  PutInHand(next);
  OnWeaponEquiped.Raise(next);
  UpdateWeaponsGRX(next);
  TraceWeapon("swap", next);
}

void PlayerWeapons::CheckFields(engine::FieldCheck& check) {
  if (!_weaponParent) check.Fail("_weaponParent", "names no hand to carry the weapons");
  if (!_attackImage) check.Fail("_attackImage", "names no UI rectangle to show the attack range");
  if (!_reviveKnifePref) {
    check.Fail("_reviveKnifePref", "names no template of the knife handed over at revive");
  } else {
    bool knife = false;
    for (const engine::ComponentBlueprint& component : _reviveKnifePref.templ->Root().components)
      knife = knife || (component.type && component.type->type == std::type_index(typeid(Knife)));
    if (!knife)
      check.Fail("_reviveKnifePref", "the template \"" + _reviveKnifePref.templ->Name() + "\" has no Knife on its root");
  }
  if (_enemyMask.bits == 0) check.Fail("_enemyMask", "has no layers: the guards' and the walls' layers");
  const std::pair<const char*, const std::shared_ptr<engine::AudioClip>*> sounds[] = {
      {"_knifePickUp", &_knifePickUp}, {"_pistolPickUp", &_pistolPickUp}, {"_riflePickUp", &_riflePickUp}};
  for (const auto& [field, sound] : sounds)
    if (!*sound) check.Fail(field, "names no sound clip");
}

void PlayerWeapons::OnCreated() {
  _playerDisguise = engine::HandleTo(GetComponent<PlayerDisguise>());
  UpdateWeaponsGRX(nullptr);
}

void PlayerWeapons::OnEnabled() {
  if (PlayerDisguise* disguise = _playerDisguise.Get()) {
    WhileEnabled(disguise->OnHiding.Subscribe(this, &PlayerWeapons::HideWeapon));
    WhileEnabled(disguise->OnStopHiding.Subscribe(this, &PlayerWeapons::ShowWeapon));
  }
  WhileEnabled(GameManager::OnGameOver.Subscribe(this, &PlayerWeapons::GameOver));
  WhileEnabled(GameManager::OnRevived.Subscribe(this, &PlayerWeapons::Revive));
}

void PlayerWeapons::OnStart() {
  _everyUpdateDis.Add(GetEngine().EveryUpdate().Subscribe([this] { CheckForEnemiesInRadius(); }));
}

void PlayerWeapons::OnDestroyed() { _everyUpdateDis.Clear(); }

void PlayerWeapons::DumpState(engine::DumpWriter& out) const {
  if (const Weapon* inHand = _equipedWeapon.Get())
    out.String("equiped", NameOf(inHand->GetWeaponType()));
  else
    out.Null("equiped");
  out.Group("weapons", [&](engine::DumpWriter& weapons) {
    for (const auto& handle : _allWeapons)
      if (const Weapon* weapon = handle.Get()) weapons.Int(NameOf(weapon->GetWeaponType()), weapon->UseAmount());
  });
}

// Runs in every game state; the hand is empty once the hero is caught, and hidden once the
// level is over.
void PlayerWeapons::CheckForEnemiesInRadius() {
  Weapon* weapon = _equipedWeapon.Get();
  if (!weapon) return;
  _timer += GetEngine().GetTime().DeltaTime();
  if (!(_timer > weapon->Cooldown())) return;
  // Without a use left nothing strikes (a knife without a cooldown would otherwise kill a
  // guard a frame); the timer keeps growing, so the weapon strikes on the first frame it can.
  if (weapon->UseAmount() <= 0 || _isHiding) return;
  Enemy* target = FindTarget(*weapon);
  if (!target) return;
  OnWeaponUsed.Raise(*weapon, *target);
  TraceWeapon("use", weapon, weapon->GetWeaponType(), target);
  weapon->Use(*target);
  _timer = 0.0f;
  OnWeaponsUpdated.Raise(*weapon);
}

// The first guard the radius search returns that is alive and in plain view. The walls are on
// the mask, so a guard behind one is out of view.
Enemy* PlayerWeapons::FindTarget(const Weapon& weapon) {
  const engine::Physics* physics = GetEngine().GetSystem<engine::Physics>();
  if (!physics) return nullptr;
  const engine::Vec3 from = GetTransform().Position();
  physics->OverlapSphere(from, static_cast<float>(weapon.Radius()), _enemyMask, _inRadius);
  for (engine::Collider* collider : _inRadius) {
    Enemy* enemy = collider->GetComponent<Enemy>();
    if (enemy && !enemy->IsDead() &&
        HasDirectView<Enemy>::HasView(*physics, from, enemy->GetTransform().Position(), _enemyMask))
      return enemy;
  }
  return nullptr;
}

void PlayerWeapons::PutInHand(Weapon* weapon) { _equipedWeapon = engine::HandleTo(weapon); }

// The range shows around the hero while a weapon is in hand, also while the hero hides; the
// weapon itself shows only out of cover.
void PlayerWeapons::UpdateWeaponsGRX(Weapon* weapon) {
  engine::UIRect* image = _attackImage.Get();
  if (!weapon) {
    if (image) image->GetObject().SetActive(false);
    return;
  }
  weapon->GetObject().SetActive(!_isHiding);
  if (!image) return;
  image->GetObject().SetActive(true);
  const float diameter = 2.0f * static_cast<float>(weapon->Radius());
  image->SetSizeDelta({diameter, diameter});
}

Weapon* PlayerWeapons::GetAvailableWeapon() const {
  for (const auto& handle : _allWeapons)
    if (Weapon* weapon = handle.Get(); weapon && weapon->UseAmount() > 0) return weapon;
  return nullptr;
}

Weapon* PlayerWeapons::Owned(WeaponType type) const {
  for (const auto& handle : _allWeapons)
    if (Weapon* weapon = handle.Get(); weapon && weapon->GetWeaponType() == type) return weapon;
  return nullptr;
}

void PlayerWeapons::PlayWeaponPickUpSound(WeaponType type) {
  if (!_soundManager) return;
  switch (type) {
    case WeaponType::Knife: _soundManager->PlaySound(_knifePickUp); break;
    case WeaponType::Pistol: _soundManager->PlaySound(_pistolPickUp); break;
    case WeaponType::Rifle: _soundManager->PlaySound(_riflePickUp); break;
  }
}

// Hiding is followed with or without a weapon in hand, so a weapon taken up in cover stays
// out of sight and out of use until the hero leaves it.
void PlayerWeapons::HideWeapon() {
  _isHiding = true;
  if (Weapon* weapon = _equipedWeapon.Get()) weapon->GetObject().SetActive(false);
}

void PlayerWeapons::ShowWeapon() {
  _isHiding = false;
  if (Weapon* weapon = _equipedWeapon.Get()) UpdateWeaponsGRX(weapon);
}

// The range picture keeps its state, and nobody is told: the lose panel covers the level.
void PlayerWeapons::GameOver() {
  Weapon* weapon = _equipedWeapon.Get();
  if (!weapon) return;
  weapon->GetObject().SetActive(false);
  _equipedWeapon = {};
}

// A plain copy, not injected: it knows no animations, so it has no cooldown of its own. A knife
// already owned takes its uses instead and keeps its cooldown.
void PlayerWeapons::Revive() {
  if (!_reviveKnifePref) return;
  engine::Object& copy = GetEngine().Instantiate(_reviveKnifePref);
  Weapon* knife = copy.GetComponent<Weapon>();
  if (!knife) return;
  knife->DisableWeaponCollider();
  AddWeapon(*knife, true);
}

void PlayerWeapons::TraceWeapon(const char* what, const Weapon* weapon) {
  if (weapon) TraceWeapon(what, weapon, weapon->GetWeaponType());
  else TraceWeapon(what, nullptr, std::nullopt);
}

void PlayerWeapons::TraceWeapon(const char* what, const Weapon* weapon, std::optional<WeaponType> type,
                                const Enemy* target) {
  engine::Trace& trace = GetEngine().GetTrace();
  if (!trace.On()) return;
  nlohmann::ordered_json fields = {
      {"object", weapon ? nlohmann::ordered_json(weapon->GetObject().Name()) : nlohmann::ordered_json()}, {"what", what}};
  fields["type"] = type ? nlohmann::ordered_json(std::string(NameOf(*type))) : nlohmann::ordered_json();
  // A use is traced as it starts; each use takes one, so these are the uses left after it.
  fields["uses"] = !weapon ? 0 : target ? weapon->UseAmount() - 1 : weapon->UseAmount();
  if (target) fields["target"] = target->GetObject().Name();
  trace.Write("weapon", fields);
}

}  // namespace game
