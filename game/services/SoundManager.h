#pragma once

#include "engine/scene/Component.h"

namespace game {

class BuyWeaponButton;

// The level's one sound service: plays the child sources that hold a clip, the footsteps and
// the upgrade jingle, and switches all game sound on or off through the progress record.
class SoundManager : public engine::Component {
 public:
  void Construct(BuyWeaponButton& buyWeaponButton) { _buyWeaponButton = &buyWeaponButton; }

  // Flips the sound switch of the progress record, applies it and saves the record.
  void ToggleSound();

  void OnEnabled() override;
  void OnStart() override;
  void OnDisabled() override;

 private:
  void PlayUpgradeSound();
  void SetupSound();

  BuyWeaponButton* _buyWeaponButton = nullptr;
};

}  // namespace game
