#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Container;
}

namespace game {

class MoneyCounterUI;

// The level's pools of short-lived objects.
class Pool : public engine::Component {
 public:
  static void Describe(engine::Fields<Pool>& f) { f.Field("_moneyCounterUIPref", &Pool::_moneyCounterUIPref); }

  void Construct(engine::Container& container) { _container = &container; }

  // A money pop-up, active and injected, with neither parent nor place of its own: the caller
  // places it. Every request makes a new copy for now; nothing when the level names no template.
  MoneyCounterUI* GetMoneyCounterUI();

 private:
  engine::Container* _container = nullptr;
  engine::TemplateRef _moneyCounterUIPref;
};

}  // namespace game
