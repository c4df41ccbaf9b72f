#pragma once
// A room of the game's own content for the shop and the weapon bar: the level's services with a
// pistol and a rifle on their points, the HUD, the hero, and a knife and a pistol lying far from
// the hero, picked up in code. "Weapons" unlocks the knife at 0, the pistol at 3 and the rifle
// at 7; "Cost" sells 7 steps, the first three for 150, 300 and 500.

#include <string>

#include "../ui/HudFixture.h"
#include "engine/scene/DumpWriter.h"
#include "game/shop/BuyWeaponButton.h"
#include "game/ui/WeaponSlot.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/Weapon.h"

namespace gametest {

class ShopFixture : public HudFixture {
 protected:
  static constexpr const char* kButton = "HUD/UpgradeButton";

  // The room with this progress in memory, as the boot scene would have loaded it: stored and
  // booted the first time, handed over in memory from then on, as the next level finds it.
  void Room(int upgradeLevel, int money, int level = 3) {
    if (harness_) {
      game::PlayerResources::SetupData({level, money, 0, upgradeLevel});
    } else {
      StoreBefore("s", R"({"Level":)" + std::to_string(level) + R"(,"MoneyAmount":)" + std::to_string(money) +
                           R"(,"SoundSwitcher":0,"UpgradeLevel":)" + std::to_string(upgradeLevel) + "}");
      Boot();
    }
    harness_->LoadSceneText(R"({"objects": [
      {"template": "LevelServices", "name": "Services", "addChildren": {"WeaponsSpawn": [
        {"name": "PistolPoint", "position": [4, 0, 4], "components": [{"type": "SpawnWeaponPoint", "WeaponType": "Pistol"}],
         "children": [{"template": "Pistol", "name": "Pistol"}]},
        {"name": "RiflePoint", "position": [-4, 0, 4], "components": [{"type": "SpawnWeaponPoint", "WeaponType": "Rifle"}],
         "children": [{"template": "Rifle", "name": "Rifle"}]}]}},
      {"template": "Hud", "name": "HUD"},
      {"name": "Context", "components": [{"type": "PlayerMovementInstaller", "_playerMovement": "Hero"},
                                         {"type": "FloatingJoystickInstaller", "_floatingJoystick": "HUD/Joystick"}]},
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 16, -16], "rotation": [45, 0, 0], "components": [{"type": "Camera"}]},
      {"name": "Floor", "components": [{"type": "BoxCollider", "_size": [20, 0.2, 20], "_center": [0, -0.1, 0]}]},
      {"template": "Hero", "name": "Hero", "position": [0, 0, -6]},
      {"template": "Knife", "name": "Lying Knife", "position": [8, 0.4, -8]},
      {"template": "Pistol", "name": "Lying Pistol", "position": [-8, 0.4, -8]}]})",
                            "Shop");
    Frames();
  }

  game::BuyWeaponButton& Button() { return *harness_->Get<game::BuyWeaponButton>(kButton); }
  std::string Price() { return Label("HUD/UpgradeButton/Price/Amount"); }
  bool Buy() { return Tap("PurchaseButton"); }
  game::PlayerData Data() { return game::PlayerResources::GetPlayerData(); }
  // The button's state as the dump writes it.
  std::string Offer() { return Dumped(Button())["offer"]; }
  nlohmann::ordered_json Dumped(const engine::Component& component) {
    nlohmann::ordered_json state;
    engine::DumpWriter out(state);
    component.DumpState(out);
    return state;
  }

  game::PlayerWeapons& Weapons() { return *harness_->Get<game::PlayerWeapons>("Hero"); }
  void PickUp(const std::string& name) { harness_->Get<game::Weapon>(name)->Interact(); }
  std::string Slot(const char* type) { return std::string("HUD/WeaponBar/") + type + "Slot"; }
  std::string SlotButton(const char* type) { return Slot(type) + "/" + type + "Button"; }
  std::string Uses(const char* type) { return Label(SlotButton(type) + "/Uses"); }
};

}  // namespace gametest
