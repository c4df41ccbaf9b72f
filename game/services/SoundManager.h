#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

namespace game {

class BuyWeaponButton;

// The level's one sound service. Every sound effect of the level is a child of the sound
// manager's object carrying a source loaded with its clip; a request to play a clip plays
// every child source that holds it. It also plays the footsteps and the upgrade jingle, and
// switches all game sound on or off through the progress record's SoundSwitcher.
class SoundManager : public engine::Component {
 public:
  static void Describe(engine::Fields<SoundManager>& f) {
    f.Field("_stepAudio", &SoundManager::_stepAudio).Field("_upgradeSound", &SoundManager::_upgradeSound);
  }

  void Construct(BuyWeaponButton& buyWeaponButton) { _buyWeaponButton = &buyWeaponButton; }

  // Plays, from the start, every child source whose clip is audioClip. A clip that no source
  // holds plays nothing.
  void PlaySound(const std::shared_ptr<engine::AudioClip>& audioClip);
  // One footstep at half the given volume and a random pitch in [0.9, 1.1].
  void PlayStepSound(float volume);
  // Flips the sound switch of the progress record, applies it and saves the record.
  void ToggleSound();

  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnStart() override;

 private:
  void PlayUpgradeSound();
  void SetupSound();
  // A footstep carries the volume it was asked for.
  void TracePlayed(const engine::AudioSource& source, std::optional<float> stepVolume = std::nullopt);

  // Entry i is the source of child i.
  std::vector<engine::Handle<engine::AudioSource>> _audioSources;
  engine::Handle<engine::AudioSource> _stepAudio;
  engine::Handle<engine::AudioSource> _upgradeSound;
  BuyWeaponButton* _buyWeaponButton = nullptr;
};

}  // namespace game
