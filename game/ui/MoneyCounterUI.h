#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "game/services/pooling/PooledComponent.h"

namespace game {

// The "+{0}" pop-up shown where money was collected during play. Pooled: switched off at the
// end of its showing, it goes back to the level's pool.
class MoneyCounterUI : public pooling::PooledComponent<MoneyCounterUI> {
 public:
  static void Describe(engine::Fields<MoneyCounterUI>& f) { f.Field("_moneyText", &MoneyCounterUI::_moneyText); }

  // Shows the amount at scale 1, whatever a former showing left.
  void SetupAmount(int amount);

  void CheckFields(engine::FieldCheck& check) override;

 private:
  engine::Handle<engine::Text> _moneyText;
};

}  // namespace game
