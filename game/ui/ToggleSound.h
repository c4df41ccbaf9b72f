#pragma once

#include <memory>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"

namespace game {

// A sound on/off control with its own icon. It flips the game's one sound switch (SoundSwitch),
// as the sound manager and the publisher's settings menu do, and its icon follows the switch
// whoever flips it.
class ToggleSound : public engine::Component {
 public:
  static void Describe(engine::Fields<ToggleSound>& f) {
    f.Field("_soundButton", &ToggleSound::_soundButton)
        .Field("_soundImage", &ToggleSound::_soundImage)
        .Field("_enableImage", &ToggleSound::_enableImage)
        .Field("_disableSound", &ToggleSound::_disableSound);
  }

  // Flips the sound switch, applies it as the master volume, saves the record and shows it.
  void Toggle();

  void CheckFields(engine::FieldCheck& check) override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void Setup();
  void ShowSwitch();

  engine::Handle<engine::Button> _soundButton;
  engine::Handle<engine::UIImage> _soundImage;
  // Shown while sound is on, and while it is muted.
  std::shared_ptr<engine::Sprite> _enableImage;
  std::shared_ptr<engine::Sprite> _disableSound;
};

}  // namespace game
