#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace game {

// A restart control: an interstitial advert first, then the level starts over.
class RestartButton : public engine::Component {
 public:
  static void Describe(engine::Fields<RestartButton>& f) {
    f.Field("_restartButton", &RestartButton::_restartButton).Field("_closePanal", &RestartButton::_closePanal);
  }

  void CheckFields(engine::FieldCheck& check) override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void TriggerRestart();
  void Restart();

  engine::Handle<engine::Button> _restartButton;
  // Hidden just before the reload.
  engine::Handle<engine::Object> _closePanal;
};

}  // namespace game
