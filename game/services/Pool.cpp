#include "game/services/Pool.h"

#include "engine/scene/Container.h"
#include "game/ui/MoneyCounterUI.h"

namespace game {

MoneyCounterUI* Pool::GetMoneyCounterUI() {
  if (!_container || !_moneyCounterUIPref) return nullptr;
  return _container->Instantiate(_moneyCounterUIPref).GetComponent<MoneyCounterUI>();
}

}  // namespace game
