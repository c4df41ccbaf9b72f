#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class Container;
}

namespace game {

class FlyingMoneyIcon;
class Money;
class MoneyCounterUI;

namespace pooling {
template <class T>
class ObjectPool;
}

// The level's pools: money pickups, the money icons that fly to the counter, the labels that
// pop up with an amount. Each starts empty and makes its objects through the scene's
// container, so that they receive their services; nothing exists until the first request.
// The pools give an object neither a parent nor a position: every caller places what it takes.
class Pool : public engine::Component {
 public:
  static void Describe(engine::Fields<Pool>& f) {
    f.Field("_moneyIconPref", &Pool::_moneyIconPref)
        .Field("_money", &Pool::_money)
        .Field("_moneyCounterUIPref", &Pool::_moneyCounterUIPref);
  }

  Pool();
  ~Pool() override;

  void Construct(engine::Container& diContainer) { _diContainer = &diContainer; }

  FlyingMoneyIcon& GetIcon();
  Money& GetMoney();
  MoneyCounterUI& GetMoneyCounterUI();

  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  // Per pool, "made" (objects made so far) and "waiting" (returned, ready to go out again).
  void DumpState(engine::DumpWriter& out) const override;

 private:
  template <class T>
  std::unique_ptr<pooling::ObjectPool<T>> MakePool(const engine::TemplateRef& templ) const;

  std::unique_ptr<pooling::ObjectPool<FlyingMoneyIcon>> _iconsPool;
  engine::TemplateRef _moneyIconPref;
  std::unique_ptr<pooling::ObjectPool<Money>> _moneyPool;
  engine::TemplateRef _money;
  std::unique_ptr<pooling::ObjectPool<MoneyCounterUI>> _moneyCounterUI;
  engine::TemplateRef _moneyCounterUIPref;
  engine::Container* _diContainer = nullptr;
};

}  // namespace game
