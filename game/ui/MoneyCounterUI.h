#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "game/services/pooling/PooledComponent.h"

namespace game {

// The "+{0}" pop-up shown where money was collected during play. Its animation, on the pop-up's
// own object, plays from the start each time it is set up and ends by calling EndAnim, which
// switches the pop-up off; switched off, it goes back to the level's pool.
class MoneyCounterUI : public pooling::PooledComponent<MoneyCounterUI> {
 public:
  static void Describe(engine::Fields<MoneyCounterUI>& f) {
    f.Field("_moneyText", &MoneyCounterUI::_moneyText).Operation("EndAnim", &MoneyCounterUI::EndAnim);
  }

  // Shows the amount at scale 1, whatever a former showing left, and plays the animation again.
  void SetupAmount(int amount);
  // The end of the pop-up's animation: it goes.
  void EndAnim();

  void CheckFields(engine::FieldCheck& check) override;

 private:
  engine::Handle<engine::Text> _moneyText;
};

}  // namespace game
