#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace game {

// The "+{0}" pop-up shown where money was collected during play.
class MoneyCounterUI : public engine::Component {
 public:
  static void Describe(engine::Fields<MoneyCounterUI>& f) { f.Field("_moneyText", &MoneyCounterUI::_moneyText); }

  // Shows the amount at scale 1, whatever a former showing left.
  void SetupAmount(int amount);

  void CheckFields(engine::FieldCheck& check) override;

 private:
  engine::Handle<engine::Text> _moneyText;
};

}  // namespace game
