#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/services/pooling/PooledComponent.h"

namespace game {

class SoundManager;
class UIManager;

// One coin of the win panel's payout: it eases out to a scattered point near the panel, then on
// to the HUD's money counter, following the counter if it moves, and rests there until the
// level ends. Pooled: switched off (with the level at the latest), it goes back to the level's
// pool.
class FlyingMoneyIcon : public pooling::PooledComponent<FlyingMoneyIcon> {
 public:
  static void Describe(engine::Fields<FlyingMoneyIcon>& f) { f.Field("_multiplier", &FlyingMoneyIcon::_multiplier); }

  void Construct(UIManager& uIManager, SoundManager& soundManager);

  // Flies to target, a point in the icon's own space (screen pixels on the UI), then to the
  // counter.
  void LaunchTo(engine::Vec3 target);

  void CheckFields(engine::FieldCheck& check) override;

 private:
  engine::Routine Launch(engine::Vec3 target);
  engine::Routine PullToCounter();

  // Per second: how fast the first leg's share of the remaining way grows.
  float _multiplier = 2.0f;
  UIManager* _uiManager = nullptr;
};

}  // namespace game
