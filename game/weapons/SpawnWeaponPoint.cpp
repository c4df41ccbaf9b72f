/*
 * Hides the weapon lying under a point as soon as the point is created, and shows it again when
 * EnableGun is called. OnCreated looks the weapon up and keeps a handle to it, and EnableGun and
 * Showing work from that handle, not from the children. _isSpawned goes from false to true and
 * never back, so a point gives its weapon out once. The field check tests beforehand what the
 * run-time code takes for granted.
 */
#include "game/weapons/SpawnWeaponPoint.h"

#include <string>

#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FieldCheck.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponsSpawn.h"

namespace game {

namespace {

// Looks at direct children alone, in child order; the first one with a Weapon wins, and a point
// without any gives null.
Weapon* FirstWeaponAmongChildren(const engine::Transform& point) {
  for (const engine::Transform* child : point.Children())
    if (Weapon* weapon = child->GetObject().GetComponent<Weapon>()) return weapon;
  return nullptr;
}

}  // namespace

void SpawnWeaponPoint::CheckFields(engine::FieldCheck& check) {
  int weapons = 0;
  for (const engine::Transform* child : GetTransform().Children())
    if (const Weapon* weapon = child->GetObject().GetComponent<Weapon>()) {
      ++weapons;
      if (weapon->GetWeaponType() != WeaponType)
        check.Fail("WeaponType", "the point offers a " + std::string(NameOf(WeaponType)) + " but holds a " +
                                     std::string(NameOf(weapon->GetWeaponType())) + ", " + child->GetObject().Name());
    }
  // The type comparison above has already run; the count and the parent are skipped for a template
  // by itself.
  if (check.TemplateAlone()) return;
  if (weapons != 1)
    check.Fail("_weaponInPoint", "a point holds exactly one weapon among its children, this one holds " +
                                     std::to_string(weapons));
  const engine::Transform* parent = GetTransform().Parent();
  if (!parent || !parent->GetObject().GetComponent<WeaponsSpawn>())
    check.Fail("_weaponInPoint", "the point must stand directly under the level's WeaponsSpawn, which shows its weapon");
}

// The weapon goes out of sight before it is ever created, so it is neither seen nor touched.
void SpawnWeaponPoint::OnCreated() {
  Weapon* weapon = FirstWeaponAmongChildren(GetTransform());
  _weaponInPoint = engine::HandleTo(weapon);
  if (weapon) weapon->GetObject().SetActive(false);
}

void SpawnWeaponPoint::EnableGun() {
  if (_isSpawned) return;
  _isSpawned = true;
  // The flag is already set here, so a point whose weapon is gone counts as spawned too and is not
  // tried again.
  if (Weapon* weapon = _weaponInPoint.Get()) weapon->GetObject().SetActive(true);
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("spawn", {{"object", GetObject().Name()}, {"type", NameOf(WeaponType)}});
}

bool SpawnWeaponPoint::Showing() const {
  const Weapon* weapon = _weaponInPoint.Get();
  // The handle still finds a weapon that was moved elsewhere, so the parent is compared as well:
  // an active weapon under another object does not count as showing.
  return _isSpawned && weapon && weapon->GetTransform().Parent() == &GetTransform() &&
         weapon->GetObject().ActiveInHierarchy();
}

void SpawnWeaponPoint::DumpState(engine::DumpWriter& out) const {
  out.String("weaponType", NameOf(WeaponType)).Bool("spawned", _isSpawned).Bool("showing", Showing());
}

}  // namespace game
